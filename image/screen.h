// The screen the images are drawn for: the default public screen of the machine
// the caller runs, its libraries, the program's colour tables for it, and the
// rows of colours as that screen holds them.
#pragma once
#include <cstdint>
#include <string>

// Takes the screen, once, with the colour tables of palette steps Palette
// commands; false with the reason (no screen, or not of depth).
bool UseScreen(int depth, int palette, std::string &error);
// The colours of count pixels as the screen holds them: 0x00RRGGBB words in
// place (on 15- and 16-bit screens, fewer levels of each component).
void HeldColours(uint32_t *words, int count);
// Gives back the colour tables and libraries; the screen stays the machine's.
void LeaveScreen();
