// Preloaded into the program: curses' set-up that faults at its very end, once curses has changed
// the terminal's modes, as a fault inside curses' own code would leave them.
#include <curses.h>
#include <dlfcn.h>
#include <signal.h>

extern "C" SCREEN* newterm(const char* type, FILE* out, FILE* in) {
  using Newterm = SCREEN* (*)(const char*, FILE*, FILE*);
  auto real = reinterpret_cast<Newterm>(dlsym(RTLD_NEXT, "newterm"));
  if (real != nullptr) {
    real(type, out, in);
  }
  raise(SIGSEGV);
  return nullptr;
}
