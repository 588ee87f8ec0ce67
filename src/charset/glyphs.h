#pragma once

// The screen's character set: what a cell's code page 437 code looks like as Unicode or as an
// ASCII stand-in, and its UTF-8. Any front may use it (the terminal writes it, the page reads its
// text mirror with it); it knows no device.

#include <cstdint>
#include <string>

namespace duo {

// The character a cell's code page 437 code is drawn as. With `unicode`, the suit symbols and the
// half blocks are their own glyphs; without it (a locale that is not UTF-8, or --ascii) they are
// ASCII letters and brackets, so that a card face still reads as a card. Codes the game never
// writes show as '?', never as nothing.
wchar_t GlyphOf(std::uint8_t code, bool unicode);

// Appends `c`, a character of the Basic Multilingual Plane such as GlyphOf gives, as UTF-8.
void AppendUtf8(std::string& text, char32_t c);

}  // namespace duo
