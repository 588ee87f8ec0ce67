// Prints, as JSON, what the page must show for a key script: the game run on the fakes, with the
// screen at every step's start and at the end, the text mirror's rows, the narrator's lines said
// before each step and at the end (the live region's), the title, and the palette and glyph
// masks of the rasterizer to read a canvas back by. The browser tests compare the page
// with it.
//
//   web_expected_screens DEAL < steps
//
// Standard input holds one step a line: the keys typed in one go, '\r' for ENTER and '\b' for
// Backspace, as the fakes' scripts write them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "charset/glyphs.h"
#include "console/console.h"
#include "flow/program.h"
#include "narrator/narrated_ports.h"
#include "narrator/narrator.h"
#include "play/deal_log.h"
#include "raster/raster.h"
#include "support/fakes.h"

namespace {

using duo::Screen;

std::string Hex(unsigned value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(static_cast<std::size_t>(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) {
    text[static_cast<std::size_t>(i)] = kDigits[value & 15];
  }
  return text;
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out.push_back('\\');
    }
    out.push_back(c);
  }
  return out + "\"";
}

// Which pixels of the cell at (1, 1) the rasterizer draws in `ink` rather than the background:
// 16 rows of 9 bits, leftmost pixel the highest bit, as 3 hex digits a row.
std::string InkMask(const Screen& screen, std::uint32_t ink) {
  std::vector<std::uint8_t> rgba(duo::raster::kImageBytes);
  duo::raster::RenderCell(screen, 1, 1, true, rgba);
  std::string mask;
  for (int y = 0; y < duo::raster::kCellHeight; ++y) {
    unsigned bits = 0;
    for (int x = 0; x < duo::raster::kCellWidth; ++x) {
      const std::uint8_t* p = &rgba[static_cast<std::size_t>(y * duo::raster::kImageWidth + x) * 4];
      std::uint32_t rgb = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
      bits = (bits << 1) | (rgb == ink ? 1u : 0u);
    }
    mask += Hex(bits, 3);
  }
  return mask;
}

std::string GlyphMasks() {
  std::string out = "[";
  for (int code = 0; code < 256; ++code) {
    Screen screen;
    screen.At(1, 1) = duo::Cell{static_cast<std::uint8_t>(code), 15, 0};
    out += (code ? "," : "") + Quoted(InkMask(screen, duo::raster::PaletteRgb(15)));
  }
  return out + "]";
}

std::string CursorMask() {
  Screen screen;
  screen.cursorVisible = true;
  screen.cursorForeground = 15;
  return Quoted(InkMask(screen, duo::raster::PaletteRgb(15)));
}

std::string ScreenJson(const Screen& screen) {
  std::string cells;
  for (const duo::Cell& cell : screen.cells) {
    cells += Hex(cell.code, 2) + Hex(cell.foreground, 1) + Hex(cell.background, 1);
  }
  std::string rows = "[";
  for (int row = 1; row <= duo::kScreenRows; ++row) {
    std::string text;
    for (int column = 1; column <= duo::kScreenColumns; ++column) {
      duo::AppendUtf8(text, static_cast<char32_t>(duo::GlyphOf(screen.At(row, column).code, true)));
    }
    rows += (row > 1 ? "," : "") + Quoted(text);
  }
  duo::raster::CellPlace cursor = duo::raster::CursorCell(screen);
  return "{\"cells\":\"" + cells +
         "\",\"cursor\":{\"visible\":" + (screen.cursorVisible ? "true" : "false") +
         ",\"row\":" + std::to_string(cursor.row) + ",\"column\":" + std::to_string(cursor.column) +
         ",\"foreground\":" + std::to_string(screen.cursorForeground) + "},\"rows\":" + rows + "]}";
}

std::string QuotedLines(const std::vector<std::string>& lines) {
  std::string out = "[";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out += (i ? "," : "") + Quoted(lines[i]);
  }
  return out + "]";
}

// The fakes with the narrator listening, as on the page.
struct NarratedRig {
  std::vector<std::string> said;
  duo::narrator::Narrator narrator{[this](const std::string& line) { said.push_back(line); }};
  duo::test::FakeClock clock;
  duo::test::MemoryDisplay display;
  duo::test::ScriptedKeyboard keyboard;
  duo::test::RecordingSpeaker speaker{clock};
  duo::narrator::NarratedKeyboard narratedKeyboard{keyboard, narrator};
  duo::narrator::NarratedSpeaker narratedSpeaker{speaker, narrator};
  duo::Console console{display, narratedKeyboard, narratedSpeaker};
};

// The lines said since the last call.
std::string NewlySaid(const std::vector<std::string>& said, std::size_t& before) {
  const std::vector<std::string> lines(said.begin() + static_cast<std::ptrdiff_t>(before),
                                       said.end());
  before = said.size();
  return QuotedLines(lines);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: web_expected_screens DEAL < steps\n", stderr);
    return 2;
  }
  std::vector<std::size_t> boundaries{0};  // keys taken when each step starts
  NarratedRig rig;
  std::vector<std::string> said;  // before each step, as JSON
  std::size_t saidBefore = 0;
  std::string line;
  while (std::getline(std::cin, line)) {
    rig.keyboard.Type(line);
    boundaries.push_back(boundaries.back() + line.size());
  }
  std::vector<std::string> screens;
  // The page keeps the last screen that showed anything, without its cursor, at the end.
  duo::Screen lastPicture;
  rig.keyboard.beforeKey = [&] {
    lastPicture = rig.display.shown;
    if (screens.size() < boundaries.size() &&
        static_cast<std::size_t>(rig.keyboard.taken) == boundaries[screens.size()]) {
      screens.push_back(ScreenJson(rig.display.shown));
      said.push_back(NewlySaid(rig.said, saidBefore));
    }
  };
  duo::DealLog log;
  int status = 0;
  try {
    status = duo::RunProgram(rig.console, rig.clock, std::strtoul(argv[1], nullptr, 10), log,
                             nullptr, &rig.narrator);
  } catch (const duo::SessionEnd& end) {
    status = end.status;
  }
  rig.console.StopTone();
  rig.console.Flush();
  std::string out = "{\"status\":" + std::to_string(status) +
                    ",\"title\":" + Quoted(log.empty() ? "" : duo::DealTitle(log.front().deal)) +
                    ",\"palette\":[";
  for (int colour = 0; colour < 16; ++colour) {
    out += (colour ? "," : "") + std::to_string(duo::raster::PaletteRgb(colour));
  }
  out += "],\"glyphs\":" + GlyphMasks() + ",\"cursor\":" + CursorMask() + ",\"steps\":[";
  for (std::size_t i = 0; i < screens.size(); ++i) {
    out += (i ? "," : "") + screens[i];
  }
  out += "],\"said\":[";
  for (std::size_t i = 0; i < said.size(); ++i) {
    out += (i ? "," : "") + said[i];
  }
  out += "],\"saidAtEnd\":" + NewlySaid(rig.said, saidBefore);
  lastPicture.cursorVisible = false;
  out += ",\"end\":" + ScreenJson(lastPicture) + "}\n";
  std::fputs(out.c_str(), stdout);
  if (screens.size() != boundaries.size() - 1) {
    std::fprintf(stderr, "the program ended after %zu of %zu steps, or asked for more keys\n",
                 screens.size(), boundaries.size() - 1);
    return 1;
  }
  return 0;
}
