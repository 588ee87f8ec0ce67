#pragma once

#include <cstdint>

// The web front: the game compiled to WebAssembly and played in a web page. This folder holds all
// of it (C++, JavaScript, HTML and its CMake project); no other front includes anything of it.
//
// The page's side of the browser front, written in JavaScript (library.js and front.js here).
// The functions marked as waiting suspend the program through Asyncify until the page answers,
// so that the game's blocking calls stay blocking calls.
extern "C" {

// Puts the rectangle (x, y, width, height) of the 720 x 400 RGBA picture at `rgba` on the canvas.
void duo_web_present(const std::uint8_t* rgba, int x, int y, int width, int height);
// Sets the text mirror's row (1-25) to `length` bytes of UTF-8 at `text`.
void duo_web_mirror_row(int row, const char* text, int length);
// Sets the page title to `length` bytes of UTF-8 at `text`.
void duo_web_title(const char* text, int length);

// Waits for the next key, at most `timeoutMs`; gives the key's code (see web_keyboard.cpp) or
// kNoKey when the time ran out.
int duo_web_next_key(double timeoutMs);
void duo_web_drop_keys();
// The longest line the Console takes, so that a paste stops where typing would be refused.
void duo_web_line_limit(int characters);

// Waits `ms` milliseconds on the page's timers.
void duo_web_sleep(double ms);
// Local time of day in hundredths of a second since midnight.
double duo_web_time_of_day();

// Starts the page's audio pump on `speaker`, which renders `rate` samples a second; the pump calls
// duo_web_render_audio for every block it is about to schedule.
void duo_web_audio_start(void* speaker, int rate, int blockFrames);
// Stops the pump: it calls the speaker no more.
void duo_web_audio_stop();
// Waits until the speaker calls duo_web_audio_wake.
void duo_web_audio_wait();
void duo_web_audio_wake();

// The value of the address's `deal` parameter as UTF-8 in `out` (at most `size` bytes), and its
// length; -1 when there is none.
int duo_web_deal_parameter(char* out, int size);
// Shows a note of the page's own in the page title, never over the picture.
void duo_web_note(const char* text, int length);

// Tells the page that the program has ended with `status`.
void duo_web_program_ended(int status);
}
