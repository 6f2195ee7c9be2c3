// PNG files: 8-bit RGB images written as their rows come, with text chunks, and
// the size and text chunks of one read back. Nothing here knows the program: the
// platform's screenshots, the explorer's saves and the renders all write their
// PNG files through these calls.
//
// Writing. PngBegin starts a file of width x height, PngRow takes its rows top
// row first, PngEnd finishes it; every byte goes to the caller's sink as soon as
// it is made (a file, a pipe, memory), in order. The pixel rows are packed in
// bands: each band is deflated on a thread of its own while the next rows come,
// and the bands join into one zlib stream. Memory stays bounded whatever the
// size: a band's rows wait only until a packing thread takes them, and PngRow
// waits while the bands not yet packed hold more than PngOptions::memory bytes.
//
//   PngWriter *png = PngBegin(w, h, text, RenderPacking(), sink, error);
//   for (int y = 0; png && y < h; ++y) if (!PngRow(png, row(y))) break;
//   bool written = png && PngEnd(png, error);   // PngEnd also after a failed PngRow
//
// Failures come back as false with the reason in error (stb style): a text key
// PNG cannot hold, zlib's refusal, no memory, a sink that took less than it was
// given (its own reason is the caller's to keep).
//
// Reading. PngReadText reads the chunks before the pixel data through a reader
// callback, checks their checksums, and gives the size and the tEXt chunks.
//
// The same rows, text and options always give the same bytes: how many threads
// pack them, or how the rows are handed over, changes nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

using PngText = std::map<std::string, std::string>;
// Takes count bytes; false when it could not take them all.
using PngSink = std::function<bool(const uint8_t *bytes, size_t count)>;
// Gives up to count bytes; the number given (0 at the end), or -1 on an error.
using PngReader = std::function<long(uint8_t *bytes, size_t count)>;

enum class PngFilter { None, Up };

struct PngOptions {
  PngFilter filter = PngFilter::Up;
  int level = 1;        // zlib's level, 0 to 9
  int bandRows = 256;   // rows a band packs on its own; 0: one band of all rows
  int threads = 0;      // packing threads; 0: one a processor, at most 16
  size_t memory = size_t{256} << 20;  // the rows waiting to be packed, at most (two bands at least)
  size_t chunkBytes = size_t{1} << 20;  // the pixel data's chunks; 0: all in one
};

// Renders: large images of flat areas, packed fast on every processor.
PngOptions RenderPacking();
// Screenshots: small pictures packed hard in one stream.
PngOptions ScreenPacking();

struct PngWriter;

// Null with the reason when the file cannot be begun (its header is written).
PngWriter *PngBegin(int width, int height, const PngText &text, const PngOptions &options,
                    PngSink sink, std::string &error);
// Row y (3 * width bytes, R G B), the rows in order. False once the file has
// failed; PngEnd then says why.
bool PngRow(PngWriter *png, const uint8_t *rgb);
// Where the next row may be made in place, so that PngRow of it copies nothing;
// null once the file has failed.
uint8_t *PngRowPlace(PngWriter *png);
// Writes the rest and frees the writer; false with the reason when the file is
// not whole (fewer rows than its height given are one such reason).
bool PngEnd(PngWriter *png, std::string &error);

// The size and text chunks of a PNG; false with the reason ("is not a PNG file",
// "is damaged: ...").
bool PngReadText(const PngReader &read, int &width, int &height, PngText &text,
                 std::string &error);
