#!/usr/bin/env python3
"""Finds coroutines that keep a reference or raw pointer into the session across a co_await.

check-session-refs.py BUILD_DIR [SOURCE_DIR...] runs session-refs.query with clang-query over each source of the
compilation database under the given folders (src/ by default) that awaits, prints each finding and fails if there
is one. A pointer parameter is a finding in itself; a local is one when a wait of its scope follows its binding.
check-session-refs.py --self-test holds the query to the cases of sample.cpp."""

import json
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

HERE = Path(__file__).resolve().parent
QUERY = HERE / "session-refs.query"
NOTE = re.compile(r'^(.*?):(\d+):(\d+): note: "(\w+)" binds here$')


def findings(source, database=None):
    where = ["-p", str(database)] if database else []
    rest = [] if database else ["--", "-std=c++20"]
    run = subprocess.run(["clang-query-19", *where, "-f", str(QUERY), source, *rest],
                         capture_output=True, text=True, check=False)
    if run.returncode != 0:
        sys.stderr.write(run.stdout + run.stderr)
        raise SystemExit(f"clang-query failed on {source}")
    found = set()
    for match in run.stdout.split("\nMatch #")[1:]:
        binds = {}
        for line in match.splitlines():
            note = NOTE.match(line)
            if note:
                binds[note.group(4)] = (note.group(1), int(note.group(2)), int(note.group(3)))
        held, wait = binds.get("held"), binds.get("await")
        if held and (wait is None or wait > held):
            found.add(held)
    return found


def self_test():
    sample = HERE / "sample.cpp"
    marked = {number for number, line in enumerate(sample.read_text().splitlines(), 1) if line.endswith("// kept")}
    found = {line for _, line, _ in findings(str(sample))}
    if found != marked:
        print(f"sample.cpp: found on lines {sorted(found)}, marked on {sorted(marked)}")
        return 1
    print(f"sample.cpp: the {len(marked)} marked lines and nothing else")
    return 0


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    if sys.argv[1] == "--self-test":
        return self_test()
    build_dir = Path(sys.argv[1]).resolve()
    root = HERE.parent.parent
    folders = [Path(arg).resolve() for arg in sys.argv[2:]] or [root / "src"]
    entries = json.loads((build_dir / "compile_commands.json").read_text())
    sources = sorted({
        entry["file"] for entry in entries
        if any(Path(entry["file"]).is_relative_to(folder) for folder in folders)
        and "co_await" in Path(entry["file"]).read_text(errors="replace")
    })
    jobs = int(os.environ.get("JOBS", os.cpu_count() or 1))
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        found = sorted(set().union(*pool.map(lambda source: findings(source, build_dir), sources)))
    for path, line, column in found:
        print(f"{path}:{line}:{column}: kept into the session across a co_await: hold a Ref or Ptr, "
              "or look it up again after the wait")
    print(f"{len(sources)} sources read, {len(found)} found")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
