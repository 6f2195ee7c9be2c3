// The progress bar of long renders, on stderr.
#pragma once

// done of total (what: "rows" of an image, "frames" of a zoom); redrawn a few
// times a second once the work has taken a while.
void ShowProgress(int done, int total, const char *what);
// Ends the bar's line, if a bar was drawn.
void FinishProgress();
