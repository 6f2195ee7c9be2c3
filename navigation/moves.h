// The view moves of the keys and the wheel beside the menus: Home (the Home
// key), Pan (the arrow keys) and the wheel's zoom about the pointer. Each asks
// for a new image (MenVal CodeRedraw) and leaves Restore's saved view alone.
#pragma once
#include <cstdint>

// A notch of the wheel scales the view by 2^(1/4): four notches are Magnify.
constexpr double WheelNotches = 4;

// The start view: the origin at the centre pixel, MltPlr pixels a unit.
void Home();
// The view moved so that the image moves by dx, dy pixels (right and down).
void PanBy(int32_t dx, int32_t dy);
// An arrow key: a tenth of the area's width or height towards that side
// (across -1 left, 1 right; down -1 up, 1 down): the image moves the other way.
void PanStep(int across, int down);
// Scales the view by k about column col, line line of the area, whose point
// stays where it is.
void ZoomAbout(double col, double line, double k);
// Notches of the wheel (positive: magnify) about the pointer where it was when
// they turned (window coordinates); a run of them is one entry of the history.
void WheelZoom(int notches, int16_t x, int16_t y);
// The column and line of the drawing area at window position x, y, held inside
// the area.
void AreaPixel(int16_t x, int16_t y, int32_t &col, int32_t &line);
