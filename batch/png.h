// PNG files of batch renders, through formats/png.h: RGB rows with text chunks
// into an open file, and the size and text chunks of a PNG read back.
#pragma once
#include <cstdio>
#include <string>

#include "batch/image.h"
#include "formats/png.h"

// Writes image to file (opened for writing); false with the reason.
bool WritePng(std::FILE *file, const RgbRows &image, const PngText &text, std::string &error);
// The size and the text chunks of the PNG at path; false with the reason.
bool ReadPngText(const std::string &path, int &width, int &height, PngText &text,
                 std::string &error);
