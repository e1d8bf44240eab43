#!/usr/bin/env bash
# Shows that a release is reproducible: clones the commit checked out here twice, into two
# directories of different names, runs the release workflow in each, the second with another
# umask, time zone and locale, and compares the two SHA256SUMS. When they differ, both builds
# are kept for diffoscope.
# Usage: dist/reproduce.sh [COMMIT], HEAD by default.
set -euo pipefail
repository=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
commit=$(git -C "$repository" rev-parse "${1:-HEAD}")
first=$(mktemp -d)
second=$(mktemp -d -t other-place.XXXXXXXX)
build() {
    git clone --quiet --no-checkout "$repository" "$1"
    git -C "$1" checkout --quiet --detach "$commit"
    (cd "$1" && cmake --workflow --preset dist >"$1.log" 2>&1) ||
        { echo "the release workflow failed in $1; see $1.log" >&2; exit 1; }
}
build "$first/huebridge"
(umask 0027 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 build "$second/checkout")
version_dir() { find "$1/build/dist" -maxdepth 1 -name 'huebridge-*' -type d; }
one=$(version_dir "$first/huebridge")
other=$(version_dir "$second/checkout")
if diff -u "$one/SHA256SUMS" "$other/SHA256SUMS"; then
    echo "commit $commit built twice, in $first and $second, gives the same files:"
    cat "$one/SHA256SUMS"
    rm -rf "$first" "$second"
else
    echo "the two builds differ; the files are in $one and $other" >&2
    exit 1
fi
