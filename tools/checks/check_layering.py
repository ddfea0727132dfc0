#!/usr/bin/env python3
"""Holds every #include under src/ to the library graph the build declares.

The build writes its modules, lowest first, to <build>/modules.txt
(target|folder|excluded sub-folders|links). A file may include:
  - its own module;
  - a module its module links directly, which is always one declared below it;
  - an outside library (glm, SDL, ...) its module reaches through its links.
Engine code never includes game code, and no module includes one declared above
it. A module that links something none of its sources include is reported too,
so the links say what the code really uses.

Each finding is printed as  path:line: #include "x": why  and the exit code is 1.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# Outside libraries by the first part of their include path, and the imported
# target that provides it. Headers of libraries without a target (stb) are free.
OUTSIDE = {
    "glm": "glm::glm",
    "nlohmann": "nlohmann_json::nlohmann_json",
    "spdlog": "spdlog::spdlog",
    "tbb": "TBB::tbb",
    "oneapi": "TBB::tbb",
    "box2d": "box2d::box2d",
    "curl": "CURL::libcurl",
    "epoxy": "PkgConfig::EPOXY",
    "AL": "PkgConfig::OPENAL",
    "CLI": "CLI11::CLI11",
    "imgui.h": "PkgConfig::IMGUI",
    "backends": "PkgConfig::IMGUI",
    "SDL.h": "SDL2::SDL2",
    "SDL2": "SDL2::SDL2",
    "boost": "cropchain_backtrace",
}
# A target that stands for every module declared before it (the executable's).
AGGREGATE = "cropchain_all"
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")


class Module:
    def __init__(self, rank, target, folder, excludes, links):
        self.rank = rank
        self.target = target
        self.folder = folder.rstrip("/")
        self.excludes = excludes
        self.links = links

    def leaves_out(self, rel_path):
        return any(rel_path.startswith(f"{self.folder}/{e}/") for e in self.excludes)

    @property
    def is_engine(self):
        return self.folder == "src/engine" or self.folder.startswith("src/engine/")

    @property
    def is_aggregate(self):
        return AGGREGATE in self.links

    @property
    def name(self):
        return self.folder[len("src/"):] if self.folder.startswith("src/") else self.folder


def read_modules(path):
    modules = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line:
                continue
            target, folder, excludes, links = (line.split("|") + ["", "", ""])[:4]
            modules.append(Module(len(modules), target, folder,
                                  [e for e in excludes.split(",") if e],
                                  [d for d in links.split(",") if d]))
    return modules


def module_of(rel_path, modules):
    """The module whose folder is the longest prefix of rel_path (a path from the repository root)."""
    best = None
    for m in modules:
        if rel_path.startswith(m.folder + "/") and (best is None or len(m.folder) > len(best.folder)):
            best = m
    return best


def outside_target(include):
    head = include.split("/", 1)[0]
    if head in OUTSIDE:
        return OUTSIDE[head]
    if head.startswith("SDL_"):
        return "SDL2::SDL2"
    return None


def link_closure(module, by_target):
    """Every target module reaches through its links (modules and outside libraries)."""
    seen = set()
    stack = list(module.links)
    while stack:
        t = stack.pop()
        if t in seen:
            continue
        seen.add(t)
        if t == AGGREGATE:
            stack.extend(m.target for m in by_target.values() if m.rank < module.rank)
        elif t in by_target:
            stack.extend(by_target[t].links)
    return seen


def source_files(root):
    for folder, dirs, files in os.walk(os.path.join(root, "src")):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def check(root, modules):
    """Returns the findings as printable lines."""
    by_target = {m.target: m for m in modules}
    closures = {m.target: link_closure(m, by_target) for m in modules}
    used = {m.target: set() for m in modules}
    findings = []
    for rel in source_files(root):
        own = module_of(rel, modules)
        if own is not None and own.leaves_out(rel):
            continue  # a sub-folder this build does not compile (the window front end in headless builds)
        if own is None:
            findings.append(f"{rel}:1: belongs to no library: declare its folder with cc_module "
                            f"in CMakeLists.txt (engine) or cmake/Game.cmake (game)")
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for number, text in enumerate(lines, 1):
            match = INCLUDE.match(text)
            if not match:
                continue
            quote, include = match.groups()
            where = f'{rel}:{number}: #include {quote}{include}{">" if quote == "<" else chr(34)}'
            if quote == "<":
                needed = outside_target(include)
                if needed is None:
                    continue
                used[own.target].add(needed)
                if needed not in closures[own.target]:
                    findings.append(f"{where}: {own.target} does not link {needed}")
                continue
            target_path = "src/" + include
            if not os.path.isfile(os.path.join(root, target_path)):
                local = os.path.normpath(os.path.join(os.path.dirname(rel), include)).replace(os.sep, "/")
                if not os.path.isfile(os.path.join(root, local)):
                    continue
                target_path = local
            other = module_of(target_path, modules)
            if other is None or other is own or other.leaves_out(target_path):
                continue
            used[own.target].add(other.target)
            if own.is_engine and not other.is_engine:
                findings.append(f"{where}: engine code never includes game code ({other.name})")
            elif other.rank > own.rank:
                findings.append(f"{where}: {own.name} may not include {other.name}, which sits above it")
            elif not own.is_aggregate and other.target not in own.links:
                findings.append(f"{where}: {own.target} does not link {other.target} "
                                f"(add it to the DEPS of {own.target} if the dependency is meant)")
    for m in modules:
        if m.is_aggregate:
            continue
        for link in m.links:
            if link not in used[m.target]:
                findings.append(f"{m.folder}: {m.target} links {link}, which none of its sources include")
    return findings


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--modules", required=True, help="modules.txt written by the build")
    parser.add_argument("--root", default=".", help="the repository root (holds src/)")
    args = parser.parse_args(argv)
    modules = read_modules(args.modules)
    if not modules:
        print(f"{args.modules}: no modules listed", file=sys.stderr)
        return 1
    findings = check(args.root, modules)
    for line in findings:
        print(line)
    if findings:
        print(f"{len(findings)} include(s) or link(s) disagree with the layering "
              f"(order and links: CMakeLists.txt, cmake/Game.cmake)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
