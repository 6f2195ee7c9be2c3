// The keys and buttons of the drawing window beside its menus, as raw key codes
// of IDCMP_RAWKEY (presses only) and codes of IDCMP_MOUSEBUTTONS, and the
// qualifiers that go with them. Their commands are in navigation/keys.cpp.
#pragma once
#include <cstdint>

// TODO(explore): the message class, the middle button's codes and the qualifiers
// move to host/intuition.h once the host's layout settles.
constexpr uint32_t IDCMP_RAWKEY = 0x400;
constexpr uint16_t MIDDLEDOWN = 0x6A;
constexpr uint16_t MIDDLEUP = 0xEA;
constexpr uint16_t IEQUALIFIER_LSHIFT = 0x1, IEQUALIFIER_RSHIFT = 0x2;
constexpr uint16_t IEQUALIFIER_CONTROL = 0x8;
constexpr uint16_t IEQUALIFIER_LALT = 0x10, IEQUALIFIER_RALT = 0x20;

constexpr uint16_t RawEscape = 0x45;
constexpr uint16_t RawF2 = 0x51;
constexpr uint16_t RawUp = 0x4C, RawDown = 0x4D, RawRight = 0x4E, RawLeft = 0x4F;
constexpr uint16_t RawHome = 0x70;
// The wheel's notches away from the user and towards the user.
constexpr uint16_t RawWheelAway = 0x7A, RawWheelTowards = 0x7B;
// The mouse's back and forward buttons.
constexpr uint16_t RawMouseBack = 0x7C, RawMouseForward = 0x7D;
