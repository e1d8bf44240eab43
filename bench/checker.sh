#!/usr/bin/env bash
# Measures huebridge-check: the corpus's palettes checked in one run beside one run of huebridge
# per palette, and the checker's peak memory on a 4 GiB sparse file and on 1 GiB of one token
# beside a 4 KiB palette's. Works on copies in a temporary directory, which it removes.
# usage: bench/checker.sh BUILD_DIR CORPUS_DIR   (e.g. build/release ../shared/corpus/jasc)
set -euo pipefail
build=$(realpath "$1")
corpus=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Flat copies, named after their paths so that no two collide.
mkdir "$work/palettes"
while IFS= read -r -d '' file; do
    name=${file#"$corpus"/}
    cp "$file" "$work/palettes/${name//\//_}"
done < <(find "$corpus" -type f -print0)
count=$(find "$work/palettes" -type f | wc -l)
echo "$count palettes"

cd "$work/palettes"
hyperfine --warmup 3 --runs "${HUEBRIDGE_BENCH_RUNS:-30}" \
    --command-name "huebridge-check --notes, $count files in one run" \
    "$build/huebridge-check --notes * >/dev/null || true" \
    --command-name "huebridge, $count runs" \
    "for f in *; do $build/huebridge \"\$f\"; done; rm -f *.ms"

cd "$work"
truncate -s 4G sparse.pal
{ printf 'JASC-PAL\n0100\n'; head -c 1073741824 /dev/zero | tr '\0' '7'; printf '\n'; } >token.pal
head -c 4096 palettes/"$(ls palettes | head -1)" >small.pal
for file in small.pal sparse.pal token.pal; do
    for program in huebridge-check huebridge; do
        /usr/bin/time -f "$program $file: %e s, %M KiB peak resident" "$build/$program" "$file" >/dev/null || true
    done
done
