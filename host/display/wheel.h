// The mouse wheel over the drawing area. Not for the program: its include
// folder is the display layer's.
#pragma once

namespace host {

// A step of the wheel at screen position x, y: towards the user (steps > 0) the
// program's own Zoom with a box half the drawing area's width centred on the
// pointer, away from the user (steps < 0) Reduce. Anywhere but over the drawing
// area, and while the last step still plays, it does nothing.
void WheelStep(int x, int y, int steps);
// The layer is playing a step's pointer and buttons.
bool WheelPlaying();

}  // namespace host
