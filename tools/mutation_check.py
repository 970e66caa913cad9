#!/usr/bin/env python3
"""A quick mutation check for developers (not part of the test command).

Applies the mutations of a list one at a time to the source tree, rebuilds
the matching test program in an existing test build (build-tests/ of
scripts/test.sh by default), runs it, and puts the file back. A mutation the
tests do not notice "survives": either a test is missing or the change makes
no difference a player or a stored file could see.

Each line of the list (tools/mutations.txt by default) is

    PROGRAM[:GTEST_FILTER]  FILE  FIND ~> REPLACE

FIND must occur exactly once in FILE; "\\n" in FIND or REPLACE stands for a
line break, so two lines can be swapped; REPLACE may be empty (a dropped
call). Blank lines and lines starting with '#' are skipped.

    python3 tools/mutation_check.py                  # every mutation
    python3 tools/mutation_check.py --only sounds    # those whose file or find text matches
    python3 tools/mutation_check.py --list other.txt --build build-tests

The real kit's tests and the launcher's need a display: run the script under
`xvfb-run -a` for those. The exit status is 1 when a mutation survived or
could not be applied, 0 when every one was caught.
"""
import argparse
import os
import pathlib
import signal
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


class Mutation:
    def __init__(self, line_number, program, gtest_filter, path, find, replace):
        self.line_number = line_number
        self.program = program
        self.gtest_filter = gtest_filter
        self.path = path
        self.find = find
        self.replace = replace

    def describe(self):
        shown = lambda text: text.replace("\n", "\\n").strip() or "(nothing)"
        return f"{self.path}: {shown(self.find)} -> {shown(self.replace)}"


def parse_list(list_path):
    mutations = []
    for number, raw in enumerate(list_path.read_text().splitlines(), start=1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        fields = line.split(None, 2)
        if len(fields) < 3 or " ~>" not in " " + fields[2]:
            sys.exit(f"{list_path}:{number}: expected 'PROGRAM FILE FIND ~> REPLACE'")
        find, _, replace = (" " + fields[2]).partition(" ~>")
        program, _, gtest_filter = fields[0].partition(":")
        unescape = lambda text: text.strip().replace("\\n", "\n")
        mutations.append(Mutation(number, program, gtest_filter, fields[1],
                                  unescape(find), unescape(replace)))
    return mutations


def run(command, timeout, env=None):
    """Exit status of command, or None when it ran past timeout."""
    try:
        return subprocess.run(command, cwd=ROOT, env=env, timeout=timeout,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
    except subprocess.TimeoutExpired:
        return None


def try_mutation(mutation, build_dir, timeout):
    """One of 'caught', 'survived', 'no build', 'not found', 'ambiguous'."""
    source = ROOT / mutation.path
    original = source.read_text()
    count = original.count(mutation.find)
    if count == 0:
        return "not found"
    if count > 1:
        return "ambiguous"
    source.write_text(original.replace(mutation.find, mutation.replace, 1))
    try:
        built = run(["cmake", "--build", str(build_dir), "-j2", "--target", mutation.program],
                    timeout=1800)
        if built != 0:
            return "no build"
        command = [str(build_dir / "tests" / mutation.program)]
        if mutation.gtest_filter:
            command.append(f"--gtest_filter={mutation.gtest_filter}")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        env.setdefault("LSAN_OPTIONS", f"suppressions={ROOT}/tests/lsan.supp:print_suppressions=0")
        passed = run(command, timeout=timeout, env=env)
        # A test program that hangs past the deadline counts as caught.
        return "survived" if passed == 0 else "caught"
    finally:
        source.write_text(original)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--list", type=pathlib.Path, default=ROOT / "tools" / "mutations.txt")
    parser.add_argument("--build", type=pathlib.Path, default=ROOT / "build-tests")
    parser.add_argument("--only", default="", help="only mutations whose file or find text holds this")
    parser.add_argument("--timeout", type=int, default=600, help="seconds for one test run")
    args = parser.parse_args()
    build_dir = args.build.resolve()
    if not (build_dir / "build.ninja").exists() and not (build_dir / "Makefile").exists():
        sys.exit(f"no test build in {build_dir}: run scripts/test.sh first")
    # Ctrl-C still puts the file back (try_mutation's finally).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(130))

    mutations = [m for m in parse_list(args.list)
                 if args.only in m.path or args.only in m.find]
    results = []
    for index, mutation in enumerate(mutations, start=1):
        print(f"[{index}/{len(mutations)}] {mutation.describe()}", flush=True)
        outcome = try_mutation(mutation, build_dir, args.timeout)
        print(f"    {outcome}", flush=True)
        results.append((mutation, outcome))
    # Rebuild the untouched programs, so the build tree matches the sources again.
    for program in sorted({m.program for m in mutations}):
        run(["cmake", "--build", str(build_dir), "-j2", "--target", program], timeout=1800)

    survivors = [(m, o) for m, o in results if o != "caught"]
    print(f"\n{len(results) - len(survivors)} of {len(results)} mutations caught.")
    for mutation, outcome in survivors:
        print(f"  {outcome:>9}  {args.list.name}:{mutation.line_number}  {mutation.describe()}")
    return 1 if survivors else 0


if __name__ == "__main__":
    sys.exit(main())
