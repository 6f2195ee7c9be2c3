// Ctrl-C or SIGTERM during a render: the run in progress is stopped, the work
// folder and partial files are removed, and nothing half-written is left.
#pragma once

// From now on SIGINT and SIGTERM only set a flag.
void CatchInterrupts();
// What a child process takes: the signals' default actions.
void DefaultInterrupts();
bool Interrupted();
