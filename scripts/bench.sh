#!/usr/bin/env bash
# Builds with the benchmarks (into build-bench/) and runs them; extra arguments
# go to the benchmark program (for example --benchmark_filter=kernel/P2/).
# The run ends with the ratios measured in it and the machine it ran on: the
# kernels against the scalar reference and in pixel-iterations per core cycle
# (the core clock measured by a chain of dependent additions), whole images of
# the views users wait for on all cores and on one against the reference's own
# loop and against the scalar loop with the cycle exit, and the scaling of the
# heavy views over 1, 2, 4, 8 and all threads, quiet and with half the
# processors busy with a competing load (--benchmark_filter=scaling/ for that
# part alone).
# ORVI_BENCH_THREADS=N limits the shared lines to N threads; ORVI_JOBS=N the
# build's parallel jobs.
#   scripts/bench.sh [benchmark options...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/build-bench"
cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DORVI_BENCH=ON > "$dir.configure.log" 2>&1 ||
  { cat "$dir.configure.log"; exit 1; }
cmake --build "$dir" -j "${ORVI_JOBS:-$(nproc)}" --target orvi_bench
exec "$dir/bench/orvi_bench" "$@"
