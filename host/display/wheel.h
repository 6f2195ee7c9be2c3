// The mouse wheel over the drawing area, the same for every backend: each notch
// an IDCMP_RAWKEY message (RAWKEY_WHEEL_AWAY or _TOWARDS) to the window under
// the pointer that carries the menus, where the program zooms about the
// pointer. Not for the program: its include folder is the display layer's.
#pragma once

#include "internal.h"

namespace host {

// The event's notches (towards the user positive) at its screen position: one
// message each, the direction turned round with --wheel-reversed. Anywhere but
// over that window's drawing area, nothing.
void WheelStep(const InputEvent &event);

}  // namespace host
