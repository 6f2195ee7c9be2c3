// cybergraphics: true-colour screen modes and pixel arrays.
// Who calls: display setup (mode attributes), the render driver (whole images),
// the zoom box (RGB pixel complement), the BMP writer (row reads).
#pragma once
#include <cstdint>

#include "graphics.h"

constexpr uint32_t CYBRIDATTR_PIXFMT = 0x80000001;
constexpr uint32_t CYBRIDATTR_WIDTH = 0x80000002;
constexpr uint32_t CYBRIDATTR_HEIGHT = 0x80000003;
constexpr uint32_t CYBRIDATTR_DEPTH = 0x80000004;
constexpr uint32_t CYBRIDATTR_BPPIX = 0x80000005;

constexpr uint8_t RECTFMT_RGB = 0;   // three bytes red, green, blue
constexpr uint8_t RECTFMT_ARGB = 2;  // one 32-bit word 0x00RRGGBB per pixel (bytes A R G B)

bool IsCyberModeID(uint32_t displayID);
uint32_t GetCyberIDAttr(uint32_t attribute, uint32_t displayID);

// A rectangle of pixels from or to a buffer; the result is the pixel count.
uint32_t WritePixelArray(const void *srcRect, uint16_t srcX, uint16_t srcY, uint16_t srcMod,
                         RastPort *rp, uint16_t destX, uint16_t destY, uint16_t sizeX,
                         uint16_t sizeY, uint8_t srcFormat);
uint32_t ReadPixelArray(void *destRect, uint16_t destX, uint16_t destY, uint16_t destMod,
                        RastPort *rp, uint16_t srcX, uint16_t srcY, uint16_t sizeX,
                        uint16_t sizeY, uint8_t destFormat);
// 0x00RRGGBB as the screen holds it.
uint32_t ReadRGBPixel(RastPort *rp, uint16_t x, uint16_t y);
int32_t WriteRGBPixel(RastPort *rp, uint16_t x, uint16_t y, uint32_t argb);
