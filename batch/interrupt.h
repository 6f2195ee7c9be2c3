// Ctrl-C, SIGTERM or SIGHUP during a render: the image in progress stops at its
// next row, and nothing half-written is left.
#pragma once

// From now on SIGINT, SIGTERM and SIGHUP only set a flag.
void CatchInterrupts();
bool Interrupted();
