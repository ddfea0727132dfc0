#!/usr/bin/env python3
"""The format check in a scratch repository with the project's .clang-format:
only the tracked file that clang-format would change is reported."""
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_format  # noqa: E402

CLANG_FORMAT = os.environ.get("CLANG_FORMAT", "clang-format")


class FormatCheckTest(unittest.TestCase):
    def test_reports_the_tracked_unformatted_file_only(self):
        with tempfile.TemporaryDirectory() as root:
            shutil.copy(os.path.join(HERE, "..", "..", ".clang-format"), root)
            files = {
                "Clean.cpp": "int Add(int a, int b) {\n    return a + b;\n}\n",
                "src/Bad.h": "#pragma once\nint  Twice( int a ) {return 2*a;}\n",
                "Untracked.cpp": "int  x =1 ;\n",
            }
            for rel, text in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
                with open(os.path.join(root, rel), "w") as f:
                    f.write(text)
            subprocess.run(["git", "init", "-q", root], check=True)
            subprocess.run(["git", "-C", root, "add", "Clean.cpp", "src/Bad.h"], check=True)
            out = io.StringIO()
            with redirect_stdout(out):
                code = check_format.main(["--clang-format", CLANG_FORMAT, "--root", root])
            self.assertEqual(code, 1)
            self.assertEqual(out.getvalue().splitlines(),
                             [f"src/Bad.h:2: not formatted; run: {CLANG_FORMAT} -i src/Bad.h"])


if __name__ == "__main__":
    unittest.main()
