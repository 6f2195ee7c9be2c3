// The Changes menu: Zoom, Restore, Power Down, Power Up, Magnify, Reduce, Palette.
#pragma once

void Zoom();
void Restore();
void Magnify();
void Reduce();
// Keeps the current view as the one Restore returns to; every view change but
// Restore calls it first.
void SaveView();
