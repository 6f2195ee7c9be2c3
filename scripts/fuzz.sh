#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/) with clang into build-fuzz/ and runs
# each for a bounded time, starting from its committed corpus. Exits non-zero as
# soon as a target finds a crash, a leak or a failed check; the input that did it
# is left in build-fuzz/artifacts/.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]     (default 30)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
dir=$top/build-fuzz
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))

mkdir -p "$dir"
CC=${CC:-clang} CXX=${CXX:-clang++} cmake -S "$top/tests/fuzz" -B "$dir" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$dir/configure.log" 2>&1 ||
  { cat "$dir/configure.log"; exit 1; }
cmake --build "$dir" -j "$jobs" > "$dir/build.log" 2>&1 || { tail -50 "$dir/build.log"; exit 1; }

mkdir -p "$dir/artifacts"
status=0
for target in prm script packer options session; do
  # New inputs go to a scratch copy, never into the committed corpus.
  work=$dir/corpus/$target
  rm -rf "$work"
  mkdir -p "$work"
  cp "$top/tests/fuzz/corpus/$target/"* "$work/"
  max_len=4096
  [ "$target" = prm ] && max_len=100
  echo "fuzz_$target: ${seconds}s"
  if ! (cd "$dir" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "./fuzz_$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=0 -artifact_prefix="$dir/artifacts/$target-" \
        "$work" > "$dir/fuzz_$target.log" 2>&1); then
    echo "fuzz_$target FAILED:"
    tail -40 "$dir/fuzz_$target.log"
    status=1
  else
    grep -E '^#[0-9]+.*DONE' "$dir/fuzz_$target.log" | tail -1 || true
  fi
done
exit $status
