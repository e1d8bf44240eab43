#!/usr/bin/env bash
# Counts the instructions that builds of huebridge run, each on its own processor under QEMU's
# user-mode emulation, beside bench/minimal.c built for the same processor, so that builds for
# different processors can be compared where there is no such machine to time them on.
#
#     bench/emulated.sh CPU:HUEBRIDGE...      e.g. aarch64:build/linux-arm64/huebridge
#
# CPU names both QEMU's emulator (qemu-CPU-static) and the compiler of minimal (CPU-linux-gnu-gcc).
# QEMU runs one instruction per block and logs each block as it runs it, so the count is that
# of the instructions run, start-up included; the environment is emptied, since the C library's
# start-up reads all of it. Makes about 1 MiB of inputs in a temporary directory that it removes.
set -euo pipefail

(($# > 0)) || { echo "usage: bench/emulated.sh CPU:HUEBRIDGE..." >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The typical palette of bench/run.sh, and a MiB of white space before the same colours.
awk 'BEGIN {
    printf "JASC-PAL\r\n0100\r\n256\r\n"
    for (i = 0; i < 256; i++)
        printf "%d %d %d\r\n", i * 37 % 256, (i * 91 + 17) % 256, (i * 151 + 101) % 256
}' >"$work/palette.pal"
{
    awk 'BEGIN { srand(1); for (i = 0; i < 1048576; i++) printf "%c", substr("\t\n\v\f\r ", int(rand() * 6) + 1, 1) }'
    cat "$work/palette.pal"
} >"$work/white.pal"

instructions() {  # instructions CPU PROGRAM INPUT
    (cd "$work" && env -i "$(command -v "qemu-$1-static")" -singlestep -d exec,nochain -D /dev/stderr \
        "$2" "$3" 2>&1 >/dev/null | grep -c '^Trace')
}

printf '%-8s %-40s %12s %12s %12s %14s\n' cpu huebridge minimal palette conversion "white space/B"
for build in "$@"; do
    cpu=${build%%:*}
    huebridge=$(realpath "${build#*:}")
    "$cpu-linux-gnu-gcc" -O2 -static -o "$work/minimal-$cpu" "$source_dir/bench/minimal.c"
    floor=$(instructions "$cpu" "$work/minimal-$cpu" palette.pal)
    palette=$(instructions "$cpu" "$huebridge" palette.pal)
    white=$(instructions "$cpu" "$huebridge" white.pal)
    cmp -s "$work/palette.pal.ms" "$work/white.pal.ms" || { echo "$huebridge converts white.pal otherwise" >&2; exit 1; }
    printf '%-8s %-40s %12d %12d %12d %14.2f\n' "$cpu" "${build#*:}" "$floor" "$palette" $((palette - floor)) \
        "$(awk -v a="$white" -v b="$palette" 'BEGIN { print (a - b) / 1048576 }')"
done
