#!/usr/bin/env bash
# Measures huebridge as a whole process, side by side with a minimal static C program (which
# only opens, reads and writes) and with cat, and prints the ratios next to the goals.
#
#     bench/run.sh [BUILD_DIR]      BUILD_DIR defaults to build/bench (the bench preset's)
#
# Needs valgrind. Makes its inputs, about 530 MiB, in a temporary directory that it removes.
# Timings vary with the machine and its load; the instruction counts do not, except through
# the environment, whose size changes the C library's start-up (both programs alike).
set -euo pipefail

build=$(cd "${1:-build/bench}" && pwd)
huebridge=$build/huebridge
minimal=$build/bench/minimal
alternate=$build/bench/alternate
google_bench=$build/bench/huebridge_bench
rounds=${HUEBRIDGE_BENCH_ROUNDS:-2000}
long_rounds=${HUEBRIDGE_BENCH_LONG_ROUNDS:-15}

for program in "$huebridge" "$minimal" "$alternate" "$google_bench"; do
    [[ -x $program ]] || { echo "run.sh: $program is missing; build the bench preset first" >&2; exit 2; }
done
command -v valgrind >/dev/null || { echo "run.sh: valgrind is needed (apt-get install -y valgrind)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The same 256 colours as the typical palette of huebridge_bench, CR LF line ends.
palette() {
    awk -v count="$1" 'BEGIN {
        printf "JASC-PAL\r\n0100\r\n256\r\n"
        for (i = 0; i < count; i++)
            printf "%d %d %d\r\n", i * 37 % 256, (i * 91 + 17) % 256, (i * 151 + 101) % 256
    }'
}
repeat() {  # repeat FILE TIMES
    for ((i = 0; i < $2; i++)); do cat "$1"; done
}

palette 256 >palette.pal
palette 400 >longer.pal
head -c 4096 longer.pal >small.pal
# A MiB of all six white-space bytes, mixed, and a MiB of one token byte.
awk 'BEGIN { srand(1); for (i = 0; i < 1048576; i++) printf "%c", substr("\t\n\v\f\r ", int(rand() * 6) + 1, 1) }' >white.mib
awk 'BEGIN { for (i = 0; i < 16384; i++) printf "%s", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA" }' >token.mib
{ repeat white.mib 16; cat palette.pal; } >white16.pal
{ repeat white.mib 256; cat palette.pal; } >white256.pal
# The token takes the place of the signature: two header tokens and the colours follow it.
{ repeat token.mib 256; tail -c +9 palette.pal; } >token256.pal

# Every input ends in the same colours, so every conversion must give the same bytes.
for input in palette white16 white256 token256; do
    "$huebridge" "$input.pal"
done
for input in white16 white256 token256; do
    cmp -s palette.pal.ms "$input.pal.ms" || { echo "run.sh: $input.pal converts differently" >&2; exit 1; }
done

instructions() {  # instructions PROGRAM FILE [env -i]
    local out
    out=$("${@:3}" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" "$2" 2>&1 >/dev/null)
    awk '/Collected/ { print $NF }' <<<"$out"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
verdict() {  # verdict VALUE LIMIT
    awk -v v="$1" -v limit="$2" 'BEGIN { print (v <= limit) ? "goal met" : "goal MISSED" }'
}
field() {  # field OUTPUT_OF_ALTERNATE PROGRAM COLUMN
    awk -v p="$2" -v c="$3" '$1 == p { print $c }' <<<"$1"
}

echo "== In-memory conversion (Google Benchmark)"
"$google_bench" --benchmark_counters_tabular=true
echo

echo "== Instructions for one 256-colour CR LF palette ($(stat -c %s palette.pal) bytes), callgrind"
for environment in inherited empty; do
    if [[ $environment == inherited ]]; then prefix=(); else prefix=(env -i); fi
    tool=$(instructions "$huebridge" palette.pal "${prefix[@]}")
    floor=$(instructions "$minimal" palette.pal "${prefix[@]}")
    r=$(ratio "$tool" "$floor")
    if [[ $environment == inherited ]]; then
        variables=$(compgen -e | wc -l)
        judged="goal <= 1.3: $(verdict "$r" 1.3)"
    else
        # Without the environment the C library's start-up is about 17,000 instructions, well under
        # the 50,000 or so the goal takes for the minimal program; the difference is what counts here.
        variables=0
        judged="for the difference only"
    fi
    printf '%s environment (%s variables): huebridge %s, minimal %s, difference %s, ratio %s (%s)\n' \
        "$environment" "$variables" "$tool" "$floor" $((tool - floor)) "$r" "$judged"
done
echo

echo "== Wall time for the same palette, both run alternately $rounds times"
times=$("$alternate" "$rounds" palette.pal "$huebridge" "$minimal")
tool=$(field "$times" "$huebridge" 2)
floor=$(field "$times" "$minimal" 2)
r=$(ratio "$tool" "$floor")
printf 'median: huebridge %s us, minimal %s us, ratio %s (goal <= 1.15: %s)\n' "$tool" "$floor" "$r" "$(verdict "$r" 1.15)"
printf 'mean:   huebridge %s us, minimal %s us, ratio %s\n' "$(field "$times" "$huebridge" 3)" \
    "$(field "$times" "$minimal" 3)" "$(ratio "$(field "$times" "$huebridge" 3)" "$(field "$times" "$minimal" 3)")"
echo

echo "== Instructions per byte on 16 MiB of white space, callgrind"
size=$(stat -c %s white16.pal)
count=$(instructions "$huebridge" white16.pal)
r=$(ratio "$count" "$size")
printf 'huebridge %s instructions for %s bytes: %s per byte (goal <= 1: %s)\n' "$count" "$size" "$r" "$(verdict "$r" 1)"
echo

echo "== Wall time against cat FILE > /dev/null on 256 MiB, alternately $long_rounds times"
declare -A peak
for input in white256 token256; do
    times=$("$alternate" "$long_rounds" "$input.pal" "$huebridge" cat)
    tool=$(field "$times" "$huebridge" 2)
    floor=$(field "$times" cat 2)
    r=$(ratio "$tool" "$floor")
    peak[$input]=$(field "$times" "$huebridge" 4)
    printf '%-8s median: huebridge %s us, cat %s us, ratio %s (goal <= 2: %s)\n' \
        "$input" "$tool" "$floor" "$r" "$(verdict "$r" 2)"
done
echo

echo "== Peak resident memory (VmHWM as the process exits), against a 4 KiB palette"
times=$("$alternate" 5 small.pal "$huebridge")
small=$(field "$times" "$huebridge" 4)
for input in white256 token256; do
    growth=$((peak[$input] - small))
    printf '%-8s %s KiB, 4 KiB palette %s KiB, growth %s KiB (goal <= 256: %s)\n' \
        "$input" "${peak[$input]}" "$small" "$growth" "$(verdict "$growth" 256)"
done
