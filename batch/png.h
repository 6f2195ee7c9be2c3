// PNG files through libpng: RGB rows with text chunks, and the text chunks
// and size of a PNG read back.
#pragma once
#include <cstdio>
#include <map>
#include <string>

#include "batch/image.h"

using PngText = std::map<std::string, std::string>;

// Writes image to file (opened for writing); false with the reason.
bool WritePng(std::FILE *file, const RgbRows &image, const PngText &text, std::string &error);
// The size and the text chunks of the PNG at path; false with the reason.
bool ReadPngText(const std::string &path, int &width, int &height, PngText &text,
                 std::string &error);
