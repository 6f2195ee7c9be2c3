// Output files are written whole or not at all: into a fresh file beside the
// target, renamed over it once complete, so that a good file is never left
// half-written.
#pragma once
#include <functional>
#include <string>

#include "batch/png.h"

// Whether a file can be created beside path (the check leaves nothing behind);
// false with a message that names the file and says why.
bool CheckWritable(const std::string &path, std::string &error);
// Whether a complete file may now take its place; false with the reason (which
// becomes the writer's) when it may not, and the file is discarded.
using Ready = std::function<bool(std::string &)>;

bool WritePngFile(const std::string &path, const RgbRows &image, const PngText &text,
                  const Ready &ready, std::string &error);
// Copies the program's own file to path.
bool CopyFileTo(const std::string &from, const std::string &path, const Ready &ready,
                std::string &error);
