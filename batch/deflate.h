// The pixel data of a PNG (rows filtered with Up, in one zlib stream), packed by
// several threads at once: each packs a band of rows on its own, and the bands
// join into one stream, as large renders would otherwise wait on one core.
#pragma once
#include <cstdint>
#include <vector>

#include "batch/image.h"

// The zlib stream of the filtered rows; empty when zlib failed.
std::vector<uint8_t> PackRows(const RgbRows &rows);
