#pragma once

#include <cstdint>

// The web front: the game compiled to WebAssembly and played in a web page. This folder holds all
// of it (C++, JavaScript, HTML and its CMake project); no other front includes anything of it.
//
// The page's side of the browser front, written in JavaScript (library.js and front.js here).
// The functions marked as waiting suspend the program through Asyncify until the page answers,
// so that the game's blocking calls stay blocking calls.
extern "C" {

// Puts the part [x, x + width) x [y, y + height) of `rgba`, a picture of `imageWidth` x
// `imageHeight` RGBA device pixels that stands on the page's canvas from its row `top` down
// (the whole canvas's picture, or one band of it), on the page's canvas.
void duo_web_present(const std::uint8_t* rgba, int imageWidth, int imageHeight, int top, int x,
                     int y, int width, int height);
// Makes the page's whole canvas black, the blank screen's colour.
void duo_web_clear_picture();
// The page's canvas's size in device pixels, which the picture is scaled to; a new size comes
// through duo_web_resize_picture.
int duo_web_canvas_width();
int duo_web_canvas_height();
// Row `row` (1-25) of the screen shown is now `length` bytes of UTF-8 at `text`, trailing blanks
// left out; for the page's listeners.
void duo_web_screen_row(int row, const char* text, int length);
// The rows sent since the last call, and the cursor, make up the screen now shown; the page draws
// the cursor's blinking underline over its cell (row and column from 1) in 0xRRGGBB `cursorRgb`.
void duo_web_screen_shown(int cursorVisible, int cursorRow, int cursorColumn, int cursorRgb);
// The bell rang: a refusal, for the page's listeners (the sound is the speaker's).
void duo_web_bell();
// The narrator says `length` bytes of UTF-8 at `text`: one line for the page's live region.
void duo_web_say(const char* text, int length);
// The narrator is there: the page's `Read the table` may call duo_web_read_table from now on.
void duo_web_narrator_ready();
// Has the narrator say the table again (exported to the page; it returns at once).
void duo_web_read_table();
// The place a tap at `row`, `column` of the screen (from 1) claims, or 0 for none (exported to
// the page, which then types the place's number and ENTER; web/tap.h).
int duo_web_tap(int row, int column);
// 1 while the pair question waits for its answer, else 0 (exported to the page).
int duo_web_at_pair_question();
// Sets the page title to `length` bytes of UTF-8 at `text`.
void duo_web_title(const char* text, int length);

// Waits for the next key; gives its code (see web_keyboard.cpp).
int duo_web_next_key();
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
// The speaker has tones to sound or a program waiting: the pump runs (again) from where it stood.
void duo_web_audio_resume();
// Nothing to sound and nobody waiting: the pump rests until the next resume.
void duo_web_audio_pause();
// Waits until the speaker calls duo_web_audio_wake.
void duo_web_audio_wait();
void duo_web_audio_wake();
// Whether the page sounds now: 0 before the first key and while the sound is off.
int duo_web_audio_heard();

// The address's parameters as command-line arguments (`?deal=N` is `--deal=N`, `?quiet` is
// `--quiet`, `?no-color` is `--no-color`, and so on), in the order given, then the settings'
// (`--winnable`): how many there are, and the
// length in bytes of argument `index`, which duo_web_argument copies (with a terminating NUL)
// into `out`, of `length` + 1 bytes.
int duo_web_argument_count();
int duo_web_argument_length(int index);
void duo_web_argument(int index, char* out, int length);
// Shows a plain message of the page's own under the picture, never over it.
void duo_web_message(const char* text, int length);

// The player's record in the browser's storage (record.js), in the lines of record_line.h:
// appends the `length` bytes of the ended game's line at `line`, and drops the game's
// unfinished one. A storage that refuses is the page's to tell, at the end of the run.
void duo_web_record_append(const char* line, int length);
// The line to append, with the time then, should the page go before the game just dealt ends.
void duo_web_record_unfinished(const char* line, int length);
// The record as stored now: its length in bytes, or -1 when the storage cannot be read; then
// duo_web_record_copy copies that text (with a terminating NUL) into `out`, of `length` + 1
// bytes.
int duo_web_record_length();
void duo_web_record_copy(char* out, int length);
// Shows the record's statistics under the deal lines at the end of the run: `text` as --stats
// prints them, and `skipped` the note on lines that could not be read (none when empty).
void duo_web_record_statistics(const char* text, int length, const char* skipped,
                               int skippedLength);
// The chart of the record's outcomes for the end of the run (`chart`, lines as --stats ends
// with, in block characters; empty with no finished game) and its text alternative (`words`).
void duo_web_record_chart(const char* chart, int chartLength, const char* words, int wordsLength);
// The line to share for the deal of the day the run began with ("DUO-DROP 2027-01-03: won"), or
// empty: given before the program ends.
void duo_web_day_share(const char* line, int length);
// Seconds since 1970-01-01T00:00:00Z on the page's clock.
double duo_web_utc_seconds();

// Tells the page that the program has ended with `status`; `lines` holds the deal lines, one
// a line, as the native program writes them at its exit.
void duo_web_program_ended(int status, const char* lines, int length);
}
