#!/usr/bin/env python3
"""Fails when a C++ file git tracks is not formatted by the project's .clang-format.

Prints each such file with its first differing line and the command that fixes it.
"""
import argparse
import concurrent.futures
import os
import subprocess
import sys

PATTERNS = ["*.h", "*.hpp", "*.cpp", "*.cc"]
BATCH = 24


def tracked_sources(root):
    out = subprocess.run(["git", "-C", root, "ls-files", "-z", "--"] + PATTERNS,
                         check=True, capture_output=True).stdout
    names = [n for n in out.decode("utf-8").split("\0") if n]
    # A tracked file deleted in the working copy has nothing to format.
    return [n for n in names if os.path.isfile(os.path.join(root, n))]


def unformatted(clang_format, root, names):
    """(file, first violation line) for each file of the batch clang-format would change."""
    result = subprocess.run([clang_format, "--dry-run", "--Werror", "--style=file"] + names,
                            cwd=root, capture_output=True, text=True)
    if result.returncode == 0:
        return []
    first = {}
    for line in result.stderr.splitlines():
        # path:line:col: error: code should be clang-formatted [-Wclang-format-violations]
        path, sep, rest = line.partition(":")
        if sep and path in names and path not in first:
            first[path] = rest.split(":", 1)[0]
    if not first:
        raise RuntimeError(f"{clang_format} failed: {result.stderr.strip()}")
    return sorted(first.items())


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--clang-format", default="clang-format")
    parser.add_argument("--root", default=".")
    args = parser.parse_args(argv)
    names = tracked_sources(args.root)
    batches = [names[i:i + BATCH] for i in range(0, len(names), BATCH)]
    bad = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for found in pool.map(lambda b: unformatted(args.clang_format, args.root, b), batches):
            bad.extend(found)
    for path, line in sorted(bad):
        print(f"{path}:{line}: not formatted; run: {args.clang_format} -i {path}")
    if bad:
        print(f"{len(bad)} of {len(names)} tracked C++ files are not clang-format clean", file=sys.stderr)
        return 1
    print(f"{len(names)} tracked C++ files are clang-format clean")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
