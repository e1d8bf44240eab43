#!/usr/bin/env bash
# Measures huebridge as a whole process, side by side with a minimal static C program (which
# only opens, reads and writes) and with cat, and prints the ratios next to the goals.
#
#     bench/run.sh [BUILD_DIR]      BUILD_DIR defaults to build/bench (the bench preset's)
#
# Needs valgrind, hyperfine, jq and GNU time (Debian packages of those names). Makes its inputs,
# about 530 MiB, in a temporary directory that it removes. Timings vary with the machine and its
# load; the instruction counts do not, except through the environment, whose size changes the C
# library's start-up (both programs alike).
set -euo pipefail

build=$(cd "${1:-build/bench}" && pwd)
huebridge=$build/huebridge
minimal=$build/bench/minimal
google_bench=$build/bench/huebridge_bench
# Rounds of hyperfine runs (see medians below): of 100 runs each on the palette, of 3 on 256 MiB.
rounds=${HUEBRIDGE_BENCH_ROUNDS:-20}
long_rounds=${HUEBRIDGE_BENCH_LONG_ROUNDS:-5}

for program in "$huebridge" "$minimal" "$google_bench"; do
    [[ -x $program ]] || { echo "run.sh: $program is missing; build the bench preset first" >&2; exit 2; }
done
for tool in valgrind hyperfine jq /usr/bin/time; do
    command -v $tool >/dev/null || { echo "run.sh: needs $tool (apt-get install -y valgrind hyperfine jq time)" >&2; exit 2; }
done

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
palette 400 | head -c 4096 >small.pal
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
    cmp -s palette.pal.ms "$input.pal.ms" || { echo "run.sh: $input.pal converts differently" >&2; exit 1; }
done

instructions() {  # instructions PROGRAM FILE [env -i]
    "${@:3}" valgrind --tool=callgrind --callgrind-out-file=/dev/null "$1" "$2" 2>&1 >/dev/null |
        awk '/Collected/ { print $NF }'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }
goal() {  # goal VALUE LIMIT
    awk -v v="$1" -v limit="$2" 'BEGIN { printf "goal <= %s: %s", limit, (v <= limit) ? "goal met" : "goal MISSED" }'
}
# The median wall times of PROGRAM1 and PROGRAM2 on FILE, in ms, from hyperfine run without a
# shell: ROUNDS runs of it, the two programs' order swapped each round so that a change in the
# machine's load weighs on both alike, and the median taken over every run of all rounds.
medians() {  # medians ROUNDS RUNS WARMUP FILE PROGRAM1 PROGRAM2
    local round commands=("$(printf '%q %q' "$5" "$4")" "$(printf '%q %q' "$6" "$4")")
    for ((round = 0; round < $1; round++)); do
        hyperfine -N --style none --runs "$2" --warmup "$3" --export-json "round$round.json" \
            "${commands[round % 2]}" "${commands[1 - round % 2]}" >/dev/null 2>hyperfine.log ||
            { cat hyperfine.log >&2; exit 1; }
    done
    jq -rs --arg a "${commands[0]}" --arg b "${commands[1]}" '
        def median_ms($command): [.[].results[] | select(.command == $command) | .times[]] | sort
            | .[length / 2 | floor] * 1e6 | round / 1000;
        [median_ms($a), median_ms($b)] | @tsv' round*.json
    rm -f round*.json
}

echo "== In-memory conversion (Google Benchmark)"
"$google_bench" --benchmark_counters_tabular=true
echo

echo "== Instructions for one 256-colour CR LF palette ($(stat -c %s palette.pal) bytes), callgrind"
tool=$(instructions "$huebridge" palette.pal)
floor=$(instructions "$minimal" palette.pal)
r=$(ratio "$tool" "$floor")
printf 'inherited environment (%s variables): huebridge %s, minimal %s, ratio %s (%s)\n' \
    "$(compgen -e | wc -l)" "$tool" "$floor" "$r" "$(goal "$r" 1.3)"
# Without it the C library's start-up is about 17,000 instructions, far from the 50,000 or so the
# goal takes for the minimal program: the difference, the conversion's own, is what counts here.
tool=$(instructions "$huebridge" palette.pal env -i)
floor=$(instructions "$minimal" palette.pal env -i)
printf 'empty environment: huebridge %s, minimal %s, difference %s\n' "$tool" "$floor" $((tool - floor))
echo

echo "== Wall time for the same palette, hyperfine, $rounds rounds of 100 runs each"
read -r tool floor < <(medians "$rounds" 100 20 palette.pal "$huebridge" "$minimal")
r=$(ratio "$tool" "$floor")
printf 'median: huebridge %s ms, minimal %s ms, ratio %s (%s)\n' "$tool" "$floor" "$r" "$(goal "$r" 1.15)"
echo

echo "== Instructions per byte on 16 MiB of white space, callgrind"
size=$(stat -c %s white16.pal)
count=$(instructions "$huebridge" white16.pal)
r=$(ratio "$count" "$size")
printf 'huebridge %s instructions for %s bytes: %s per byte (%s)\n' "$count" "$size" "$r" "$(goal "$r" 1)"
echo

echo "== Wall time against cat FILE > /dev/null on 256 MiB, hyperfine, $long_rounds rounds of 3 runs each"
for input in white256 token256; do
    read -r tool floor < <(medians "$long_rounds" 3 1 "$input.pal" "$huebridge" cat)
    r=$(ratio "$tool" "$floor")
    printf '%-8s median: huebridge %s ms, cat %s ms, ratio %s (%s)\n' "$input" "$tool" "$floor" "$r" "$(goal "$r" 2)"
done
echo

echo "== Peak resident memory (GNU time's maximum resident set size), against a 4 KiB palette"
small=$(/usr/bin/time -f %M "$huebridge" small.pal 2>&1)
for input in white256 token256; do
    peak=$(/usr/bin/time -f %M "$huebridge" "$input.pal" 2>&1)
    printf '%-8s %s KiB, 4 KiB palette %s KiB, growth %s KiB (%s)\n' \
        "$input" "$peak" "$small" $((peak - small)) "$(goal $((peak - small)) 256)"
done
