// The persistent worker threads that share an image line with the main thread.
// They are started on first use and sleep between lines.
#pragma once
#include <atomic>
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

// A round that runs on the worker threads only: work(ctx) once on every
// worker that takes part (none on the caller), returning at once with their
// number. end is called to close the round (it must call FinishRound) before
// another round starts or the pool stops; null when the caller finishes it.
int32_t StartRound(void (*work)(void *), void *ctx, void (*end)());
// Returns when every worker of the round has finished; the calling thread
// keeps the host layer running meanwhile.
void FinishRound();
// For the main thread: wakes the workers that sleep in AwaitChange (after it
// changed what they wait on).
void WakeSleepers();
// For a worker in a round: returns once word no longer holds seen (after the
// main thread's WakeSleepers) or the pool stops; spins first, then sleeps.
void AwaitChange(const std::atomic<uint64_t> &word, uint64_t seen);
bool WorkersStopping();
// Ends the worker threads for good, waiting for them on the calling thread; at
// exit when nobody did.
void StopLineThreads();
