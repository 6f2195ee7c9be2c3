// The Changes menu: Zoom, Restore, Power Down, Power Up, Magnify, Reduce, Palette.
#pragma once

void Zoom();
void Restore();
void Magnify();
void Reduce();
