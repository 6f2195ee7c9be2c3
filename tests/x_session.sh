# Sourced by everything that needs a desktop: a private X server, started on a
# free display (Xvfb picks it), answered before x_start returns, and ended by
# x_stop. The one way the tests, the README's screenshot and the benchmarks
# start an X server.
#   x_start [WxHxD]     (default 1280x1024x24) exports DISPLAY, sets XPID
#   x_stop              ends the program of OPID (if any) first, then the server
#   x_tools TOOL...     ends the test with a line naming the first tool missing
#   x_ended PID TENTHS  whether the program PID (a child) ended within TENTHS
#                       tenths of a second; its exit code in status
#   x_work              a work folder ($work) removed with the server at the end,
#                       and fail MESSAGE: the line, the logs of $work, the end

x_tools() {
  for tool in "$@"; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)"; exit 1; }
  done
}

x_ended() {
  for _ in $(seq "$2"); do kill -0 "$1" 2> /dev/null || break; sleep 0.1; done
  kill -0 "$1" 2> /dev/null && return 1
  wait "$1"
  status=$?
  return 0
}

x_work() {
  work=$(mktemp -d)
  trap 'x_stop; rm -rf "$work"' EXIT
  trap 'exit 1' INT TERM  # so that a timeout too ends the X server
}

fail() {
  echo "FAIL: $*"
  for log in "$work"/*.log; do [ -s "$log" ] && sed "s|^|  $(basename "$log"): |" "$log"; done
  exit 1
}

x_start() {
  local screen=${1:-1280x1024x24} fd_file
  fd_file=$(mktemp)
  # -noreset: by default the server starts itself over whenever its last client
  # leaves (the readiness check below, or a program that ended), and a client
  # that connects meanwhile is refused: SDL then falls back to no display.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3> "$fd_file" 2> /dev/null &
  XPID=$!
  # The number is complete once its line ends; the server answers once it is up.
  for _ in $(seq 200); do [ "$(wc -l < "$fd_file")" -ge 1 ] && break; sleep 0.05; done
  [ "$(wc -l < "$fd_file")" -ge 1 ] || { rm -f "$fd_file"; echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(head -1 "$fd_file")"
  rm -f "$fd_file"
  # A loaded machine may take seconds before the server takes clients; a program
  # started before that finds no display.
  for _ in $(seq 200); do xdotool getdisplaygeometry > /dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb does not answer" >&2
  return 1
}

# The program may be waiting for its start click, when it reads no close
# request: it is killed, so that it is not left without its display.
x_stop() {
  [ -n "${OPID:-}" ] && { kill -KILL "$OPID"; wait "$OPID"; } 2> /dev/null || true
  [ -n "${XPID:-}" ] && { kill "$XPID"; wait "$XPID"; } 2> /dev/null || true
  OPID="" XPID=""
  return 0
}
