// The persistent worker threads that share an image line with the main thread.
// They are started on first use and sleep between lines.
#pragma once
#include <cstdint>

// Threads that take part in a shared line, the main thread included: one per
// processor this process may run on (1 when no worker could be started), or
// fewer after LimitLineThreads.
int32_t LineThreads();
// Uses at most count threads for a shared line (tests, benchmarks); 0 uses all.
void LimitLineThreads(int32_t count);
// Runs work(ctx) once on every thread that takes part, the calling one
// included, and returns when all of them have finished. While it waits the
// calling thread keeps the host layer running.
void ShareWork(void (*work)(void *), void *ctx);
