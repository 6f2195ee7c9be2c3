// Supersampled pixels are the mean of their block's light: a black and white
// block is half the light (not half the code), a block of one colour keeps it.
#include <gtest/gtest.h>

#include "image/light.h"

namespace {

TEST(ImageLight, PixelsAreTheMeanOfTheirBlocksLight) {
  // Two blocks of 2 x 2: black and white, then one grey throughout.
  const uint8_t top[] = {0, 0, 0, 255, 255, 255, 77, 77, 77, 77, 77, 77};
  const uint8_t bottom[] = {255, 255, 255, 0, 0, 0, 77, 77, 77, 77, 77, 77};
  LightMeans means = MakeMeans(2, 2);
  ClearMeans(means);
  AddLight(means, top);
  AddLight(means, bottom);
  const uint8_t *row = MeanRow(means);
  EXPECT_EQ(row[0], 188);
  EXPECT_EQ(row[3], 77);
  // Every code of a flat block comes back as itself, for blocks of 2 to 4.
  for (int n = 2; n <= 4; n++) {
    for (int code = 0; code < 256; code++) {
      std::vector<uint8_t> rgb(3 * n, static_cast<uint8_t>(code));
      LightMeans m = MakeMeans(1, n);
      ClearMeans(m);
      for (int r = 0; r < n; r++) AddLight(m, rgb.data());
      ASSERT_EQ(MeanRow(m)[0], code) << n << " " << code;
    }
  }
}

}  // namespace
