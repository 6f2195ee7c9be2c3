// The headless machine the images are drawn on: a screen of the view's depth,
// the libraries, the program's colour tables for it, and the rows of colours as
// that screen holds them.
#pragma once
#include <cstdint>
#include <string>

// Makes a screen of depth the images' (starting the machine, or starting it
// again for another depth) with the colour tables of palette steps Palette
// commands; false with the reason.
bool UseScreen(int depth, int palette, std::string &error);
// The colours of count pixels as the screen holds them: 0x00RRGGBB words in
// place (on 15- and 16-bit screens, fewer levels of each component).
void HeldColours(uint32_t *words, int count);
// Stops the machine, if it runs; false with the reason when the program left
// memory unreleased.
bool StopScreen(std::string &error);
