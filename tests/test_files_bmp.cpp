// Save Image (bmp): the headers, palette and rows of the four file variants, and
// the files decoded by three independent decoders to exactly what the drawing
// window showed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "inspect.h"
#include "test_files_machine.h"

#include "files/bmp.h"

namespace {

// Draws known patterns into the drawing window, runs SaveBMP and checks the file byte by byte. A
// test calls Start for a screen and area size, draws, calls SaveAndRead, then hands the bytes to
// the Expect helpers with a Layout worked out by hand. The helpers read WWidth, WHeight and the
// window's pixels as they are at that moment, so nothing may be redrawn or restarted between the
// save and the checks. The last test instead makes the allocations of a save fail one after
// another.
struct Layout {
  uint32_t headerLength, bits, rowLength;
};

class FilesBmp : public FilesTest {
 protected:
  // Saves, checks that the save gives back what it took and that it wrote no
  // other file, and reads the file.
  Bytes SaveAndRead(const char *name) {
    long blocks = host::OutstandingBlocks();
    // EXPECT rather than ASSERT throughout: gtest's ASSERT macros return without a value, which a
    // method returning Bytes cannot do.
    EXPECT_EQ(Console(SaveBMP), "");
    EXPECT_EQ(host::OutstandingBlocks(), blocks) << "the save kept memory";
    int files = 0;
    for (auto &entry : std::filesystem::directory_iterator(".")) {
      files++;
      EXPECT_EQ(entry.path().filename(), name);
    }
    // Together with the name check in the loop this needs a folder that held nothing else before
    // the save; an earlier file of the same name still counts as one.
    EXPECT_EQ(files, 1);
    return ReadAll(name);
  }

  // The file and information headers as tabled, for the current drawing area.
  void ExpectHeaders(const Bytes &f, const Layout &l) {
    const uint32_t image = l.rowLength * WHeight;
    ASSERT_EQ(f.size(), l.headerLength + image);
    EXPECT_EQ(f[0], 'B');
    EXPECT_EQ(f[1], 'M');
    // Thirteen 32-bit values from offset 2 up to 54. The planes and bits per pixel are two 16-bit
    // fields read as one: for 8 bits, 8 << 16 | 1 is 0x00080001, stored as 01 00 08 00.
    const uint32_t fields[] = {l.headerLength + image, 0, l.headerLength, 40,
                               uint32_t(WWidth), uint32_t(WHeight), l.bits << 16 | 1, 0,
                               image, 0, 0, 0, 0};
    for (size_t i = 0; i < std::size(fields); i++)
      EXPECT_EQ(Le32(f, 2 + 4 * i), fields[i]) << "field at offset " << 2 + 4 * i;
    EXPECT_EQ(Bytes(f.begin() + 26, f.begin() + 30), (Bytes{1, 0, uint8_t(l.bits), 0}));
  }

  // Every palette entry n is the 12-bit word of pen n widened, as blue, green,
  // red, 0; words names the table the entries come from (count of them).
  void ExpectPalette(const Bytes &f, const uint16_t *words, int count) {
    for (int n = 0; n < 256; n++) {
      // An 8-bit file has 256 entries whatever the screen's depth; those from count on must be
      // black.
      uint32_t rgb = n < count ? Widen12(words[n]) : 0;
      Bytes want = {uint8_t(rgb), uint8_t(rgb >> 8), uint8_t(rgb >> 16), 0};
      ASSERT_EQ(Bytes(f.begin() + 54 + 4 * n, f.begin() + 58 + 4 * n), want) << "entry " << n;
    }
  }

  // The rows, bottom row first: pens (8-bit) or blue, green, red (24-bit), then
  // zero pad bytes.
  void ExpectRows(const Bytes &f, const Layout &l) {
    for (int r = 0; r < WHeight; r++) {
      // Window row 0 is the last in the file: with 240 rows of 348 bytes it starts at 1078 + 239 *
      // 348 = 84250.
      const size_t row = l.headerLength + size_t(WHeight - 1 - r) * l.rowLength;
      for (int x = 0; x < WWidth; x++) {
        if (l.bits == 8) {
          ASSERT_EQ(f[row + x], ShownPen(x, r)) << "pixel " << x << ", " << r;
        } else {
          // WindowPixel counts from the window's corner, borders included, so the drawing area's
          // offset is added; ShownPen above takes drawing area coordinates.
          uint32_t c = host::WindowPixel(IntWindow, BLeft + x, BTop + r);
          Bytes want = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)};
          ASSERT_EQ(Bytes(f.begin() + row + 3 * x, f.begin() + row + 3 * x + 3), want)
              << "pixel " << x << ", " << r;
        }
      }
      // Starts at the first byte after the pixels: for 345 pixels, 345 of 348 at 8 bits and 1035
      // of 1036 at 24 bits.
      for (size_t i = WWidth * l.bits / 8; i < l.rowLength; i++)
        ASSERT_EQ(f[row + i], 0) << "pad byte " << i << " of row " << r;
    }
  }

  void ExpectDecodersShowWindow(const char *name) {
    Rgb shown = ShownImage();
    for (const char *decoder : {"netpbm", "imagemagick", "ffmpeg"}) {
      SCOPED_TRACE(decoder);
      if (!HaveTool(DecoderTool(decoder, false))) {
        // A missing decoder fails the test instead of skipping it, and the remaining decoders
        // still run.
        ADD_FAILURE() << "decoder " << DecoderTool(decoder, false) << " missing (scripts/setup.sh installs it)";
        continue;
      }
      Rgb decoded;
      std::string error;
      ASSERT_TRUE(Decode(decoder, name, WWidth, WHeight, decoded, error)) << error;
      EXPECT_EQ(Difference(decoded, shown), "");
    }
  }
};

TEST_F(FilesBmp, EightBitFileOf345By240) {
  ASSERT_TRUE(Start("800x600x8", 345, 240));
  // A palette entry keeps only 12 bits of a colour, so the decoded image can equal the window only
  // with pens that survive the widening.
  SetWidenablePens();
  DrawPens([](int x, int y) { return PatternPen(x, y, 256); });
  Bytes f = SaveAndRead("Mand8.bmp");
  // 1078 is 54 bytes of headers plus 256 entries of 4 bytes; 345 is padded to 348, and 348 * 240
  // gives the 83520 image bytes below.
  const Layout l{1078, 8, 348};
  ExpectHeaders(f, l);
  EXPECT_EQ(f.size(), 84598u);
  EXPECT_EQ(Le32(f, 34), 83520u);
  ExpectPalette(f, NewColorTable, 256);
  ExpectRows(f, l);
  ExpectDecodersShowWindow("Mand8.bmp");
}

TEST_F(FilesBmp, TrueColourFileOf345By240) {
  ASSERT_TRUE(Start("800x600x24", 345, 240));
  DrawColors([](int x, int y) {
    if (x == 7 && y == 0) return 0xFF8000u;  // stored as 00 80 FF
    return uint32_t(x * 3 % 256) << 16 | uint32_t(y % 256) << 8 | uint32_t((x ^ y) & 0xFF);
  });
  Bytes f = SaveAndRead("Mand.bmp");
  const Layout l{54, 24, 1036};
  ExpectHeaders(f, l);
  EXPECT_EQ(f.size(), 248694u);
  EXPECT_EQ(Le32(f, 34), 248640u);
  ExpectRows(f, l);
  // Pixel (7, 0) is in the top row, stored last, and 7 * 3 = 21 bytes into it.
  const size_t topRow = 54 + size_t(239) * 1036;
  EXPECT_EQ(Bytes(f.begin() + topRow + 21, f.begin() + topRow + 24), (Bytes{0x00, 0x80, 0xFF}));
  ExpectDecodersShowWindow("Mand.bmp");
}

TEST_F(FilesBmp, SixteenBitScreenSavesWhatItShows) {
  ASSERT_TRUE(Start("640x480x16", 200, 100));
  // The multiplication wraps at 32 bits and the shift leaves 24, scattering the colours. A 16-bit
  // screen cannot hold them all, so the rows are compared with what the window shows, not with
  // this formula.
  DrawColors([](int x, int y) { return uint32_t(x * 1237 + y * 7919) * 2654435761u >> 8; });
  Bytes f = SaveAndRead("Mand.bmp");
  const Layout l{54, 24, 600};
  ExpectHeaders(f, l);
  ExpectRows(f, l);
  ExpectDecodersShowWindow("Mand.bmp");
}

TEST_F(FilesBmp, ThirtyTwoColourFileHasAllPaletteEntries) {
  ASSERT_TRUE(Start("640x480x5", 320, 200));
  SetWidenablePens();
  DrawPens([](int x, int y) { return PatternPen(x, y, 32); });
  Bytes f = SaveAndRead("Mand5.bmp");
  const Layout l{1078, 8, 320};  // a width of whole 4-byte groups: no pad bytes
  ExpectHeaders(f, l);
  ExpectPalette(f, NewColorTable, 32);
  ExpectRows(f, l);
  ExpectDecodersShowWindow("Mand5.bmp");
}

TEST_F(FilesBmp, SixteenColourScreenTakesTheScreensColours) {
  ASSERT_TRUE(Start("640x480x4", 301, 150));
  // With no table of the program's own, the expected palette has to come from the screen's colour
  // map.
  ASSERT_EQ(NewColorTable, nullptr);
  SetWidenablePens();
  DrawPens([](int x, int y) { return PatternPen(x, y, 16); });
  Bytes f = SaveAndRead("Mand4.bmp");
  const Layout l{1078, 8, 304};
  ExpectHeaders(f, l);
  ExpectPalette(f, WBScreen->ViewPort.ColorMap->ColorTable, 16);
  ExpectRows(f, l);
  ExpectDecodersShowWindow("Mand4.bmp");
}

TEST_F(FilesBmp, PaletteHoldsTheTwelveBitColours) {
  // The palette of the run as built, with components such as 24 that 12 bits
  // cannot hold: the file keeps the word, 0x11.
  ASSERT_TRUE(Start("800x600x8", 100, 80));
  DrawPens([](int x, int) { return x; });
  Bytes f = SaveAndRead("Mand8.bmp");
  ExpectPalette(f, NewColorTable, 256);
  // Pen 8 has the word 0x019: each 4-bit digit is doubled, giving red 0x00, green 0x11 and blue
  // 0x99, stored blue first.
  EXPECT_EQ(Bytes(f.begin() + 54 + 4 * 8, f.begin() + 58 + 4 * 8), (Bytes{0x99, 0x11, 0x00, 0}));
}

TEST_F(FilesBmp, WithoutTheLineRasterThePensStillReadBack) {
  ASSERT_TRUE(Start("800x600x8", 150, 90));
  SetWidenablePens();
  DrawPens([](int x, int y) { return PatternPen(x, y, 256); });
  FreeBitMap(MWBitMap);
  // Both pointers to the freed bitmap are cleared, so that neither the save nor a later clean-up
  // can reach it.
  MWBitMap = nullptr;
  MainWRast.BitMap = nullptr;
  Bytes f = SaveAndRead("Mand8.bmp");
  ExpectHeaders(f, Layout{1078, 8, 152});
  ExpectRows(f, Layout{1078, 8, 152});
}

TEST_F(FilesBmp, AreaWiderThan1600Pixels) {
  ASSERT_TRUE(Start("1800x300x8", 1701, 40));
  SetWidenablePens();
  DrawPens([](int x, int y) { return PatternPen(x, y, 256); });
  Bytes f = SaveAndRead("Mand8.bmp");
  ExpectRows(f, Layout{1078, 8, 1704});
}

TEST_F(FilesBmp, ReplacesAnEarlierFile) {
  ASSERT_TRUE(Start("800x600x24", 100, 80));
  // Much longer than the new file's 54 + 80 * 300 = 24054 bytes, and filled with a value that
  // would show up in the rows.
  WriteAll("Mand.bmp", Bytes(300000, 0x77));
  DrawColors([](int x, int y) { return uint32_t(x << 16 | y); });
  Bytes f = SaveAndRead("Mand.bmp");
  ExpectRows(f, Layout{54, 24, 300});
}

TEST_F(FilesBmp, EachFailedAllocationEndsTheSaveCleanly) {
  for (const char *screen : {"800x600x8", "800x600x24"}) {
    SCOPED_TRACE(screen);
    ASSERT_TRUE(Start(screen, 120, 90));
    // Counted after Start, so the difference is what the save alone allocates.
    const long before = host::AllocationCount();
    Console(SaveBMP);
    const long taken = host::AllocationCount() - before;
    ASSERT_GE(taken, 2);
    // The counting run saved a file; it must go, or the check for an empty folder below would
    // fail.
    for (auto &entry : std::filesystem::directory_iterator(".")) std::filesystem::remove(entry);
    const char *messages[] = {"Couldn't allocate memory for the header\n",
                              "Couldn't allocate memory for the image!\n"};
    for (long k = 1; k <= taken; k++) {
      SCOPED_TRACE("allocation " + std::to_string(k));
      // The number covers Start's own allocations too, so before + k is the save's k-th only
      // because each Start with the same arguments allocates equally often.
      ASSERT_TRUE(Start(screen, 120, 90, before + k));
      long blocks = host::OutstandingBlocks();
      std::string console = Console(SaveBMP);
      // The first two allocations are the header and the image; a failure of any later one is
      // reported as the Saving window not opening.
      EXPECT_EQ(console, k <= 2 ? messages[k - 1] : "Couldn't open the Saving window!\n");
      EXPECT_TRUE(std::filesystem::is_empty(".")) << "a file was written";
      EXPECT_EQ(host::OutstandingBlocks(), blocks);
    }
  }
  // Without the line raster the one-row bitmap is the third allocation.
  auto dropRaster = [] {
    FreeBitMap(MWBitMap);
    MWBitMap = nullptr;
    MainWRast.BitMap = nullptr;
  };
  ASSERT_TRUE(Start("800x600x8", 120, 90));
  // Dropped in the counting run and again in the failing run, so that the save takes the same path
  // and its allocations keep their numbers.
  dropRaster();
  const long before = host::AllocationCount();
  Console(SaveBMP);
  ASSERT_GE(host::AllocationCount() - before, 3);
  // Also proves that the counting run, with nothing failing, did write its file.
  ASSERT_TRUE(std::filesystem::remove("Mand8.bmp"));
  ASSERT_TRUE(Start("800x600x8", 120, 90, before + 3));
  dropRaster();
  EXPECT_EQ(Console(SaveBMP), "Couldn't allocate the 1st BitMap!\n");
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

}  // namespace
