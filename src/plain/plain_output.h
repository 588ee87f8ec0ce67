#pragma once

#include <string_view>

namespace duo::plain {

// The plain front's lines on a descriptor (standard output), each written whole as it is said,
// so that a reader has every line, the question among them, before the program waits. A write
// that fails ends the program with status 1, said in one line on stderr.
class PlainOutput {
 public:
  explicit PlainOutput(int fd) : fd_(fd) {}
  void Line(std::string_view line);

 private:
  int fd_;
};

}  // namespace duo::plain
