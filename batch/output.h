// The files a render writes, through the platform's saves as the explorer's own:
// a new file is written unnamed beside its target and takes the target's place
// (keeping its mode and owner) only once complete, so that nothing of it is left
// by a failure, a signal or kill -9, and a named pipe, a device or a folder in
// the target's place is refused by name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "dos.h"

struct OutFile {
  BPTR file = 0;
  std::string path;
  std::string error;  // the first failure, naming the file
};

// False with the reason ("cannot write PATH: Is a named pipe, not a file").
bool OpenOut(const std::string &path, OutFile &out, std::string &error);
// Bytes at the file's position; false once a write has failed (out.error).
bool PutOut(OutFile &out, const uint8_t *bytes, size_t count);
// Moves the position; false with out.error.
bool SeekOut(OutFile &out, int64_t position);
// Puts the file in its place; false with the reason when it is not whole.
bool CloseOut(OutFile &out, std::string &error);
// Leaves nothing of the file: the one there before stays.
void DropOut(OutFile &out);
// Whether a file can be written at path: the check leaves nothing behind.
bool CheckWritable(const std::string &path, std::string &error);
