// probe: the stand-in for the hardware registers that the program reads directly.
// Who calls: the input probe between image lines (buttons, keyboard) and the clock
// measurement at start-up (time base). Reading a register is a poll: the layer runs
// its input handler here, at most about every millisecond.
#pragma once
#include <cstdint>

// The addresses of the original machine, kept so that the program's register
// pointers read as they always did.
constexpr uint32_t CIAA_PRA = 0xBFE001;   // bit 6: 0 while the left button is held
constexpr uint32_t CIAA_DDRA = 0xBFE201;  // data direction of port A
constexpr uint32_t CIAA_SDR = 0xBFEC01;   // the keyboard's last byte; write 0 to clear
constexpr uint32_t CUSTOM_POTGOR = 0xDFF016;  // bit 10: 0 while the right button is held,
                                              // bit 8 while the middle one is

// A hardware register: an address that only these calls read and write.
struct HwReg8 { uint32_t Address; };
struct HwReg16 { uint32_t Address; };

uint8_t ReadReg8(HwReg8 reg);
void WriteReg8(HwReg8 reg, uint8_t value);
uint16_t ReadReg16(HwReg16 reg);

// The keyboard byte of a raw key code as the serial register shows it: the code
// (bit 7 set on release) rotated left by one and inverted. 0x67 (Right-Amiga down)
// reads as 0x31.
constexpr uint8_t KeyboardByte(uint8_t rawKey) {
  return static_cast<uint8_t>(~((rawKey << 1) | (rawKey >> 7)));
}

// The processor's time base, upper and lower 32 bits read separately, as the
// original read its two time-base registers. TimeBaseFrequency is what the layer
// knows of its rate (0 where it cannot tell).
uint32_t ReadTimeBaseUpper();
uint32_t ReadTimeBaseLower();
