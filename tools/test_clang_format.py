"""Tests that tools/clang-format-14 runs clang-format 14.0 and refuses any other version."""
import os
import pathlib
import shutil
import subprocess
import tempfile
import textwrap
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parent / "clang-format-14"


class ClangFormat14Test(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.root = pathlib.Path(folder.name)
        # A copy of the script in a tree of its own, so its pinned copy is looked for under this tree.
        (self.root / "tools").mkdir()
        self.script = self.root / "tools" / "clang-format-14"
        shutil.copy2(SCRIPT, self.script)
        self.pinned = self.root / "build" / "tools" / "clang-format-14" / "clang-format"
        self.fakes = self.root / "fakes"
        self.fakes.mkdir()
        # Only what the script itself needs, so the system's own clang-format-14 is never found.
        system = self.root / "system"
        system.mkdir()
        for tool in ("bash", "dirname"):
            (system / tool).symlink_to(shutil.which(tool))
        self.path = f"{self.fakes}{os.pathsep}{system}"
        self.log = self.root / "ran.log"

    def fake(self, path, version_line):
        """A clang-format answering --version with version_line (failing if None) and logging each run."""
        path.parent.mkdir(parents=True, exist_ok=True)
        answer = f"echo '{version_line}'" if version_line is not None else "exit 1"
        path.write_text(
            textwrap.dedent(
                f"""\
                #!/bin/sh
                {{ printf %s "$0"; printf ' [%s]' "$@"; echo; }} >> '{self.log}'
                if [ "$1" = --version ]; then {answer}; exit 0; fi
                echo formatted
                exit 3
                """
            ),
            encoding="utf-8",
        )
        path.chmod(0o755)
        return path

    def run_script(self, *args):
        return subprocess.run(
            [str(self.script), *args], env={"PATH": self.path}, capture_output=True, text=True, timeout=30
        )

    def runs(self):
        """Each run of a fake so far, as its path and its arguments bracketed one by one."""
        return self.log.read_text(encoding="utf-8").splitlines() if self.log.exists() else []

    def test_another_version_is_refused_and_not_run(self):
        for version, named in (
            ("Debian clang-format version 15.0.7", "15.0.7"),
            ("clang-format version 13.0.1", "13.0.1"),
            ("clang-format version 1.4.0", "1.4.0"),
            (None, "no version"),
        ):
            with self.subTest(version=version):
                self.log.unlink(missing_ok=True)
                fake = self.fake(self.fakes / "clang-format-14", version)
                result = self.run_script("-i", "a.cpp")
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stdout, "")
                self.assertIn(f"not 14.0: {fake} (", result.stderr)
                self.assertIn(named, result.stderr)
                self.assertEqual(self.runs(), [f"{fake} [--version]"])

    def test_none_found_is_said(self):
        result = self.run_script("-i", "a.cpp")
        self.assertEqual(result.returncode, 1)
        self.assertIn("clang-format 14.0 is needed", result.stderr)
        self.assertIn(str(self.pinned), result.stderr)

    def test_version_14_0_on_path_is_run_with_the_arguments(self):
        fake = self.fake(self.fakes / "clang-format-14", "Ubuntu clang-format version 14.0.6-1ubuntu1")
        self.fake(self.pinned, "clang-format version 14.0.0")
        result = self.run_script("-i", "a b.cpp", "--style=file")
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertEqual(result.stdout, "formatted\n")
        self.assertEqual(self.runs(), [f"{fake} [--version]", f"{fake} [-i] [a b.cpp] [--style=file]"])

    def test_pinned_copy_is_run_when_the_one_on_path_is_another_version(self):
        on_path = self.fake(self.fakes / "clang-format-14", "clang-format version 18.1.3")
        pinned = self.fake(self.pinned, "clang-format version 14.0.6")
        result = self.run_script("--dry-run", "x.h")
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertEqual(
            self.runs(), [f"{on_path} [--version]", f"{pinned} [--version]", f"{pinned} [--dry-run] [x.h]"]
        )

    def test_pinned_copy_of_another_version_is_refused(self):
        pinned = self.fake(self.pinned, "clang-format version 17.0.6")
        result = self.run_script("x.h")
        self.assertEqual(result.returncode, 1)
        self.assertIn(f"not 14.0: {pinned} (clang-format version 17.0.6)", result.stderr)
        self.assertEqual(self.runs(), [f"{pinned} [--version]"])


if __name__ == "__main__":
    unittest.main()
