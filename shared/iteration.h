// The iteration: the maximum count, the power, the escape bound of the image
// being drawn and the row it has reached. Each has one writer here (start.h sets
// them all as the program starts); the commands and the parameter file change
// them through these calls. Part of the floor: includes nothing of the program.
//
// Names:
//   MaxCnt        the maximum count: 1 ... MaxCnt - 1 escape, 65535 never does
//   Power         the integer part of the power (z -> z^Power + c)
//   PowerF        its fractional part; the polar kernel draws a power with one
//   PowerN        Power + PowerF as the image began
//   DeltaP        the step Fractional Power moves PowerF by
//   Limit         the escape bound of the image: EscapeBound(Factor) (shared/view.h)
//   ytemp         the row of the image being computed
//   Pi, TwoPi,    the constants of the polar kernel, and two
//   PiD2, Two
#pragma once
#include <cstdint>
#include <numbers>

extern int32_t MaxCnt;
extern int16_t Power;
extern double PowerF;
extern double PowerN;
extern double DeltaP;
extern double Limit;
extern int32_t ytemp;

// The largest MaxCnt: escape counts stay at or below 65534, since 65535 is the
// never-escaped index and the true-colour table has 65536 entries.
constexpr int32_t MaxCntBound = 65535;
// The smallest MaxCnt the count commands and a loaded file keep.
constexpr int32_t MaxCntMin = 8;
// The escape index of a point that never escaped.
constexpr uint16_t NeverEscaped = 0xFFFF;
static_assert(MaxCntBound == NeverEscaped);
// The bounds of Power that the power commands keep and a loaded file is held to.
// Power Down stops at PowerLowWhole when there is no fraction and at PowerLow when
// there is one; a power stepped past PowerHigh wraps to PowerWrap, a single digit.
constexpr int16_t PowerLow = 1, PowerLowWhole = 2, PowerHigh = 99, PowerWrap = 9;

constexpr double Pi = std::numbers::pi;  // the same bits as 4 atan(1)
constexpr double TwoPi = Pi * 2;
constexpr double PiD2 = Pi / 2;
constexpr double Two = 2.0;

// MaxCnt, held to MaxCntMin ... MaxCntBound.
void SetCount(int64_t count);
void SetPower(int16_t power);
void SetFraction(double fraction);
void SetFractionStep(double step);
// What an image computes with, from the view and the power as it begins: the
// escape bound and PowerN.
void BeginImage();
// The same for an image seen at magnification factor rather than Factor (a
// supersampled image, whose bound is that of the image it makes).
void BeginImageSeenAt(double factor);
void SetRow(int32_t row);
