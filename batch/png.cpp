/*
 * Joins the PNG coder's byte callbacks to C file streams, one way for writing rows and the other
 * for reading text.
 */
#include "batch/png.h"

#include <memory>
#include <vector>

bool WritePng(std::FILE *file, const RgbRows &image, const PngText &text, std::string &error) {
  PngWriter *png = PngBegin(
      image.width, image.height, text, RenderPacking(),
      [file](const uint8_t *bytes, size_t count) {
        return std::fwrite(bytes, 1, count, file) == count;
      },
      error);
  if (!png) return false;
  std::vector<uint8_t> scratch(3 * static_cast<size_t>(image.width));
  // A failed row only ends the loop: PngEnd is called either way, and its result and reason go to
  // the caller.
  for (int y = 0; y < image.height; y++)
    if (!PngRow(png, image.row(y, scratch.data()))) break;
  return PngEnd(png, error);
}

bool ReadPngText(const std::string &path, int &width, int &height, PngText &text,
                 std::string &error) {
  std::unique_ptr<std::FILE, int (*)(std::FILE *)> file(std::fopen(path.c_str(), "rb"),
                                                          std::fclose);
  if (!file) {
    error = "cannot be opened";
    return false;
  }
  return PngReadText(
      [&](uint8_t *bytes, size_t count) {
        const size_t got = std::fread(bytes, 1, count, file.get());
        // A read error gives -1, while the end of the file gives a short count or 0.
        return std::ferror(file.get()) ? -1L : static_cast<long>(got);
      },
      width, height, text, error);
}
