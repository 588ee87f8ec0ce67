#pragma once

// Standard input, output and error as the program finds them when it starts.

namespace duo {

// Opens /dev/null on any of descriptors 0 to 2 that is closed, before anything else can be given
// one of them (a pipe, the record's file) and take a stranger's reads and writes. Standard input
// closed reads as an ended input; an output closed is opened for reading only, so that a write
// to it fails as a write to a closed descriptor does.
void OpenClosedStandardDescriptors();

// Standard input is a pipe, a socket or a regular file: answers a script writes ahead.
bool StandardInputIsStream();

}  // namespace duo
