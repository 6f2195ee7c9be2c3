// PNG files as they are written: rows packed in bands on several threads make
// one stream that zlib's own inflate gives back, the same bytes whatever the
// threads and the room; screenshots keep the bytes of one zlib stream of level 6;
// failures are named; the text chunks read back, and a damaged file is refused.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <vector>

#include "formats/png.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Big-endian, as PNG stores its numbers: 00 00 01 2C is 300. There is no bounds check, so the
// caller makes sure that four bytes follow.
uint32_t Get32(const Bytes &b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

// Rows of flat runs and noise, as renders have them.
Bytes Picture(int width, int height, unsigned seed) {
  // The sequence of mt19937 is fixed by the standard, so a seed gives the same picture on each
  // run.
  std::mt19937 random(seed);
  Bytes rgb(3 * static_cast<size_t>(width) * height);
  // Blocks of 17 pixels, 51 bytes: the first of every three is noise, the other two hold a value
  // that goes up by one every 97 bytes. Bytes 0 to 50 are random, 51 to 96 are 0 and 97 to 152 are
  // 1.
  for (size_t i = 0; i < rgb.size(); i++)
    rgb[i] = (i / 3 / 17) % 3 == 0 ? static_cast<uint8_t>(random()) : static_cast<uint8_t>(i / 97);
  return rgb;
}

// Runs the writer through its whole order of calls: PngBegin, the rows from the top down, PngEnd.
// A refused row ends the loop but not the call of PngEnd, which delivers the verdict and the error
// text. The buffer is emptied first, so callers may use it again.
bool Write(const Bytes &rgb, int width, int height, const PngText &text,
           const PngOptions &options, Bytes &file, std::string &error) {
  file.clear();
  PngWriter *png = PngBegin(
      width, height, text, options,
      [&](const uint8_t *bytes, size_t count) {
        file.insert(file.end(), bytes, bytes + count);
        return true;
      },
      error);
  if (!png) return false;
  for (int y = 0; y < height; y++)
    if (!PngRow(png, rgb.data() + 3 * static_cast<size_t>(width) * y)) break;
  return PngEnd(png, error);
}

struct Chunks {
  std::vector<std::string> types;
  Bytes idat;
};

// The chunks of a file, each checked against its CRC.
Chunks Parse(const Bytes &file) {
  Chunks chunks;
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 8),
            (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
  // After the signature's 8 bytes, each chunk is a length, a type, the data and a CRC, 12 bytes
  // more than its data. The CRC covers type and data but not the length field, hence length + 4
  // from at + 4.
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t length = Get32(file, at);
    const std::string type(file.begin() + at + 4, file.begin() + at + 8);
    const uLong crc = crc32(0, file.data() + at + 4, length + 4);
    EXPECT_EQ(crc, Get32(file, at + 8 + length)) << type;
    // The zlib stream runs on across IDAT chunks, which may split it anywhere, so it can only be
    // inflated once they are joined.
    if (type == "IDAT") chunks.idat.insert(chunks.idat.end(), file.begin() + at + 8,
                                           file.begin() + at + 8 + length);
    chunks.types.push_back(type);
    at += 12 + length;
  }
  return chunks;
}

// The image's rows back through zlib's inflate and the filters.
Bytes Decode(const Bytes &idat, int width, int height) {
  const size_t row = 3 * static_cast<size_t>(width);
  // Each row has one filter byte before its pixels. The spare byte at the end lets a stream that
  // is one byte too long show up in the size check: 20 x 10 pixels need 61 * 10 = 610 bytes and
  // get 611.
  Bytes raw((row + 1) * height + 1);
  uLongf size = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &size, idat.data(), idat.size()), Z_OK);
  EXPECT_EQ(size, (row + 1) * height);
  Bytes rgb(row * height);
  for (int y = 0; y < height; y++) {
    const uint8_t type = raw[(row + 1) * y];
    EXPECT_TRUE(type == 0 || type == 2) << y;
    for (size_t i = 0; i < row; i++) {
      // Filter 0 stores the bytes as they are, filter 2 the difference from the byte above, with
      // zeros above the first row. The sum wraps at 256, so 250 above and a stored 10 give 4. The
      // rows must be decoded from the top, since each may need the one before.
      const uint8_t above = type == 2 && y > 0 ? rgb[row * (y - 1) + i] : 0;
      rgb[row * y + i] = static_cast<uint8_t>(raw[(row + 1) * y + 1 + i] + above);
    }
  }
  return rgb;
}

TEST(FormatsPng, BandsOnAnyThreadsAndRoomMakeOneStreamOfTheRows) {
  // The heights are mostly no multiple of the band, so a short band ends the stream: 300 rows make
  // 256 + 44, and 1000 rows in bands of 16 make 62 full ones and 8 rows.
  struct Case {
    int width, height, bandRows, threads;
    size_t memory;
  } cases[] = {
      {1, 1, 256, 0, 1 << 20},      // one pixel
      {7, 300, 256, 0, 1 << 20},    // a band and a short one
      {333, 1000, 256, 4, 1},       // no room: two bands at a time
      {333, 1000, 16, 16, 1 << 30}, // many bands, many threads
      {2000, 700, 0, 0, 1 << 30},   // one band of all rows
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " bands of " << c.bandRows);
    const Bytes rgb = Picture(c.width, c.height, 7);
    PngOptions options = RenderPacking();
    options.bandRows = c.bandRows;
    options.threads = c.threads;
    options.memory = c.memory;
    Bytes file, alone;
    std::string error;
    ASSERT_TRUE(Write(rgb, c.width, c.height, {{"Key", "value"}}, options, file, error)) << error;
    const Chunks chunks = Parse(file);
    EXPECT_EQ(chunks.types.front(), "IHDR");
    EXPECT_EQ(chunks.types[1], "tEXt");
    EXPECT_EQ(chunks.types.back(), "IEND");
    EXPECT_EQ(Decode(chunks.idat, c.width, c.height), rgb);
    // The reference is packed by one thread with plenty of room. bandRows stays as it was, because
    // only the threads and the room are promised not to matter.
    options.threads = 1;
    options.memory = size_t{1} << 30;
    ASSERT_TRUE(Write(rgb, c.width, c.height, {{"Key", "value"}}, options, alone, error));
    EXPECT_EQ(file, alone) << "the threads or the room changed the bytes";
  }
}

// What the platform's screenshots wrote before they came here: unfiltered rows
// in one stream of zlib's compress2 at level 6.
TEST(FormatsPng, ScreenshotsAreOneStreamOfLevelSix) {
  const int width = 640, height = 480;
  const Bytes rgb = Picture(width, height, 3);
  Bytes raw;
  for (int y = 0; y < height; y++) {
    // The filter byte 0, an unfiltered row.
    raw.push_back(0);
    raw.insert(raw.end(), rgb.begin() + 3 * width * y, rgb.begin() + 3 * width * (y + 1));
  }
  // compressBound is the worst case, so compress2 can't run out of room; it then puts the true
  // length in size. The expected stream is made here at run time and not kept as fixed bytes.
  Bytes want(compressBound(raw.size()));
  uLongf size = want.size();
  ASSERT_EQ(compress2(want.data(), &size, raw.data(), raw.size(), 6), Z_OK);
  want.resize(size);
  Bytes file;
  std::string error;
  ASSERT_TRUE(Write(rgb, width, height, {}, ScreenPacking(), file, error)) << error;
  EXPECT_EQ(Parse(file).idat, want);
}

TEST(FormatsPng, IdatChunksHoldAMebibyteButTheLast) {
  const int width = 1000, height = 1000;  // noise: more than 1 MiB packed
  // Noise hardly shrinks: 3,000,000 bytes and 1000 filter bytes are about 2.86 MiB, so two full
  // chunks and a shorter third are the least to expect.
  Bytes rgb(3 * width * height);
  std::mt19937 random(5);
  for (uint8_t &b : rgb) b = static_cast<uint8_t>(random());
  Bytes file;
  std::string error;
  ASSERT_TRUE(Write(rgb, width, height, {}, RenderPacking(), file, error)) << error;
  std::vector<uint32_t> sizes;
  for (size_t at = 8; at + 12 <= file.size(); at += 12 + Get32(file, at))
    if (std::string(file.begin() + at + 4, file.begin() + at + 8) == "IDAT")
      sizes.push_back(Get32(file, at));
  // Without enough chunks the loop below would check little or nothing and still pass.
  ASSERT_GE(sizes.size(), 3u);
  for (size_t i = 0; i + 1 < sizes.size(); i++) EXPECT_EQ(sizes[i], 1u << 20) << i;
  EXPECT_LE(sizes.back(), 1u << 20);
}

TEST(FormatsPng, FailuresAreNamed) {
  std::string error;
  EXPECT_EQ(PngBegin(0, 10, {}, RenderPacking(), [](const uint8_t *, size_t) { return true; },
                     error),
            nullptr);
  EXPECT_NE(error.find("0 x 10"), std::string::npos) << error;
  // The keys are empty, begin with a space, hold a control character, or have 80 characters where
  // PNG allows 79.
  for (const char *key : {"", " lead", "tab\there", "0123456789012345678901234567890123456789"
                                                    "0123456789012345678901234567890123456789"}) {
    // Emptied so that the message of an earlier failure can't satisfy the search below.
    error.clear();
    EXPECT_EQ(PngBegin(4, 4, {{key, "x"}}, RenderPacking(),
                       [](const uint8_t *, size_t) { return true; }, error),
              nullptr)
        << key;
    EXPECT_NE(error.find("key"), std::string::npos) << error;
  }
  // A sink that stops taking bytes half way, and a file given too few rows.
  const Bytes rgb = Picture(300, 600, 1);
  size_t taken = 0;
  // The sink refuses as soon as 2000 bytes have come in all, which a picture with a third of its
  // 540,000 bytes in noise is sure to reach.
  PngWriter *png = PngBegin(
      300, 600, {}, RenderPacking(),
      [&](const uint8_t *, size_t count) { return (taken += count) < 2000; }, error);
  ASSERT_NE(png, nullptr);
  // The results of PngRow are ignored on purpose: rows that come after the sink's refusal must do
  // no harm, and PngEnd still has to name the failure. A row is 3 * 300 = 900 bytes.
  for (int y = 0; y < 600; y++) PngRow(png, rgb.data() + 900 * y);
  EXPECT_FALSE(PngEnd(png, error));
  EXPECT_NE(error.find("did not take"), std::string::npos) << error;
  png = PngBegin(300, 600, {}, RenderPacking(), [](const uint8_t *, size_t) { return true; },
                 error);
  ASSERT_NE(png, nullptr);
  ASSERT_TRUE(PngRow(png, rgb.data()));
  EXPECT_FALSE(PngEnd(png, error));
  EXPECT_NE(error.find("1 of its 600 rows"), std::string::npos) << error;
}

// Feeds the reader from memory in the way of a file read: at most count bytes, fewer near the end
// and 0 once all are taken, which is how a cut file shows itself.
bool ReadText(const Bytes &file, int &width, int &height, PngText &text, std::string &error) {
  size_t at = 0;
  return PngReadText(
      [&](uint8_t *bytes, size_t count) {
        const size_t n = std::min(count, file.size() - at);
        std::copy_n(file.begin() + at, n, bytes);
        at += n;
        return static_cast<long>(n);
      },
      width, height, text, error);
}

TEST(FormatsPng, TextChunksReadBackAndDamageIsRefused) {
  const PngText text = {{"Orvi origin", "161 125.5"}, {"Software", "orvi"}, {"Empty", ""}};
  Bytes file;
  std::string error;
  ASSERT_TRUE(Write(Picture(20, 10, 2), 20, 10, text, RenderPacking(), file, error)) << error;
  int width = 0, height = 0;
  PngText back;
  ASSERT_TRUE(ReadText(file, width, height, back, error)) << error;
  EXPECT_EQ(back, text);
  EXPECT_EQ(width, 20);
  EXPECT_EQ(height, 10);
  struct Case {
    const char *what;
    Bytes bytes;
    const char *says;
  };
  // The signature's 8 bytes and the 25 of IHDR put the first text chunk at 33, with its length in
  // 33 to 36 and its type in 37 to 40. Byte 40 is the last letter of the type, which the CRC
  // covers. The cut file ends just before it, and 0x7F at 33 makes the length more than
  // 2,000,000,000.
  Bytes crc = file, cut(file.begin(), file.begin() + 40), big = file;
  crc[40] ^= 1;  // inside the first text chunk
  big[33] = 0x7F;  // the first text chunk's length
  const Case cases[] = {{"a BMP", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}, "is not a PNG file"},
                        {"a flipped bit", crc, "checksum"},
                        {"cut short", cut, "cut short"},
                        {"a huge length", big, "claims"}};
  for (const Case &c : cases) {
    error.clear();
    EXPECT_FALSE(ReadText(c.bytes, width, height, back, error)) << c.what;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
  }
}

// pngcheck and Pillow, independent readers, take what is written.
TEST(FormatsPng, PngcheckAndPillowAcceptTheFile) {
  // A missing tool fails the test instead of passing over it in silence.
  for (const char *tool : {"pngcheck", "/usr/bin/python3"})
    ASSERT_EQ(std::system((std::string("command -v ") + tool + " > /dev/null").c_str()), 0)
        << tool << " is missing (scripts/setup.sh installs it)";
  const int width = 777, height = 555;
  const Bytes rgb = Picture(width, height, 9);
  Bytes file;
  std::string error;
  ASSERT_TRUE(Write(rgb, width, height, {{"Orvi count", "64"}}, RenderPacking(), file, error));
  const std::string path = testing::TempDir() + "orvi_formats_png.png";
  // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
  // before pngcheck opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(file.data()),
                                              static_cast<std::streamsize>(file.size()));
  EXPECT_EQ(std::system(("pngcheck -q " + path).c_str()), 0);
  const std::string raw = path + ".rgb";
  // The script checks the text itself, where a failed assert gives an exit code other than 0, and
  // writes the pixels out as plain RGB for the comparison below.
  const std::string pillow = "/usr/bin/python3 -c \"from PIL import Image; import sys; i = "
                             "Image.open(sys.argv[1]); assert i.text == {'Orvi count': '64'}; "
                             "open(sys.argv[2], 'wb').write(i.convert('RGB').tobytes())\" " +
                             path + " " + raw;
  ASSERT_EQ(std::system(pillow.c_str()), 0);
  std::ifstream in(raw, std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), rgb);
  std::remove(path.c_str());
  std::remove(raw.c_str());
}

}  // namespace
