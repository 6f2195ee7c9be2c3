// The image files of a render, written as the rows come, in the formats of the
// explorer's own saves (files/): PNG with the view's text chunks, BMP (8-bit
// with the screen's palette on palette screens, else 24-bit) and IFF ILBM
// (palette screens). Each is put in its place only when whole (batch/output.h).
// The formats' own limits are named when an image exceeds them: a BMP holds at
// most 4 GiB, an IFF at most 65535 x 65535 pixels and 4 GiB.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "batch/output.h"
#include "formats/png.h"
#include "graphics.h"
#include "image/image.h"

enum class FileKind { Png, Bmp, Iff };

struct ImageFile {
  FileKind kind = FileKind::Png;
  OutFile out;
  int width = 0, height = 0;
  PngWriter *png = nullptr;
  // BMP: bits a pixel, the header's and a row's length; IFF: the header's
  // length, the bytes packed so far, the planes of one row.
  uint32_t bits = 0, headLength = 0, rowLength = 0;
  uint64_t packed = 0;
  int depth = 0;
  BitMap *planes = nullptr, *rowBitMap = nullptr;
  RastPort planeRast{}, rowRast{};
  std::vector<uint8_t> buffer;
};

// False with the reason; nothing is left then. pens: the rows come with pens
// (palette screens); depth: the screen's bitmap depth (IFF).
bool BeginImageFile(ImageFile &file, FileKind kind, const std::string &path, int width,
                    int height, const PngText &text, bool pens, std::string &error);
bool PutImageRow(ImageFile &file, const ImageRow &row);
// Where the next row's colours may be made in place (a PNG's), else null.
uint8_t *ImageRowPlace(ImageFile &file);
// Puts the file in its place; false with the reason (the file's first failure).
bool EndImageFile(ImageFile &file, std::string &error);
// Leaves nothing of an unfinished file.
void DropImageFile(ImageFile &file);
