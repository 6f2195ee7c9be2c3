// The keyboard as the layer knows it: raw key codes of characters, and what
// Shift makes of a key's plain character.
#include <gtest/gtest.h>

#include <set>

#include "script.h"

namespace {

TEST(MachineKeys, ACharacterAndItsShiftedFormShareOneKey) {
  const std::pair<char, char> pairs[] = {{'a', 'A'}, {'m', 'M'}, {'1', '!'}, {'=', '+'},
                                         {',', '<'}, {'.', '>'}, {'/', '?'}, {'`', '~'}};
  for (auto [plain, shifted] : pairs) {
    uint8_t a = 0xFF, b = 0xFE;
    ASSERT_TRUE(host::RawKeyOf(plain, a)) << plain;
    ASSERT_TRUE(host::RawKeyOf(shifted, b)) << shifted;
    EXPECT_EQ(a, b) << plain << " " << shifted;
    EXPECT_EQ(host::ShiftedOf(plain), shifted) << plain;
  }
  EXPECT_EQ(host::ShiftedOf('+'), '+') << "no key has + as its plain character";
  EXPECT_EQ(host::ShiftedOf('\0'), '\0');
}

TEST(MachineKeys, EveryPrintableCharacterHasItsOwnKeyNeverRightAmiga) {
  std::set<uint8_t> codes;
  for (char c = ' '; c <= '~'; ++c) {
    uint8_t code = 0;
    ASSERT_TRUE(host::RawKeyOf(c, code)) << c;
    EXPECT_NE(code, host::kRightAmigaKey) << c;
    EXPECT_EQ(code & host::kKeyReleased, 0) << c;
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 48u);  // 95 characters on 47 keys with two and the space bar
  uint8_t code = 0;
  EXPECT_FALSE(host::RawKeyOf('\t', code));
  EXPECT_FALSE(host::RawKeyOf('\0', code));
  EXPECT_FALSE(host::RawKeyOf(static_cast<char>(0xE9), code));
}

}  // namespace
