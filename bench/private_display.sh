# Sourced by the benchmark scripts that play in a window: starts an Xvfb of their own.
#
#   start_private_display FIRST LAST
#
# takes the first display number in FIRST..LAST that no server holds, starts Xvfb on it (1920x1080,
# no TCP), exports DISPLAY and sets PRIVATE_XVFB to the server's process id, and returns once the
# server listens (at most 5 s). The caller kills PRIVATE_XVFB when it is done.
start_private_display() {
    local n
    PRIVATE_XVFB=""
    for n in $(seq "$1" "$2"); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
        PRIVATE_XVFB=$!
        export DISPLAY=":$n"
        break
    done
    for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.05; done
}
