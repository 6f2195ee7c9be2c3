// Where a render's view comes from: a parameter file, or a PNG that a render
// wrote (its text chunks hold the view and how it was drawn).
#pragma once
#include <string>

#include "batch/frame.h"
#include "batch/png.h"

struct Source {
  Frame frame;  // a PNG's has its size; a parameter file's has none
  int supersample = 1;
  int palette = 0;
  int depth = 24;
};

// False with a message that names the file and says what is wrong with it.
bool ReadSource(const std::string &path, Source &source, std::string &error);
// The text chunks of an image of frame drawn as source says.
PngText ViewText(const Frame &frame, const Source &drawn);
