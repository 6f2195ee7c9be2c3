# Sourced by everything that needs a desktop: a private X server, started on a
# free display (Xvfb picks it), answered before x_start returns, and ended by
# x_stop. The one way the tests, the README's screenshot and the benchmarks
# start an X server.
#   x_start [WxHxD]     (default 1280x1024x24) exports DISPLAY, sets XPID
#   x_stop              ends the program of OPID (if any) first, then the server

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
