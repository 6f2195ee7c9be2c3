// Export PNG (the F2 key): the drawing area as a PNG file with its view in the
// text chunks that orvi render reads (files/view_text.h), so that the picture
// can be drawn again at any size. It is saved under the first free name of
// Mand-0001.png ... Mand-9999.png and never takes the place of a file; on
// palette screens each pen's colour is the screen's 12-bit word, as in the BMP
// and IFF files. A failure is reported on the console and leaves nothing.
#pragma once

void ExportPng();
