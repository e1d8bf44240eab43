#!/usr/bin/env python3
"""Mutation sampling: how many single-token changes to the sources does the test suite see?

Picks COUNT single-token changes at random (deterministic for SEED) over the eligible files of
src/, applies each in a scratch copy of the tree, builds it incrementally and runs the suite, and
reports each change as killed (a test failed), survived (every test passed) or did not build.
Several copies, each with its own build, run side by side (--jobs). A developer's tool, not a CI
stage: each change costs a rebuild and a run of the whole suite.

    python3 tests/mutation/sample.py --seed 1 --count 100 --jobs 4
"""

import argparse
import hashlib
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

from changes import mutants_of

# The fast paths, the WebAssembly module and the Windows layer are held by their own suites
# (the scan path tests, the page's tests, the Wine runs), which the native suite does not run.
EXCLUDED = (
    re.compile(r"^src/core/fast_paths/"),
    re.compile(r"^src/module/"),
    re.compile(r"^src/platform/[^/]*_windows\.cpp$"),
)


def eligible_files(root):
    listed = subprocess.run(["git", "ls-files", "-co", "--exclude-standard", "src"], cwd=root,
                            check=True, capture_output=True, text=True).stdout.split()
    return sorted(f for f in listed
                  if f.endswith((".cpp", ".h")) and not any(e.search(f) for e in EXCLUDED)
                  and os.path.isfile(os.path.join(root, f)))


def sample(root, seed, count, prefixes):
    """The changes picked for SEED: every change is ranked by a hash of the seed, its file, the
    text of its line and the change itself, so that an edit elsewhere leaves the rest of the
    sample as it was."""
    ranked = []
    for f in eligible_files(root):
        if prefixes and not any(f.startswith(p) for p in prefixes):
            continue
        with open(os.path.join(root, f), encoding="utf-8") as fh:
            src = fh.read()
        lines = src.split("\n")
        seen = {}
        for start, end, repl, desc, line, anchor in mutants_of(src):
            text = lines[line - 1].strip()
            column = anchor - (src.rfind("\n", 0, anchor) + 1)
            key = (f, text, column, desc)
            seen[key] = seen.get(key, 0) + 1
            h = hashlib.sha256(repr((seed, key, seen[key])).encode()).hexdigest()
            place = f"{line}:{start - (src.rfind(chr(10), 0, start) + 1) + 1}"
            ranked.append((h, f, start, end, repl, desc, line, text, place))
    ranked.sort()
    return [dict(zip(("file", "start", "end", "replacement", "change", "line", "text", "place"), r[1:]))
            for r in ranked[:count]], len(ranked)


def tracked_files(root):
    return subprocess.run(["git", "ls-files", "-co", "--exclude-standard"], cwd=root, check=True,
                          capture_output=True, text=True).stdout.splitlines()


def sync_copy(root, copy):
    """Makes COPY hold the tree's files. A file already the same keeps its time, so that the
    copy's build is reused; one that differs gets the present time, so that it is rebuilt."""
    wanted = set()
    for f in tracked_files(root):
        src = os.path.join(root, f)
        if not os.path.isfile(src) or os.path.islink(src):
            continue
        wanted.add(f)
        dst = os.path.join(copy, f)
        with open(src, "rb") as fh:
            data = fh.read()
        try:
            with open(dst, "rb") as fh:
                if fh.read() == data and os.stat(dst).st_mode == os.stat(src).st_mode:
                    continue
        except OSError:
            pass
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        with open(dst, "wb") as fh:
            fh.write(data)
        os.chmod(dst, os.stat(src).st_mode)
    for dirpath, dirnames, filenames in os.walk(copy):
        rel = os.path.relpath(dirpath, copy)
        if rel == ".":
            dirnames[:] = [d for d in dirnames if d != "build"]
        for name in filenames:
            f = os.path.normpath(os.path.join(rel, name))
            if f not in wanted:
                os.remove(os.path.join(dirpath, name))


def corpus_dir(root):
    cache = os.path.join(root, "build", "test", "CMakeCache.txt")
    if os.path.isfile(cache):
        with open(cache, encoding="utf-8") as fh:
            for line in fh:
                if line.startswith("HUEBRIDGE_CORPUS_DIR:"):
                    return line.split("=", 1)[1].strip()
    shared = os.path.normpath(os.path.join(root, "..", "shared", "corpus"))
    return shared if os.path.isdir(shared) else ""


# No file a test writes comes near this; a change that makes a program write on and on is
# stopped here rather than by a full disk.
MOST_FILE_BYTES = 1 << 30


def limit_file_size():
    resource.setrlimit(resource.RLIMIT_FSIZE, (MOST_FILE_BYTES, MOST_FILE_BYTES))


def run(cmd, cwd, timeout, log, temporary=None):
    """Runs `cmd` in a process group of its own, which is ended once it is done: a change can
    make a program loop, and a test that times out may leave such a program behind. With
    `temporary`, the tests make their folders there, and it is emptied after."""
    env = dict(os.environ)
    if temporary:
        os.makedirs(temporary, exist_ok=True)
        env["TMPDIR"] = temporary
    with open(log, "ab") as out:
        out.write(("\n$ " + " ".join(cmd) + "\n").encode())
        out.flush()
        process = subprocess.Popen(cmd, cwd=cwd, stdout=out, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, start_new_session=True, env=env,
                                   preexec_fn=limit_file_size)
        try:
            return process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return "timeout"
        finally:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            process.wait()
            if temporary:
                shutil.rmtree(temporary, ignore_errors=True)


class Copy:
    def __init__(self, root, scratch, index, threads, corpus):
        self.dir = os.path.join(scratch, f"copy-{index}")
        self.log = os.path.join(scratch, f"copy-{index}.log")
        self.root, self.threads, self.corpus = root, threads, corpus

    def build(self):
        return run(["cmake", "--build", "build/test", "-j", str(self.threads)], self.dir, 900,
                   self.log)

    def test(self, timeout, stop_on_failure=True):
        # One failure decides a change, so the rest of the suite need not run.
        stop = ["--stop-on-failure"] if stop_on_failure else []
        return run(["ctest", "--test-dir", "build/test", "-j", str(self.threads),
                    "--timeout", str(timeout), "--output-on-failure"] + stop, self.dir,
                   timeout * 4, self.log, self.dir + ".tmp")

    def prepare(self, timeout):
        os.makedirs(self.dir, exist_ok=True)
        open(self.log, "wb").close()
        sync_copy(self.root, self.dir)
        if run(["cmake", "--preset", "test", f"-DHUEBRIDGE_CORPUS_DIR={self.corpus}"], self.dir,
               900, self.log) != 0 or self.build() != 0:
            return "the unchanged tree does not build"
        if self.test(timeout, stop_on_failure=False) != 0:
            return "the unchanged tree fails its tests"
        return None

    def try_mutant(self, m, timeout):
        path = os.path.join(self.dir, m["file"])
        with open(path, encoding="utf-8") as fh:
            original = fh.read()
        mutated = original[:m["start"]] + m["replacement"] + original[m["end"]:]
        try:
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(mutated)
            with open(self.log, "ab") as out:
                out.write(f"\n=== {m['file']}:{m['place']}: {m['change']}\n".encode())
            if self.build() != 0:
                return "did not build"
            return "survived" if self.test(timeout) == 0 else "killed"
        finally:
            with open(path, "w", encoding="utf-8") as fh:
                fh.write(original)


def report(results, total_candidates, out):
    by_file = {}
    for m, outcome in results:
        by_file.setdefault(m["file"], []).append((m, outcome))
    totals = {"killed": 0, "survived": 0, "did not build": 0}
    for f in sorted(by_file):
        counts = {k: sum(1 for _, o in by_file[f] if o == k) for k in totals}
        for k in totals:
            totals[k] += counts[k]
        print(f"{f}: {counts['killed']} killed, {counts['survived']} survived, "
              f"{counts['did not build']} did not build", file=out)
        for m, outcome in sorted(by_file[f], key=lambda r: (r[0]["line"], r[0]["start"])):
            if outcome != "killed":
                print(f"  {outcome}: {m['file']}:{m['place']}: {m['change']}   | {m['text']}",
                      file=out)
    built = totals["killed"] + totals["survived"]
    ratio = f"{100.0 * totals['killed'] / built:.1f}%" if built else "n/a"
    print(f"total: {len(results)} changes of {total_candidates} candidates; "
          f"{totals['killed']} killed, {totals['survived']} survived, "
          f"{totals['did not build']} did not build; killed of those that built: {ratio}",
          file=out)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--count", type=int, required=True)
    parser.add_argument("--jobs", type=int, default=4, help="copies built and tested side by side")
    parser.add_argument("--threads", type=int, default=0,
                        help="build and test jobs in each copy (default: cores / jobs)")
    parser.add_argument("--scratch", default="/tmp/huebridge-mutants",
                        help="where the copies and their builds live, kept for the next run")
    parser.add_argument("--timeout", type=int, default=60,
                        help="seconds for one test; the slowest takes about 15")
    parser.add_argument("--only", action="append", default=[],
                        help="a path prefix under src/ to sample from (repeatable)")
    parser.add_argument("--list", action="store_true", help="print the sample and stop")
    parser.add_argument("--output", help="also write the report to this file")
    args = parser.parse_args()

    root = os.path.normpath(os.path.join(here, "..", ".."))
    picked, total = sample(root, args.seed, args.count, args.only)
    if args.list:
        for m in picked:
            print(f"{m['file']}:{m['place']}: {m['change']}   | {m['text']}")
        print(f"{len(picked)} of {total} candidates")
        return 0

    threads = args.threads or max(1, (os.cpu_count() or 2) // args.jobs)
    corpus = corpus_dir(root)
    copies = [Copy(root, args.scratch, k, threads, corpus) for k in range(args.jobs)]
    print(f"preparing {len(copies)} copies in {args.scratch}", file=sys.stderr)
    with ThreadPoolExecutor(len(copies)) as pool:
        problems = list(pool.map(lambda c: c.prepare(args.timeout), copies))
    for c, p in zip(copies, problems):
        if p:
            print(f"{c.dir}: {p} (see {c.log})", file=sys.stderr)
            return 2

    free = list(copies)
    lock = threading.Lock()
    done = [0]
    started = time.monotonic()

    def one(m):
        with lock:
            c = free.pop()
        try:
            outcome = c.try_mutant(m, args.timeout)
        finally:
            with lock:
                free.append(c)
                done[0] += 1
                print(f"[{done[0]}/{len(picked)} {time.monotonic() - started:.0f}s] {outcome}: "
                      f"{m['file']}:{m['place']}: {m['change']}", file=sys.stderr)
        return outcome

    with ThreadPoolExecutor(len(copies)) as pool:
        outcomes = list(pool.map(one, picked))
    results = list(zip(picked, outcomes))
    report(results, total, sys.stdout)
    if args.output:
        with open(args.output, "w", encoding="utf-8") as fh:
            report(results, total, fh)
    return 0


if __name__ == "__main__":
    sys.exit(main())
