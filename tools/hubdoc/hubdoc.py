#!/usr/bin/env python3
"""Writes docs/hub.md: every channel of the event hub with the code that sends on
it and the code that listens to it.

The channels come from the CROPCHAIN_HUB_CHANNELS list in src/core/signals/Hub.h;
senders and listeners from every use of Hub::<Channel> under src/:
  sender    Hub::X.Fire(...), Hub::X.OnNext(...), SignalExt::Fire(Hub::X, ...)
  listener  Hub::X.Subscribe(...), Hub::X.AsObservable(), or any operator chained on it
  other     any other use (passed along, counted), listed so nothing is hidden

  hubdoc.py            rewrite docs/hub.md
  hubdoc.py --check    exit 1 with a diff when docs/hub.md is not what the code says
"""
import argparse
import difflib
import os
import re
import sys

HUB_HEADER = "src/core/signals/Hub.h"
HUB_FILES = {"src/core/signals/Hub.h", "src/core/signals/Hub.cpp"}
DOC = "docs/hub.md"
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp")

CHANNEL = re.compile(r"X\(\s*(SIGNAL|SUBJECT)\s*,\s*(.*)\s*,\s*(\w+)\s*\)\s*\\?\s*$")
USE = re.compile(r"\bHub::(\w+)")
SENDS = {"Fire", "OnNext"}
NEITHER = {"SubscriberCount"}


class Channel:
    def __init__(self, kind, payload, name):
        self.kind = kind
        self.payload = payload
        self.name = name
        self.senders = set()
        self.listeners = set()
        self.others = set()


def read_channels(root):
    path = os.path.join(root, HUB_HEADER)
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    start = next((i for i, line in enumerate(lines) if line.startswith("#define CROPCHAIN_HUB_CHANNELS(X)")), None)
    if start is None:
        raise SystemExit(f"{HUB_HEADER}: no '#define CROPCHAIN_HUB_CHANNELS(X)' list")
    channels = []
    for line in lines[start + 1:]:
        match = CHANNEL.search(line)
        if match:
            kind, payload, name = match.groups()
            payload = payload.strip().replace(" SIGNALS_COMMA ", ", ").replace("SIGNALS_COMMA", ",")
            channels.append(Channel(kind, payload, name))
        if not line.rstrip().endswith("\\"):
            break
    if not channels:
        raise SystemExit(f"{HUB_HEADER}: the channel list holds no X(kind, type, name) entries")
    return channels


def strip_comments_and_strings(text):
    """Blanks out comments, string and character literals, keeping line breaks."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def classify(code, start, end):
    """'sender', 'listener' or 'other' for the Hub::X spanning code[start:end]."""
    before = code[:start].rstrip()
    if re.search(r"SignalExt::Fire\s*\($", before):
        return "sender"
    after = re.match(r"\s*\.\s*(\w+)", code[end:])
    if not after:
        return "other"
    method = after.group(1)
    if method in SENDS:
        return "sender"
    if method in NEITHER:
        return "other"
    return "listener"


def uses_in(code):
    """(channel name, role) for each use of a hub channel in the code."""
    for match in USE.finditer(code):
        yield match.group(1), classify(code, match.start(), match.end())


def source_files(root):
    for folder, dirs, files in os.walk(os.path.join(root, "src")):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def collect(root):
    channels = read_channels(root)
    by_name = {c.name: c for c in channels}
    for rel in source_files(root):
        if rel in HUB_FILES:
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            code = strip_comments_and_strings(f.read())
        # One entry per class: Foo.h and Foo.cpp (and FooPart.cpp files) are named by
        # their folder and file stem.
        who = os.path.splitext(rel[len("src/"):])[0]
        for name, role in uses_in(code):
            channel = by_name.get(name)
            if channel is None:
                continue
            {"sender": channel.senders, "listener": channel.listeners, "other": channel.others}[role].add(who)
    return channels


def render(channels):
    def names(items):
        return ", ".join(f"`{w}`" for w in sorted(items)) or "—"

    def status(c):
        if not c.senders and not c.listeners:
            return "**unreferenced**"
        if not c.senders:
            return "**no sender**"
        if not c.listeners:
            return "**no listener**"
        return ""

    both = sum(1 for c in channels if c.senders and c.listeners)
    unreferenced = sum(1 for c in channels if not c.senders and not c.listeners)
    no_sender = sum(1 for c in channels if c.listeners and not c.senders)
    no_listener = sum(1 for c in channels if c.senders and not c.listeners)
    lines = [
        "# Hub channels",
        "",
        "Generated from the code; do not edit by hand. After changing a channel, a sender or a",
        "listener, regenerate it from the repository root with",
        "",
        "    python3 tools/hubdoc/hubdoc.py",
        "",
        "The `hub_doc_up_to_date` test fails while this file and the code disagree.",
        "",
        "Channels are the `CROPCHAIN_HUB_CHANNELS` list of `src/core/signals/Hub.h`. A sender fires",
        "the channel (`Fire`, `OnNext`, `SignalExt::Fire`); a listener subscribes to it or chains an",
        "operator on it. Code is named by its file under `src/` without the extension. *Other uses*",
        "are references that neither send nor listen (passed along, subscriber counts).",
        "",
        f"{len(channels)} channels: {both} with senders and listeners, {no_listener} with no listener, "
        f"{no_sender} with no sender, {unreferenced} unreferenced.",
        "",
        "| Channel | Kind | Payload | Senders | Listeners | Status |",
        "|---|---|---|---|---|---|",
    ]
    for c in channels:
        kind = "signal" if c.kind == "SIGNAL" else "subject"
        note = status(c)
        if c.others:
            note = (note + "; " if note else "") + "other uses: " + names(c.others)
        lines.append(f"| `{c.name}` | {kind} | `{c.payload}` | {names(c.senders)} | {names(c.listeners)} | {note} |")
    return "\n".join(lines) + "\n"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser.add_argument("--check", action="store_true", help="fail when docs/hub.md is stale instead of writing it")
    args = parser.parse_args(argv)
    text = render(collect(args.root))
    path = os.path.join(args.root, DOC)
    if not args.check:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return 0
    try:
        with open(path, encoding="utf-8") as f:
            current = f.read()
    except OSError as e:
        print(f"{DOC}: cannot read it ({e.strerror}); run: python3 tools/hubdoc/hubdoc.py")
        return 1
    if current == text:
        return 0
    diff = difflib.unified_diff(current.splitlines(), text.splitlines(), DOC, "from the code", lineterm="")
    print("\n".join(list(diff)[:60]))
    print(f"{DOC} is stale: run python3 tools/hubdoc/hubdoc.py and commit the result")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
