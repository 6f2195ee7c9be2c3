// The views the window showed, for Back and Forward (Alt+Left and Alt+Right, or
// the mouse's back and forward buttons), beside Restore's one saved view.
//
// The main loop notes the view of every image it begins; the same view twice in
// a row is one entry. A view noted after one has gone Back drops the entries
// ahead of it, as a browser does. A run of steps that belong together (the
// wheel's notches, a drag, a continuous zoom) is one entry: each step calls
// JoinHistory before its image, and the run's last view stands for it.
#pragma once
#include "navigation/views.h"

// Entries kept; the oldest is dropped past that.
constexpr int HistSize = 256;
extern ViewRecord HistTab[HistSize];
extern int HistLen;  // entries in HistTab
extern int HistPos;  // the entry of the view shown, when HistLen > 0

// The view of the image about to begin.
void NoteShownView();
// The next view noted takes the place of the current entry when that one, too,
// was noted after JoinHistory.
void JoinHistory();
// The run of joined views is over: the next one starts an entry of its own.
void EndHistoryRun();
// The view before (after) the current entry, and a new image; at the end of
// the history the status line says so and nothing changes (MenVal 0).
void Back();
void Forward();
