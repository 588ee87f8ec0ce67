/*
 * Free functions over one window handle: OpenSdlWindow returns it, the others take it, and
 * CloseSdlWindow ends its use.
 */
#pragma once

#include "sdl_module/module.h"

namespace duo {

// The window through SDL's video, for the module's table (sdl_module/module.h).
DuoSdlWindow* OpenSdlWindow(char* error, size_t errorSize);
void CloseSdlWindow(DuoSdlWindow* window);
// Call on the opening thread before another one draws, since a GL context is current on one thread
// at a time.
void LeaveSdlWindowThread(DuoSdlWindow* window);
int SdlWindowConnectionFd(DuoSdlWindow* window);
int PollSdlWindowEvent(DuoSdlWindow* window, DuoSdlEvent* event);
void WaitSdlWindowEvents(DuoSdlWindow* window, int milliseconds);
// The rectangle counts pixels of the unscaled picture, not of the window.
void ShowOnSdlWindow(DuoSdlWindow* window, const uint8_t* rgba, int x, int y, int width, int height,
                     int whole);
void ToggleSdlWindowFullScreen(DuoSdlWindow* window);
void SetSdlWindowTitle(DuoSdlWindow* window, const char* utf8);
int SdlWindowLost(DuoSdlWindow* window, char* reason, size_t reasonSize);

}  // namespace duo
