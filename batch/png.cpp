/*
 * Writes RGB rows with text entries as a PNG, and reads the size and the text back. libpng writes
 * the header and text chunks, while the pixel stream comes ready from PackRows and is only cut
 * into chunks here. An error inside libpng lands in OnError, which keeps the message and jumps
 * back to the setjmp in Write or Read. Their callers create and destroy the libpng structures
 * outside that jump.
 */
#include "batch/png.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

#include "batch/deflate.h"

namespace {

// libpng reports through these; the message ends up in the caller's error.
void OnError(png_structp png, png_const_charp message) {
  *static_cast<std::string *>(png_get_error_ptr(png)) = message;
  // libpng does not allow an error handler to return, so control leaves by the jump.
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// The entries point into the strings of text; libpng copies them, so chunks may go at the return.
// The casts are there only because png_text has no const pointers.
void SetText(png_structp png, png_infop info, const PngText &text) {
  std::vector<png_text> chunks;
  for (const auto &[key, value] : text) {
    png_text chunk{};
    chunk.compression = PNG_TEXT_COMPRESSION_NONE;
    chunk.key = const_cast<char *>(key.c_str());
    chunk.text = const_cast<char *>(value.c_str());
    chunk.text_length = value.size();
    chunks.push_back(chunk);
  }
  png_set_text(png, info, chunks.data(), static_cast<int>(chunks.size()));
}

// A stream of 2.5 MiB goes out as chunks of 1, 1 and 0.5 MiB, which a reader joins into one stream
// again.
constexpr size_t kIdatBytes = 1 << 20;

bool Write(png_structp png, png_infop info, std::FILE *file, const RgbRows &image,
           const std::vector<uint8_t> &packed, const PngText &text) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  SetText(png, info, text);
  png_write_info(png, info);
  // The pixel data is packed apart (several threads) and goes out as the chunks
  // libpng would have written; then the end.
  for (size_t at = 0; at < packed.size(); at += kIdatBytes)
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), packed.data() + at,
                    std::min(kIdatBytes, packed.size() - at));
  // The end is written by hand, as the pixels did not pass through libpng's own row calls, which
  // png_write_end relies on.
  png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
  return true;
}

bool Read(png_structp png, png_infop info, std::FILE *file, int &width, int &height,
          PngText &text) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  // This stops at the first pixel chunk, so only text placed before the pixels is found, which is
  // where Write puts it.
  png_read_info(png, info);
  width = static_cast<int>(png_get_image_width(png, info));
  height = static_cast<int>(png_get_image_height(png, info));
  png_textp chunks = nullptr;
  int count = png_get_text(png, info, &chunks, nullptr);
  for (int i = 0; i < count; i++) text[chunks[i].key] = chunks[i].text ? chunks[i].text : "";
  return true;
}

}  // namespace

bool WritePng(std::FILE *file, const RgbRows &image, const PngText &text, std::string &error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const std::vector<uint8_t> packed = PackRows(image);
  if (packed.empty()) error = "the pixels could not be packed";
  // An empty stream can only mean failure, since even a small image has a stream header and
  // checksum.
  bool written = info && !packed.empty() && Write(png, info, file, image, packed, text);
  if (!info && error.empty()) error = "out of memory";
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return written;
}

bool ReadPngText(const std::string &path, int &width, int &height, PngText &text,
                 std::string &error) {
  std::FILE *file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = "cannot be opened";
    return false;
  }
  png_byte signature[8] = {};
  bool read = false;
  if (std::fread(signature, 1, 8, file) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
    error = "is not a PNG file";
  } else {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info) {
      // The 8 signature bytes are already consumed; without this call libpng would look for them
      // again and fail.
      png_set_sig_bytes(png, 8);
      read = Read(png, info, file, width, height, text);
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  }
  std::fclose(file);
  return read;
}
