#!/usr/bin/env bash
# The explorer in a web browser: builds the WebAssembly program with Debian's
# emscripten into build-web/, serves it on 127.0.0.1 with the headers that
# threads need, and tests it (the program's tests and the server's under node, and
# a page test in Debian's chromium against the native build's headless run).
#   scripts/web.sh build           build build-web/ (index.html, orvi.js, orvi.wasm)
#   scripts/web.sh serve [PORT]    build, then serve it (default port 8080)
#   scripts/web.sh test            build, run the tests under node and the page test
#   scripts/web.sh bench           the whole image timed natively and in the page
# Installs emscripten (and for test chromium, npm and puppeteer-core) when
# missing. ORVI_JOBS=N sets the parallel jobs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$top/build-web
jobs=${ORVI_JOBS:-$(nproc)}
# Debian's emscripten finds the optimizer's acorn only here.
export NODE_PATH=/usr/share/nodejs

build() {
  "$top/scripts/setup.sh" web
  # Node's own fetch breaks the loading of the wasm file under node (the tests).
  emcmake cmake -S "$top" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=$(command -v node);--no-experimental-fetch" \
    > "$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
  cmake --build "$dir" -j "$jobs" "$@"
}

browser_setup() {
  "$top/scripts/setup.sh" browser
  (cd "$top/web/test" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --silent)
}

page_test() {
  browser_setup
  # The reference: the native build's headless run of the same session.
  ORVI_TARGET=orvi "$top/scripts/build.sh" build > /dev/null
  node "$top/web/test/page_test.mjs" "$dir" "$top/build/orvi"
}

case "${1:-}" in
  build) build --target orvi ;;
  serve)
    build --target orvi
    exec node "$top/web/serve.mjs" "$dir" "${2:-8080}"
    ;;
  test)
    # The tests' sources (GoogleTest) and decoders (netpbm), as the desktop build's.
    "$top/scripts/setup.sh"
    build
    (cd "$dir" && ctest -j "$jobs" --timeout 300 --output-on-failure)
    node --test "$top/web/test/serve_test.mjs"
    page_test
    bash "$top/web/test/check_files.sh" "$dir/orvi_node.js" "$top/build/orvi"
    ;;
  bench)
    build --target orvi_image_timing
    browser_setup
    "$top/scripts/setup.sh"
    cmake -S "$top" -B "$top/build-bench" -DCMAKE_BUILD_TYPE=Release -DORVI_BENCH=ON \
      > "$top/build-bench.configure.log" 2>&1 || { cat "$top/build-bench.configure.log"; exit 1; }
    cmake --build "$top/build-bench" -j "$jobs" --target orvi_image_timing
    echo "== native ($(nproc) cores; the machine may be shared: compare within this run)"
    "$top/build-bench/orvi_image_timing" | tee "$dir/native-timing.txt"
    echo "== in the page (headless chromium)"
    node "$top/web/test/bench_page.mjs" "$dir" | tee "$dir/page-timing.txt"
    echo "== page / native"
    awk -F'  +' '/ ms$/ { t = $2 + 0; if (FNR == NR) native[$1] = t; else if ($1 in native)
                 printf "%-20s %5.2f\n", $1, t / native[$1] }' \
      "$dir/native-timing.txt" "$dir/page-timing.txt"
    ;;
  *)
    sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
