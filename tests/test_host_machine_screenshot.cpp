// Screenshots: the composed screen written as 24-bit BMP or 8-bit RGB PNG, read
// back here with an independent decoder and compared pixel by pixel.
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "dos.h"
#include "graphics.h"
#include "internal.h"
#include "intuition.h"

#include "tests/host_machine_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes screenshots, reads the files back and compares them with the pixels ComposeScreen gives.
// ReadAll loads the file, Le32 and Be32 read its numbers in the byte order of BMP and PNG, and
// DecodeBmp and DecodePng turn it into top-down rows of 0x00RRGGBB, the form of the composed
// screen, so whole vectors can be compared. The decoders accept just the variants the host writes
// and index without bounds checks, so a caller should first know that the file is not empty.
Bytes ReadAll(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Low byte first: 36 00 00 00 reads as 0x36, or 54. The top byte is widened before its shift,
// since 0x80 or more moved up 24 places does not fit an int. Four bytes from at must exist.
uint32_t Le32(const Bytes &b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint32_t Be32(const Bytes &b, size_t at) {
  return static_cast<uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// Pixels 0x00RRGGBB of a 24-bit bottom-up BMP.
std::vector<uint32_t> DecodeBmp(const Bytes &file, int &width, int &height) {
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Le32(file, 2), file.size());
  width = static_cast<int>(Le32(file, 18));
  height = static_cast<int>(Le32(file, 22));
  EXPECT_EQ(file[28], 24);
  // Rows are padded to a multiple of four bytes: width 5 gives (15 + 3) & ~3 = 16, one byte of
  // padding; width 640 gives 1920 and none.
  const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
  const size_t start = Le32(file, 10);
  EXPECT_EQ(start + rowBytes * height, file.size());
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The bottom row is stored first, so y = 0 of 480 is read from stored row 479.
      size_t at = start + (height - 1 - y) * rowBytes + x * 3;
      pixels[static_cast<size_t>(y) * width + x] = file[at + 2] << 16 | file[at + 1] << 8 | file[at];
    }
  return pixels;
}

// Pixels of an 8-bit RGB PNG without filters, checking every chunk's CRC.
std::vector<uint32_t> DecodePng(const Bytes &file, int &width, int &height) {
  const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature, signature + 8, file.begin()));
  Bytes packed;
  // A chunk is its data plus 12 bytes: length, type and CRC, four each.
  for (size_t at = 8; at + 12 <= file.size();) {
    uint32_t length = Be32(file, at);
    std::string type(file.begin() + at + 4, file.begin() + at + 8);
    // The CRC covers type and data but not the length field, hence the start at + 4 and the four
    // extra bytes.
    uLong crc = crc32(0, file.data() + at + 4, length + 4);
    EXPECT_EQ(Be32(file, at + 8 + length), crc) << type;
    if (type == "IHDR") {
      width = static_cast<int>(Be32(file, at + 8));
      height = static_cast<int>(Be32(file, at + 12));
      EXPECT_EQ(file[at + 16], 8);  // bits
      EXPECT_EQ(file[at + 17], 2);  // RGB
    }
    // The compressed stream may be split over several IDAT chunks and unpacks only as a whole, so
    // the parts are joined first.
    if (type == "IDAT") packed.insert(packed.end(), file.begin() + at + 8, file.begin() + at + 8 + length);
    at += 12 + length;
  }
  // One filter byte leads each row: 640 x 480 unpacks to 480 * 1921 = 922080 bytes. IHDR comes
  // first in a PNG, so both sizes are known by now.
  Bytes raw(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
  // Goes in as the room available and comes back as the bytes written, which must fill the buffer
  // exactly.
  uLongf rawSize = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &rawSize, packed.data(), packed.size()), Z_OK);
  EXPECT_EQ(rawSize, raw.size());
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const uint8_t *row = raw.data() + y * (1 + 3 * static_cast<size_t>(width));
    EXPECT_EQ(row[0], 0);
    for (int x = 0; x < width; ++x)
      pixels[static_cast<size_t>(y) * width + x] =
          row[1 + 3 * x] << 16 | row[2 + 3 * x] << 8 | row[3 + 3 * x];
  }
  return pixels;
}

using MachineScreenshot = HeadlessMachine;

TEST_F(MachineScreenshot, BothFormatsHoldTheComposedScreen) {
  Start("");
  std::vector<uint32_t> shown;
  host::ComposeScreen(shown);
  const std::string folder = testing::TempDir();
  // The capital ending shows that the format is chosen without regard to case.
  for (const char *name : {"orvi_shot.bmp", "orvi_shot.PNG"}) {
    const std::string path = folder + name;
    std::string error;
    ASSERT_TRUE(host::Screenshot(path, error)) << error;
    Bytes file = ReadAll(path);
    // Stops here on an empty or stunted file, before the decoders read header fields at fixed
    // offsets.
    ASSERT_GT(file.size(), 64u) << name;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels = std::string(name).find(".bmp") != std::string::npos
                                       ? DecodeBmp(file, width, height)
                                       : DecodePng(file, width, height);
    EXPECT_EQ(width, host::ScreenWidth()) << name;
    EXPECT_EQ(height, host::ScreenHeight()) << name;
    EXPECT_EQ(pixels, shown) << name;
    std::filesystem::remove(path);
  }
}

TEST_F(MachineScreenshot, OtherEndingsAndUnwritablePlacesAreErrors) {
  Start("");
  std::string error;
  EXPECT_FALSE(host::Screenshot(testing::TempDir() + "orvi_shot.jpg", error));
  EXPECT_NE(error.find(".bmp or .png"), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(testing::TempDir() + "orvi_shot.jpg"));
  EXPECT_FALSE(host::Screenshot("/proc/orvi_shot.png", error));
  EXPECT_NE(error.find("/proc/orvi_shot.png"), std::string::npos) << error;
}

TEST_F(MachineScreenshot, AScriptLineTakesOne) {
  const std::string path = testing::TempDir() + "orvi_script_shot.bmp";
  // A file left by an earlier run would spoil the check that none exists after the first tick.
  std::filesystem::remove(path);
  Start("wait 2\nscreenshot " + path + "\n");
  Delay(1);
  EXPECT_FALSE(std::filesystem::exists(path));
  Delay(1);
  EXPECT_TRUE(std::filesystem::exists(path));
  int width = 0, height = 0;
  DecodeBmp(ReadAll(path), width, height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  std::filesystem::remove(path);
}

}  // namespace
