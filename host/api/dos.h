// dos: files in the current directory and the tick delay.
// Who calls: the image and parameter writers (Open, Write, Close), the parameter
// loader (Open, Read, Close), every wait of the program (Delay).
#pragma once
#include <cstdint>

constexpr int32_t MODE_OLDFILE = 1005;  // an existing file, for reading
constexpr int32_t MODE_NEWFILE = 1006;  // a new file, replacing one of that name
constexpr int32_t MODE_NEWONLY = 1007;  // a new file under a name nothing has

using BPTR = intptr_t;  // a file handle; 0 is none

// MODE_NEWFILE writes into a fresh file beside the target; Close puts it in the
// target's place only when every Write succeeded, so a failed save never leaves a
// half-written file where a good one was (a symbolic link is replaced, not
// followed). MODE_NEWONLY writes the same way but never takes the place of
// anything: Open fails (EEXIST) when the name is there, and so does Close when
// something took it meanwhile. Returns 0 on failure, with the reason in IoErr().
BPTR Open(const char *name, int32_t accessMode);
// Bytes moved, or -1 on an error (reason in IoErr()).
int32_t Read(BPTR file, void *buffer, int32_t length);
int32_t Write(BPTR file, const void *buffer, int32_t length);
// False when the file could not be completed (an earlier write failed, or the
// final flush or rename did); a new file is then discarded and the old one kept.
bool Close(BPTR file);
// Closes a new file without putting it in place: the file there before stays as
// it was, and nothing of the new one is left.
void Discard(BPTR file);

constexpr int32_t OFFSET_BEGINNING = -1;
// Moves the file's position to position bytes from its beginning (the only mode
// here); the position before, or -1 (reason in IoErr()). A new file grows with
// zero bytes where a write lands past its end.
int64_t Seek(BPTR file, int64_t position, int32_t mode);
// The reason of the last failed dos call (an errno value; 0 for none).
int32_t IoErr();
// The reason as text, for console messages.
const char *IoErrText(int32_t code);

// Sleeps for the given ticks of 1/50 s. While it waits the layer handles input and
// presents the screen; with --clock fast it returns at once and the system time
// jumps by the ticks.
void Delay(int32_t ticks);
