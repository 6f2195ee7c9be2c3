#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/) with clang into build-fuzz/ and runs
# each for a bounded time, starting from its committed corpus (seeds taken from
# the tests' own files) with its dictionary (tests/fuzz/dict/) where it has one;
# then storms the page's server (web/serve.mjs) with random requests for as long.
# Exits non-zero when a target finds a crash, a leak or a failed check; the input
# that did it is left in build-fuzz/artifacts/.
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]    (default 30, every target)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
shift || true
dir=$top/build-fuzz
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
targets=("$@")
[ ${#targets[@]} -gt 0 ] ||
  targets=(prm script packer options session zoom session_prm view render_args pictures server)

mkdir -p "$dir"
CC=${CC:-clang} CXX=${CXX:-clang++} cmake -S "$top/tests/fuzz" -B "$dir" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$dir/configure.log" 2>&1 ||
  { cat "$dir/configure.log"; exit 1; }
cmake --build "$dir" -j "$jobs" > "$dir/build.log" 2>&1 || { tail -50 "$dir/build.log"; exit 1; }

# The libFuzzer options of a target: the longest input and the time one may
# take; for the whole sessions no slow growth of the length (a session is worth
# more the longer it is, and runs a few dozen times a second) and time for the
# hundreds of images a long one draws.
options_of() {
  case $1 in
    prm) echo -max_len=100 -timeout=10 ;;
    session | zoom | session_prm) echo -max_len=2048 -len_control=0 -timeout=30 ;;
    *) echo -max_len=4096 -timeout=10 ;;
  esac
}

mkdir -p "$dir/artifacts"
status=0
for target in "${targets[@]}"; do
  echo "fuzz_$target: ${seconds}s"
  if [ "$target" = server ]; then
    node "$top/web/test/request_storm.mjs" "$seconds" > "$dir/fuzz_server.log" 2>&1 ||
      { echo "fuzz_server FAILED:"; status=1; }
    tail -1 "$dir/fuzz_server.log"
    continue
  fi
  # New inputs go to a scratch copy, never into the committed corpus.
  work=$dir/corpus/$target
  rm -rf "$work"
  mkdir -p "$work"
  cp "$top/tests/fuzz/corpus/$target/"* "$work/"
  dict=()
  [ -f "$top/tests/fuzz/dict/$target.dict" ] && dict=(-dict="$top/tests/fuzz/dict/$target.dict")
  # shellcheck disable=SC2046  # the options are words
  if ! (cd "$dir" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "./fuzz_$target" -max_total_time="$seconds" $(options_of "$target") "${dict[@]}" \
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
