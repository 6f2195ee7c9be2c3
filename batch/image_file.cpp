/*
 * Writes one image to a PNG, BMP or IFF file, a row at a time. BeginImageFile opens the file and
 * starts its format, PutImageRow takes the rows, and EndImageFile finishes the file or
 * DropImageFile abandons it; the ImageFile carries the state between these calls. BMP rows are
 * placed by their number, but PNG and IFF rows go out in the order of the calls, so those must
 * come top row first.
 */
#include "batch/image_file.h"

#include <algorithm>

#include "files/bmp.h"
#include "files/iff.h"
#include "files/packer.h"

namespace {

constexpr uint64_t kMost32 = 0xFFFFFFFFu;

// why may be file.out.error itself, so it is copied before the file is dropped.
bool Refuse(ImageFile &file, const std::string &why, std::string &error) {
  error = why;
  DropImageFile(file);
  return false;
}

// The packer's output goes through a pointer to file.out, so the ImageFile must stay at one
// address until PngEnd. An error of the output file takes the place of the packer's.
bool BeginPng(ImageFile &file, const PngText &text, std::string &error) {
  OutFile *out = &file.out;
  file.png = PngBegin(
      file.width, file.height, text, RenderPacking(),
      [out](const uint8_t *bytes, size_t count) { return PutOut(*out, bytes, count); }, error);
  if (!file.png && !file.out.error.empty()) error = file.out.error;
  return file.png || Refuse(file, "cannot write " + file.out.path + ": " + error, error);
}

bool BeginBmp(ImageFile &file, bool pens, std::string &error) {
  file.bits = pens ? 8 : 24;
  file.headLength = pens ? BmpPaletteHead : BmpPlainHead;
  file.rowLength = BmpRowLength(file.bits, static_cast<uint32_t>(file.width));
  // Counted in 64 bits before anything is written: 65536 x 65536 pixels of 24 bits are 196608
  // bytes a row, 12 GiB in all.
  const uint64_t size = file.headLength + uint64_t{file.rowLength} * file.height;
  if (size > kMost32)
    return Refuse(file, "a BMP file holds at most 4 GiB: " + std::to_string(file.width) + " x " +
                            std::to_string(file.height) + " would take " +
                            std::to_string(size) + " bytes",
                  error);
  std::vector<uint8_t> head(file.headLength);
  BuildBmpHeader(head.data(), file.bits, static_cast<uint32_t>(file.width),
                 static_cast<uint32_t>(file.height));
  // Zeroed once so that the padding at a row's end stays 0: PutBmpRow writes only the pixels.
  file.buffer.assign(file.rowLength, 0);
  return PutOut(file.out, head.data(), head.size()) || Refuse(file, file.out.error, error);
}

// The planes of one row, filled through the screen's own row operation, as the
// explorer's IFF save fills its bitmap.
bool RowPlanes(ImageFile &file) {
  file.planes = AllocBitMap(static_cast<uint32_t>(file.width), 1, static_cast<uint32_t>(file.depth),
                            BMF_CLEAR, nullptr);
  file.rowBitMap = AllocBitMap(static_cast<uint32_t>(file.width), 1,
                               static_cast<uint32_t>(file.depth), BMF_CLEAR | BMF_DISPLAYABLE,
                               nullptr);
  if (!file.planes || !file.rowBitMap) return false;
  InitRastPort(&file.planeRast);
  file.planeRast.BitMap = file.planes;
  InitRastPort(&file.rowRast);
  file.rowRast.BitMap = file.rowBitMap;
  return true;
}

bool BeginIff(ImageFile &file, bool pens, std::string &error) {
  file.depth = ImageScreenDepth();
  if (!pens || file.depth < 1 || file.depth > 8)
    return Refuse(file, "IFF images come from palette screens", error);
  // The header takes 16-bit sides, in which 65536 would become 0.
  if (file.width > 65535 || file.height > 65535)
    return Refuse(file, "an IFF image is at most 65535 x 65535 pixels", error);
  // A plane's row is padded to 16-bit words: 17 pixels take 4 bytes.
  const uint64_t rowBytes = (static_cast<uint64_t>(file.width) + 15) / 16 * 2;
  // The packed size is known only after the last row, so the worst case is tested up front.
  const uint64_t most = HeadBufSize + 1 + static_cast<uint64_t>(file.depth) * file.height *
                                              static_cast<uint64_t>(PackedRowBound(static_cast<int32_t>(rowBytes)));
  if (most > kMost32)
    return Refuse(file, "an IFF file holds at most 4 GiB: this image might take more", error);
  if (!RowPlanes(file)) return Refuse(file, "there is no memory for a row of the image", error);
  std::vector<uint8_t> head(HeadBufSize);
  file.headLength = BuildIffHeader(head.data(), file.depth, static_cast<uint16_t>(file.width),
                                   static_cast<uint16_t>(file.height));
  file.buffer.resize(file.depth * static_cast<size_t>(PackedRowBound(static_cast<int32_t>(rowBytes))) + 1);
  return PutOut(file.out, head.data(), file.headLength) || Refuse(file, file.out.error, error);
}

bool PutBmpRow(ImageFile &file, const ImageRow &row) {
  uint8_t *out = file.buffer.data();
  if (file.bits == 8) {
    std::copy_n(row.pens, file.width, out);
  } else {
    for (int x = 0; x < file.width; x++, out += 3) {
      out[0] = row.rgb[3 * x + 2];
      out[1] = row.rgb[3 * x + 1];
      out[2] = row.rgb[3 * x];
    }
  }
  // The rows are stored bottom row first.
  const int64_t at = file.headLength + int64_t{file.rowLength} * (file.height - 1 - row.y);
  // In an image 100 rows high, row 0 lands 99 row lengths after the head.
  return SeekOut(file.out, at) && PutOut(file.out, file.buffer.data(), file.rowLength);
}

bool PutIffRow(ImageFile &file, const ImageRow &row) {
  WritePixelLine8(&file.planeRast, 0, 0, static_cast<uint32_t>(file.width),
                  const_cast<uint8_t *>(row.pens), &file.rowRast);
  uint8_t *out = file.buffer.data();
  const uint32_t packed = PackPlanes(file.planes, 0, file.depth, &out);
  file.packed += packed;
  return PutOut(file.out, file.buffer.data(), packed);
}

// The pad byte after an odd body, then the FORM length and the BODY size.
bool EndIff(ImageFile &file) {
  const uint8_t zero = 0;
  if (file.packed % 2 && !PutOut(file.out, &zero, 1)) return false;
  // Rounds up to even: 101 becomes 102 and 100 stays. The FORM length includes the pad byte but
  // not the file's first 8 bytes; the BODY size is the unpadded 101.
  const uint64_t body = (file.packed + 1) & ~uint64_t{1};
  uint8_t form[4], size[4];
  PutLong(form, static_cast<uint32_t>(file.headLength + body - 8));
  PutLong(size, static_cast<uint32_t>(file.packed));
  return SeekOut(file.out, 4) && PutOut(file.out, form, 4) &&
         SeekOut(file.out, file.headLength - 4) && PutOut(file.out, size, 4);
}

// The pointers are cleared so that a drop after an end frees nothing twice.
void FreeRows(ImageFile &file) {
  if (file.planes) FreeBitMap(file.planes);
  if (file.rowBitMap) FreeBitMap(file.rowBitMap);
  file.planes = file.rowBitMap = nullptr;
}

}  // namespace

// An ImageFile used before must have been ended or dropped: the reset forgets its planes without
// freeing them.
bool BeginImageFile(ImageFile &file, FileKind kind, const std::string &path, int width,
                    int height, const PngText &text, bool pens, std::string &error) {
  file = ImageFile{};
  file.kind = kind;
  file.width = width;
  file.height = height;
  if (!OpenOut(path, file.out, error)) return false;
  switch (kind) {
    case FileKind::Png: return BeginPng(file, text, error);
    case FileKind::Bmp: return BeginBmp(file, pens, error);
    case FileKind::Iff: return BeginIff(file, pens, error);
  }
  return false;
}

// PNG reads row.rgb, IFF reads row.pens, and BMP reads one or the other by its bits. On false the
// file stays open for the caller to drop.
bool PutImageRow(ImageFile &file, const ImageRow &row) {
  switch (file.kind) {
    case FileKind::Png: return PngRow(file.png, row.rgb);
    case FileKind::Bmp: return PutBmpRow(file, row);
    case FileKind::Iff: return PutIffRow(file, row);
  }
  return false;
}

// Null for BMP and IFF, so the caller needs memory of its own for their rows.
uint8_t *ImageRowPlace(ImageFile &file) {
  return file.kind == FileKind::Png && file.png ? PngRowPlace(file.png) : nullptr;
}

bool EndImageFile(ImageFile &file, std::string &error) {
  bool whole = true;
  if (file.png) {
    std::string why;
    whole = PngEnd(file.png, why);
    file.png = nullptr;
    if (!whole && file.out.error.empty()) file.out.error = "cannot write " + file.out.path + ": " + why;
  }
  if (file.kind == FileKind::Iff && whole) whole = EndIff(file);
  FreeRows(file);
  // CloseOut stands first so that it runs even when the image is not whole.
  return CloseOut(file.out, error) && whole;
}

// Also serves a file begun only in part, as Refuse needs, so each piece is tested first. The PNG
// ends before DropOut because its output goes to file.out.
void DropImageFile(ImageFile &file) {
  if (file.png) {
    std::string ignored;
    PngEnd(file.png, ignored);
    file.png = nullptr;
  }
  FreeRows(file);
  DropOut(file.out);
}
