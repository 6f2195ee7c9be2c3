// A competing load for the scaling benchmarks: processes that keep some of
// the processors busy, as other work on the machine does, while a benchmark
// runs. They spin in plain loops, in this program's session, and die with it.
#pragma once
#include <cstdint>

// Starts count spinning processes (none on a system without fork); returns
// how many run.
int32_t StartCompetingLoad(int32_t count);
// Ends them all and waits for them.
void StopCompetingLoad();
