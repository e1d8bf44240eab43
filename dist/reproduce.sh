#!/usr/bin/env bash
# Shows that a release is reproducible: clones the commit checked out here twice, into two
# directories of different names, runs the release workflow in each, the second with another
# umask, time zone and locale, and, with --user, as that user, and compares the two
# SHA256SUMS. When they differ, both builds are kept for diffoscope.
# Usage: dist/reproduce.sh [--user NAME] [COMMIT], HEAD by default. --user needs root, which
# makes the first build itself.
set -euo pipefail
user=
if [[ "${1:-}" == --user ]]; then
    user=${2:?"--user needs a name"}
    shift 2
    [[ "$(id -u)" == 0 ]] || { echo "--user $user needs root, to build as that user" >&2; exit 2; }
    id -u "$user" >/dev/null || { echo "no user $user" >&2; exit 2; }
fi
repository=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
commit=$(git -C "$repository" rev-parse "${1:-HEAD}")
first=$(mktemp -d)
second=$(mktemp -d -t other-place.XXXXXXXX)
clone() {
    git clone --quiet --no-checkout "$repository" "$1"
    git -C "$1" checkout --quiet --detach "$commit"
}
build() {
    (cd "$1" && cmake --workflow --preset dist >"$1.log" 2>&1) ||
        { echo "the release workflow failed in $1; see $1.log" >&2; exit 1; }
}
clone "$first/huebridge"
build "$first/huebridge"
clone "$second/checkout"
if [[ -n "$user" ]]; then
    # The clone is made by root, since git refuses to read a repository that another user owns;
    # everything after it is the other user's.
    chown -R "$user:" "$second"
    runuser -u "$user" -- env HOME="$second" bash -c "umask 0027 && cd '$second/checkout' &&
        TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 cmake --workflow --preset dist" >"$second/checkout.log" 2>&1 ||
        { echo "the release workflow failed as $user in $second/checkout; see $second/checkout.log" >&2; exit 1; }
else
    (umask 0027 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 build "$second/checkout")
fi
version_dir() { find "$1/build/dist" -maxdepth 1 -name 'huebridge-*' -type d; }
one=$(version_dir "$first/huebridge")
other=$(version_dir "$second/checkout")
if diff -u "$one/SHA256SUMS" "$other/SHA256SUMS"; then
    echo "commit $commit built twice, in $first and $second${user:+, the second as $user}, gives the same files:"
    cat "$one/SHA256SUMS"
    rm -rf "$first" "$second"
else
    echo "the two builds differ; the files are in $one and $other" >&2
    exit 1
fi
