#!/usr/bin/env python3
"""How hubdoc tells senders from listeners, and what it renders for a small hub."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hubdoc  # noqa: E402


def roles(snippet):
    return list(hubdoc.uses_in(hubdoc.strip_comments_and_strings(snippet)))


class ClassifyTest(unittest.TestCase):
    def test_each_way_of_using_a_channel(self):
        cases = [
            ("Core::Hub::TapDown.Fire(p);", [("TapDown", "sender")]),
            ("Hub::LevelGenerated.OnNext(level);", [("LevelGenerated", "sender")]),
            ("SignalsFramework::SignalExt::Fire( Hub::Cleanup);", [("Cleanup", "sender")]),
            ("Hub::GameStarted\n    .Subscribe([this] { Go(); })\n    .AddTo(_ltt);", [("GameStarted", "listener")]),
            ("Hub::Cleanup.AsObservable().Where(f).Subscribe(g);", [("Cleanup", "listener")]),
            ("Hub::TapUp.SubscriberCount()", [("TapUp", "other")]),
            ("Forward(Hub::TapUp, x);", [("TapUp", "other")]),
            ("// Hub::TapUp.Fire();\n/* Hub::TapDown.Fire(p); */ f(\"Hub::TapHeld.Fire()\");", []),
            ("Hub::A.Subscribe([] { Hub::B.Fire(); });", [("A", "listener"), ("B", "sender")]),
        ]
        for snippet, expected in cases:
            with self.subTest(snippet):
                self.assertEqual(roles(snippet), expected)


class RenderTest(unittest.TestCase):
    HUB = (
        "#define CROPCHAIN_HUB_CHANNELS(X) \\\n"
        "    X(SIGNAL, Signal<int SIGNALS_COMMA bool>, Both) \\\n"
        "    X(SUBJECT, Rx::Subject<Rx::Unit>, OnlySent) \\\n"
        "    X(SIGNAL, Signal<>, OnlyHeard) \\\n"
        "    X(SIGNAL, Signal<>, Unused)\n"
        "#define NOT_A_CHANNEL X(SIGNAL, Signal<>, Ignored)\n"
    )
    SOURCES = {
        "src/a/Sender.cpp": "void S() { Hub::Both.Fire(1, true); Hub::OnlySent.OnNext({}); }\n",
        "src/b/Listener.h": "void L() { Hub::Both.Subscribe(f); Hub::OnlyHeard.Subscribe(g); Hub::Unknown.Fire(); }\n",
        "src/core/signals/Hub.cpp": "void R() { Hub::Unused.Fire(); }\n",
    }

    def test_rows_and_status_marks(self):
        with tempfile.TemporaryDirectory() as root:
            files = dict(self.SOURCES)
            files[hubdoc.HUB_HEADER] = self.HUB
            for rel, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
                with open(os.path.join(root, rel), "w") as f:
                    f.write(text)
            text = hubdoc.render(hubdoc.collect(root))
        rows = [line for line in text.splitlines() if line.startswith("| `")]
        self.assertEqual(rows, [
            "| `Both` | signal | `Signal<int, bool>` | `a/Sender` | `b/Listener` |  |",
            "| `OnlySent` | subject | `Rx::Subject<Rx::Unit>` | `a/Sender` | — | **no listener** |",
            "| `OnlyHeard` | signal | `Signal<>` | — | `b/Listener` | **no sender** |",
            "| `Unused` | signal | `Signal<>` | — | — | **unreferenced** |",
        ])
        self.assertIn("4 channels: 1 with senders and listeners, 1 with no listener, 1 with no sender, "
                      "1 unreferenced.", text)


if __name__ == "__main__":
    unittest.main()
