// The keyboard as the layer knows it: raw key codes of characters, and what
// Shift makes of a key's plain character, none of them a key that is no shortcut.
#include <gtest/gtest.h>

#include <set>

#include "intuition.h"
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
    for (uint16_t raw :
         {RAWKEY_ESCAPE, RAWKEY_F2, RAWKEY_UP, RAWKEY_DOWN, RAWKEY_RIGHT, RAWKEY_LEFT, RAWKEY_HOME,
          RAWKEY_WHEEL_AWAY, RAWKEY_WHEEL_TOWARDS, RAWKEY_MOUSE_BACK, RAWKEY_MOUSE_FORWARD})
      EXPECT_NE(code, raw) << c;
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 48u);  // 95 characters on 47 keys with two and the space bar
  uint8_t code = 0;
  EXPECT_FALSE(host::RawKeyOf('\t', code));
  EXPECT_FALSE(host::RawKeyOf('\0', code));
  EXPECT_FALSE(host::RawKeyOf(static_cast<char>(0xE9), code));
}

}  // namespace
