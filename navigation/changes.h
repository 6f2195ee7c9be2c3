// The Changes menu: Zoom, Restore, Power Down, Power Up, Magnify, Reduce, Palette.
#pragma once

void Zoom();
void Restore();
void Magnify();
void Reduce();
// Keeps the current view as the one Restore returns to; every view change but
// Restore calls it first.
void SaveView();
// A view the program can draw and leave again: a finite centre, and a Factor that
// is not zero and whose DX and escape bound (2 Factor)^2 are finite.
bool UsableView(double xCenter, double yCenter, double factor);
// Makes the scaled view current (after SaveView) and asks for a new image; a view
// that is not usable is refused with a message, and the image in progress goes on.
void TakeScaledView(double xCenter, double yCenter, double factor);
