// The progress bar of long renders, on stderr.
#pragma once
#include <string>

// Rows done of rows; redrawn a few times a second once the image has taken a
// while.
void ShowProgress(const std::string &label, int done, int rows);
// Ends the bar's line, if a bar was drawn.
void FinishProgress();
