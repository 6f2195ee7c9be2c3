// Save Image (iff): the chunks of "Mand.iff", its packed rows read back by a
// reader written here, and the file decoded by two independent decoders to
// exactly what the drawing window showed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "inspect.h"
#include "test_files_machine.h"

#include "files/iff.h"

namespace {

// "Mand.iff" taken apart by the ILBM rules alone.
struct Ilbm {
  int width = 0, height = 0, depth = 0;
  uint32_t headerLength = 0;  // up to the first packed byte
  uint32_t bodySize = 0;      // the BODY size field
  uint32_t bytesPerRow = 0;
  Bytes cmap, body;
  uint32_t camg = 0;
  std::vector<std::vector<Bytes>> planeRows;     // [row][plane]: unpacked
  std::vector<std::vector<uint32_t>> packedLength;  // [row][plane]
};

// Unpacks one ByteRun1 row of exactly n bytes from body at *at; false when the
// runs do not end on the row's end.
bool UnpackRow(const Bytes &body, size_t &at, size_t n, Bytes &row) {
  row.clear();
  while (row.size() < n) {
    if (at >= body.size()) return false;
    int8_t c = static_cast<int8_t>(body[at++]);
    if (c >= 0) {
      if (at + c + 1 > body.size()) return false;
      row.insert(row.end(), body.begin() + at, body.begin() + at + c + 1);
      at += c + 1;
    } else if (c != -128) {
      if (at >= body.size()) return false;
      row.insert(row.end(), -c + 1, body[at++]);
    }
  }
  return row.size() == n;
}

::testing::AssertionResult ParseIlbm(const Bytes &f, Ilbm &m) {
  if (f.size() < 68 || Id(f, 0) != "FORM" || Id(f, 8) != "ILBM")
    return ::testing::AssertionFailure() << "no FORM ILBM";
  if (Be32(f, 4) + 8 != f.size())
    return ::testing::AssertionFailure() << "FORM length " << Be32(f, 4) << " for a file of "
                                         << f.size();
  if (Id(f, 12) != "BMHD" || Be32(f, 16) != 20) return ::testing::AssertionFailure() << "BMHD";
  m.width = Be16(f, 20);
  m.height = Be16(f, 22);
  m.depth = f[28];
  if (f[30] != 1) return ::testing::AssertionFailure() << "compression " << int(f[30]);
  const uint32_t k = Be32(f, 44);
  if (Id(f, 40) != "CMAP" || k != 3u << m.depth) return ::testing::AssertionFailure() << "CMAP";
  m.cmap.assign(f.begin() + 48, f.begin() + 48 + k);
  if (Id(f, 48 + k) != "CAMG" || Be32(f, 52 + k) != 4) return ::testing::AssertionFailure() << "CAMG";
  m.camg = Be32(f, 56 + k);
  if (Id(f, 60 + k) != "BODY") return ::testing::AssertionFailure() << "BODY";
  m.bodySize = Be32(f, 64 + k);
  m.headerLength = 68 + k;
  if (m.headerLength + m.bodySize + (m.bodySize & 1) != f.size())
    return ::testing::AssertionFailure() << "BODY size " << m.bodySize << " in a file of " << f.size();
  m.body.assign(f.begin() + m.headerLength, f.begin() + m.headerLength + m.bodySize);
  m.bytesPerRow = 2 * ((m.width + 15) / 16);
  size_t at = 0;
  for (int y = 0; y < m.height; y++) {
    m.planeRows.emplace_back();
    m.packedLength.emplace_back();
    for (int p = 0; p < m.depth; p++) {
      Bytes row;
      size_t start = at;
      if (!UnpackRow(m.body, at, m.bytesPerRow, row))
        return ::testing::AssertionFailure() << "row " << y << " plane " << p << " does not unpack";
      m.planeRows.back().push_back(row);
      m.packedLength.back().push_back(static_cast<uint32_t>(at - start));
    }
  }
  if (at != m.body.size())
    return ::testing::AssertionFailure() << (m.body.size() - at) << " bytes after the last row";
  return ::testing::AssertionSuccess();
}

int PenAt(const Ilbm &m, int x, int y) {
  int pen = 0;
  for (int p = 0; p < m.depth; p++)
    if (m.planeRows[y][p][x / 8] >> (7 - x % 8) & 1) pen |= 1 << p;
  return pen;
}

class FilesIff : public FilesTest {
 protected:
  // Saves, checks that the save gives back what it took, and parses the file.
  void SaveAndParse(Ilbm &m) {
    long blocks = host::OutstandingBlocks();
    std::string console = Console(Save);
    EXPECT_EQ(console, "");
    EXPECT_EQ(host::OutstandingBlocks(), blocks) << "the save kept memory";
    file_ = ReadAll("Mand.iff");
    ASSERT_TRUE(ParseIlbm(file_, m));
  }

  // Every pen of the file is the pen the window shows, and every colour of the
  // colour table is the screen's colour word widened.
  void ExpectWindowContents(const Ilbm &m) {
    ASSERT_EQ(m.width, WWidth);
    ASSERT_EQ(m.height, WHeight);
    ASSERT_EQ(m.depth, WDepth);
    for (int y = 0; y < WHeight; y++)
      for (int x = 0; x < WWidth; x++)
        ASSERT_EQ(PenAt(m, x, y), ShownPen(x, y)) << "pixel " << x << ", " << y;
    const uint16_t *words = WBScreen->ViewPort.ColorMap->ColorTable;
    for (int n = 0; n < 1 << m.depth; n++) {
      uint32_t rgb = uint32_t(m.cmap[3 * n]) << 16 | m.cmap[3 * n + 1] << 8 | m.cmap[3 * n + 2];
      ASSERT_EQ(rgb, Widen12(words[n])) << "colour " << n;
    }
  }

  void ExpectDecodersShowWindow(const char *const *decoders, int count) {
    Rgb shown = ShownImage();
    for (int i = 0; i < count; i++) {
      SCOPED_TRACE(decoders[i]);
      if (!HaveTool(DecoderTool(decoders[i], true))) {
        ADD_FAILURE() << "decoder " << DecoderTool(decoders[i], true) << " missing (scripts/setup.sh installs it)";
        continue;
      }
      Rgb decoded;
      std::string error;
      ASSERT_TRUE(Decode(decoders[i], "Mand.iff", WWidth, WHeight, decoded, error)) << error;
      EXPECT_EQ(Difference(decoded, shown), "");
    }
  }

  Bytes file_;
};

TEST_F(FilesIff, FivePlanesOf320By256) {
  ASSERT_TRUE(Start("640x480x5", 320, 256));
  SetWidenablePens();
  DrawPens([](int x, int y) { return PatternPen(x, y, 32); });
  Ilbm m;
  SaveAndParse(m);
  const Bytes &f = file_;
  EXPECT_EQ(m.headerLength, 164u);
  EXPECT_EQ(Be32(f, 44), 96u);
  EXPECT_EQ(m.bytesPerRow, 40u);
  // BMHD: position 0, 0; no mask; ByteRun1; transparent 0; pixel ratio 10:10; page size.
  const Bytes bmhd(f.begin() + 20, f.begin() + 40);
  EXPECT_EQ(bmhd, (Bytes{0x01, 0x40, 0x01, 0x00, 0, 0, 0, 0, 5, 0, 1, 0, 0, 0, 10, 10,
                         0x01, 0x40, 0x01, 0x00}));
  EXPECT_EQ(m.camg, WBScreen->ViewPort.Modes);
  ExpectWindowContents(m);
  const char *decoders[] = {"netpbm", "ffmpeg"};
  ExpectDecodersShowWindow(decoders, 2);
}

TEST_F(FilesIff, WidthOfNoWholeWordKeepsThePadBitsClear) {
  ASSERT_TRUE(Start("800x600x8", 345, 200));
  SetWidenablePens();
  // Pen 255 sets every plane bit, up to the last pixel of every row, pixel 344:
  // bit 7 of byte 43, the last of the row; the 7 bits after it stay 0.
  DrawPens([](int x, int y) { return x >= 330 ? 255 : PatternPen(x, y, 256); });
  Ilbm m;
  SaveAndParse(m);
  EXPECT_EQ(m.headerLength, 836u);
  EXPECT_EQ(m.bytesPerRow, 44u);
  for (int y = 0; y < m.height; y++)
    for (int p = 0; p < m.depth; p++) {
      ASSERT_EQ(m.planeRows[y][p][43], 0x80) << "row " << y << " plane " << p;
      ASSERT_EQ(m.planeRows[y][p][42], 0xFF) << "row " << y << " plane " << p;
    }
  ExpectWindowContents(m);
  const char *decoders[] = {"netpbm", "ffmpeg"};
  ExpectDecodersShowWindow(decoders, 2);
}

TEST_F(FilesIff, OddBodyIsPaddedAndCounted) {
  ASSERT_TRUE(Start("640x480x5", 320, 256));
  // Row 0 of plane 0 starts 80 40: a literal pair then a repeat, 5 bytes; every
  // other plane row is a single repeat of 2 bytes: 2563 bytes in all.
  DrawPens([](int x, int y) { return y == 0 && (x == 0 || x == 9) ? 1 : 0; });
  Ilbm m;
  SaveAndParse(m);
  ASSERT_EQ(m.bodySize, 2563u);
  EXPECT_EQ(m.packedLength[0][0], 5u);
  EXPECT_EQ(file_.size(), 164u + 2563 + 1);
  EXPECT_EQ(file_.back(), 0);
  EXPECT_EQ(Be32(file_, 4), 164u + 2564 - 8);
  ExpectWindowContents(m);
}

TEST_F(FilesIff, UniformImagePacksEveryPlaneRowToTwoBytes) {
  ASSERT_TRUE(Start("640x480x5", 320, 256));
  DrawPens([](int, int) { return 0x15; });  // planes 0, 2, 4 set
  Ilbm m;
  SaveAndParse(m);
  EXPECT_EQ(m.bodySize, 256u * 5 * 2);
  for (int y = 0; y < m.height; y++)
    for (int p = 0; p < 5; p++) {
      const Bytes packed(m.body.begin() + (y * 5 + p) * 2, m.body.begin() + (y * 5 + p) * 2 + 2);
      EXPECT_EQ(packed, (Bytes{0xD9, uint8_t(0x15 >> p & 1 ? 0xFF : 0x00)})) << y << "/" << p;
    }
}

TEST_F(FilesIff, ColourTableWidensTheTwelveBitWords) {
  ASSERT_TRUE(Start("640x480x5", 320, 256));
  // Both give the word 0x0F80: the file holds the word, not the finer colour.
  SetRGB32(&WBScreen->ViewPort, 1, 0xFF * BFactor, 0x88 * BFactor, 0x00 * BFactor);
  SetRGB32(&WBScreen->ViewPort, 2, 0xF7 * BFactor, 0x8C * BFactor, 0x03 * BFactor);
  Ilbm m;
  SaveAndParse(m);
  EXPECT_EQ(Bytes(m.cmap.begin() + 3, m.cmap.begin() + 9), (Bytes{0xFF, 0x88, 0x00, 0xFF, 0x88, 0x00}));
}

TEST_F(FilesIff, AreaWiderThan1600Pixels) {
  ASSERT_TRUE(Start("1800x300x8", 1700, 90));
  SetWidenablePens();
  DrawPens([](int x, int y) { return PatternPen(x, y, 256); });
  Ilbm m;
  SaveAndParse(m);
  EXPECT_EQ(m.bytesPerRow, 214u);
  ExpectWindowContents(m);
}

TEST_F(FilesIff, NoisyImageLongerPackedThanUnpackedFitsTheBuffer) {
  // Plane bytes alternate 00 FF: no two neighbours equal, so every plane row
  // packs to literal runs one byte longer than the row.
  ASSERT_TRUE(Start("640x480x8", 320, 120));
  DrawPens([](int x, int y) { return (x / 8 + y) & 1 ? 0xFF : 0x00; });
  Ilbm m;
  SaveAndParse(m);
  EXPECT_EQ(m.bodySize, 41u * 120 * 8);
  ExpectWindowContents(m);
}

TEST_F(FilesIff, SavingWindowAndProgressText) {
  ASSERT_TRUE(Start("640x480x8"));
  ChangeNW();
  EXPECT_EQ(nw.LeftEdge, IntWindow->LeftEdge + 40);
  EXPECT_EQ(nw.TopEdge, IntWindow->TopEdge + 40);
  EXPECT_EQ(nw.Width, 180);
  EXPECT_EQ(nw.Height, 40);
  EXPECT_STREQ(nw.Title, "           Saving");
  EXPECT_EQ(nw.IDCMPFlags, 0x108u);
  EXPECT_EQ(nw.Flags, 0x1000u);
  Window *w = OpenSaving();
  ASSERT_NE(w, nullptr);
  DisLine(w->RPort, "Prepping Line ", WHeight - 1234);
  DisLine(w->RPort, "Saving Line ", WHeight - 12);
  EXPECT_STREQ(MyStringBuf, "Saving Line 12");
  // The longer earlier text is erased: nothing of it is left right of the new one.
  int inked = 0, leftover = 0;
  for (int y = 15; y <= 35; y++)
    for (int x = 15; x <= 170; x++) {
      int pen = host::WindowPen(w, x, y);
      if (pen != 0) (x < 20 + 14 * 8 ? inked : leftover)++;
    }
  EXPECT_GT(inked, 0);
  EXPECT_EQ(leftover, 0);
  CloseWindow(w);
}

TEST_F(FilesIff, TrueColourScreenIsRefused) {
  ASSERT_TRUE(Start("640x480x24"));
  long blocks = host::OutstandingBlocks();
  EXPECT_EQ(Console(Save), "Save Image (iff) needs a screen of at most 256 colours!\n");
  EXPECT_FALSE(std::filesystem::exists("Mand.iff"));
  EXPECT_EQ(host::OutstandingBlocks(), blocks);
}

// Every allocation of the save fails in turn: each gives its message, writes no
// file and keeps nothing.
TEST_F(FilesIff, EachFailedAllocationEndsTheSaveCleanly) {
  ASSERT_TRUE(Start("640x480x5", 320, 256));
  const long before = host::AllocationCount();
  Console(Save);
  const long taken = host::AllocationCount() - before;
  ASSERT_GE(taken, 5);
  std::filesystem::remove("Mand.iff");
  const char *messages[] = {"Couldn't allocate memory for the header\n",
                            "Couldn't allocate the 1st BitMap!\n",
                            "Couldn't allocate the 2nd BitMap!\n",
                            "Couldn't allocate memory for the image!\n",
                            "Couldn't allocate memory for the image!\n"};
  for (long k = 1; k <= taken; k++) {
    SCOPED_TRACE("allocation " + std::to_string(k));
    ASSERT_TRUE(Start("640x480x5", 320, 256, before + k));
    ASSERT_EQ(host::AllocationCount(), before);
    long blocks = host::OutstandingBlocks();
    std::string console = Console(Save);
    if (k <= 5)
      EXPECT_EQ(console, messages[k - 1]);
    else
      EXPECT_EQ(console, "Couldn't open the Saving window!\n");
    EXPECT_FALSE(std::filesystem::exists("Mand.iff"));
    EXPECT_EQ(host::OutstandingBlocks(), blocks);
  }
}

}  // namespace
