// A mouse button held over the drawing area: the middle button dragged pans
// (the image follows the pointer), the middle button held still, or the left
// button held with Shift (Ctrl: outwards), zooms continuously towards the
// pointer, a new image each step, as fast as the images complete.
//
// Each step waits for the image before it to be complete; the release ends the
// hold (a drag's last position abandons an image of an earlier one). A hold is
// one entry of the history and leaves Restore's saved view alone.
#pragma once
#include <cstdint>

#include "navigation/views.h"

enum : int16_t { HoldNone, HoldWaiting, HoldPan, HoldZoomIn, HoldZoomOut };
// A middle button held this long without moving zooms.
constexpr double HoldStill = 0.3;
// Pixels the pointer must move from the press for a drag.
constexpr int32_t HoldSlack = 3;
// Doublings of the magnification a second of continuous zoom.
constexpr double HoldRate = 2.0;
// The longest and shortest step, in seconds: an image that took long is not
// followed by a jump, and one that took no time still moves the view.
constexpr double HoldStepMax = 0.2, HoldStepMin = 0.02;

extern int16_t HoldMode;
extern uint16_t HoldButton;       // the release code of the button that holds
extern int16_t HoldX, HoldY;      // the pointer at the press (window coordinates)
extern int16_t HoldShownX, HoldShownY;  // the pointer of the drag's last view
extern ViewRecord HoldView;       // the view at the press
extern double HoldSince;          // system seconds at the press
extern double HoldLast;           // system seconds of the last zoom step

// A button went down (its press code) with the pointer at x, y (window
// coordinates): the mode it starts (HoldWaiting for the middle button).
void HoldStart(int16_t mode, uint16_t button, int16_t x, int16_t y);
// The button came up: a drag takes its last position (MenVal CodeRedraw when
// that is not the view shown), and the hold ends.
void HoldEnd();
// Whether the next step is due at once rather than after the next tick.
bool HoldBusy();
// With the image complete: the hold's next view (MenVal CodeRedraw), or none.
void HoldStep();
