#!/bin/sh
# Starts Wine once for the whole suite, with its own prefix under the build directory, or stops
# it again; every test shares the running server instead of paying for Wine's start each time.
set -eu
log="$WINEPREFIX.log"
case "$1" in
start)
    mkdir -p "$WINEPREFIX"
    # Already running when an earlier run was interrupted (status 2): it serves this run too.
    wineserver -p </dev/null >>"$log" 2>&1 || [ $? -eq 2 ]
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i </dev/null >>"$log" 2>&1
    fi
    ;;
stop)
    wineserver -k </dev/null >>"$log" 2>&1 || true
    ;;
esac
