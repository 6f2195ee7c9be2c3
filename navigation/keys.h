// The commands of the keys and mouse buttons beside the menus:
//
//   Home                         Home: the start view
//   Alt+Left, the back button    Back: the view shown before (navigation/history.h)
//   Alt+Right, the forward button  Forward
//   the arrow keys               Pan: a tenth of the area towards that side
//   the wheel away / towards     zoom in / out by 2^(1/4) about the pointer
//   the middle button            dragged: Pan with the pointer; held still: zoom
//   Shift / Ctrl + left button   continuous zoom in / out (navigation/hold.h)
//   F2                           Export PNG (files/export_png.h)
//
// Escape leaves the zoom box (navigation/zoombox.cpp) and does nothing else.
#pragma once

// The message in MenVal, IntClass and IMQual, when it is one of these: carries
// out its command and leaves MenVal CodeRedraw (a new image) or 0. False, with
// nothing touched, for any other message.
bool NavigationMessage();
