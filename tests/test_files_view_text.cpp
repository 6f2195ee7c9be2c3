// The view a PNG keeps in its text chunks: written and read back to the last
// bit, the power's fraction only when there is one, and chunks out of range or
// missing refused with the value named.
#include <gtest/gtest.h>

#include <cmath>

#include "files/view_text.h"

namespace {

PictureView Awkward() {
  PictureView v;
  v.xCenter = 0.1 + 1e-9;  // no short decimal gives these back
  v.yCenter = -1234.56789012345678;
  v.factor = 3.3e13;
  v.centreX = 494;
  v.centreY = 364;
  v.count = 4096;
  v.power = 5;
  v.powerF = 0.30000000000000004;  // three steps of a tenth, as the explorer reaches it
  v.palette = 4;
  v.depth = 16;
  v.supersample = 3;
  v.smooth = true;
  return v;
}

TEST(FilesViewText, AViewReadsBackToTheLastBit) {
  const PngText text = ViewChunks(Awkward());
  PictureView back;
  std::string why;
  ASSERT_TRUE(ReadViewChunks(text, 989, 729, back, why)) << why;
  const PictureView want = Awkward();
  EXPECT_EQ(back.xCenter, want.xCenter);
  EXPECT_EQ(back.yCenter, want.yCenter);
  EXPECT_EQ(back.factor, want.factor);
  EXPECT_EQ(back.powerF, want.powerF);
  EXPECT_EQ(back.count, want.count);
  EXPECT_EQ(back.power, want.power);
  EXPECT_EQ(back.palette, want.palette);
  EXPECT_EQ(back.depth, want.depth);
  EXPECT_EQ(back.supersample, want.supersample);
  EXPECT_EQ(back.smooth, true);
  // The centre pixel is the PNG's own.
  EXPECT_EQ(back.centreX, 494);
  EXPECT_EQ(back.centreY, 364);
  EXPECT_EQ(text.at("Orvi centre"),
            ViewChunks(back).at("Orvi centre"));
}

TEST(FilesViewText, AWholePowerHasNoFractionChunk) {
  PictureView v = Awkward();
  v.powerF = 0;
  const PngText text = ViewChunks(v);
  EXPECT_EQ(text.count("Orvi power fraction"), 0u);
  EXPECT_EQ(text.at("Orvi power"), "5");
  EXPECT_EQ(ViewChunks(Awkward()).at("Orvi power fraction"), "0.30000000000000004");
}

TEST(FilesViewText, ValuesOutOfRangeAreNamed) {
  struct Case {
    const char *key, *value, *says;
  } cases[] = {
      {"Orvi screen depth", "3", "its screen depth 3"},
      {"Orvi screen depth", "12", "its screen depth 12"},
      {"Orvi count", "7", "its count 7"},
      {"Orvi power", "0", "its power 0"},
      {"Orvi power", "65538", "its power 0"},
      {"Orvi power fraction", "1", "its power fraction 1"},
      {"Orvi palette", "6", "its palette 6"},
      {"Orvi supersample", "0", "its supersampling 0"},
      {"Orvi magnification", "0", "its origin and magnification"},
      {"Orvi magnification", "1e308", "its origin and magnification"},
      {"Orvi count", "many", "no view of orvi's"},
      {"Orvi origin", "1", "no view of orvi's"},
      {"Orvi power fraction", "0.5 0.5", "no view of orvi's"},
      {"Orvi colouring", "wavy", "its colouring \"wavy\" unknown"},
  };
  for (const Case &c : cases) {
    PngText text = ViewChunks(Awkward());
    text[c.key] = c.value;
    PictureView back;
    std::string why;
    EXPECT_FALSE(ReadViewChunks(text, 10, 10, back, why)) << c.key << " " << c.value;
    EXPECT_NE(why.find(c.says), std::string::npos) << c.key << " " << c.value << ": " << why;
  }
  PngText none = ViewChunks(Awkward());
  none.erase("Orvi count");
  PictureView back;
  std::string why;
  EXPECT_FALSE(ReadViewChunks(none, 10, 10, back, why));
  EXPECT_NE(why.find("holds no view of orvi's"), std::string::npos) << why;
}

}  // namespace
