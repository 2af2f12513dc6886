"""The report maker without gnuplot: what it reads from the programs' files and what it writes."""

import contextlib
import io
import os
import tempfile
import unittest
from unittest import mock

import report


def write(directory, name, text):
    with open(os.path.join(directory, name), "w", encoding="utf-8") as file:
        file.write(text)


class ReadSamplesTest(unittest.TestCase):
    def test_samples_in_the_order_recorded_and_damage_skipped(self):
        with tempfile.TemporaryDirectory() as directory:
            write(directory, "samples.txt", "\n".join([
                "b.stage ms 3",
                "a.stage ms 2",
                "../outside ms 1",   # a key that would name a file elsewhere
                "half a line",
                "missing ms 4",      # listed, but its file is not there
                "",
            ]))
            write(directory, "b.stage.samples", "# ms\n1.5\n0\nnot-a-number\n2\n")
            write(directory, "a.stage.samples", "# ms\n7\n8\n")
            with contextlib.redirect_stderr(io.StringIO()) as err:
                samples, order = report.read_samples(directory)
        self.assertEqual(order, ["b.stage", "a.stage", "missing"])
        self.assertEqual(samples["b.stage"], [1.5, 0.0, 2.0])
        self.assertEqual(samples["a.stage"], [7.0, 8.0])
        self.assertEqual(samples["missing"], [])
        self.assertIn("line 3", err.getvalue())
        self.assertIn("line 4", err.getvalue())
        self.assertIn("not-a-number", err.getvalue())
        self.assertIn("missing.samples is missing", err.getvalue())


class MainTest(unittest.TestCase):
    def test_without_gnuplot_the_figures_are_written_and_the_plots_said_missing(self):
        with tempfile.TemporaryDirectory() as directory:
            write(directory, "figures.txt", "\n".join([
                "service.macro.ours.median 0.05 ms  macro delay error, the service: median",
                "store.ours.save_load 12.3 ms  ours",
                "broken",
                "service.macro.ours.median 0.06 ms  the later line of a key wins",
                "",
            ]))
            with mock.patch("shutil.which", return_value=None), \
                    contextlib.redirect_stdout(io.StringIO()), \
                    contextlib.redirect_stderr(io.StringIO()) as err:
                status = report.main(["report.py", directory, "win64"])
            self.assertEqual(status, 0)
            with open(os.path.join(directory, "report.txt"), encoding="utf-8") as file:
                lines = file.read().splitlines()
            with open(os.path.join(directory, "index.md"), encoding="utf-8") as file:
                index = file.read()
            self.assertEqual(sorted(os.listdir(directory)),
                             ["figures.txt", "index.md", "report.txt"])
        self.assertTrue(lines[0].startswith("# ") and "64-bit programs" in lines[0])
        self.assertEqual(lines[1:], [
            "service.macro.ours.median 0.06 ms  the later line of a key wins",
            "store.ours.save_load 12.3 ms  ours",
        ])
        self.assertIn("gnuplot is not installed", err.getvalue())
        self.assertIn("line 3", err.getvalue())
        self.assertIn("64-bit programs", index.splitlines()[2])
        self.assertIn("gnuplot is not installed", index)
        self.assertIn("| `store.ours.save_load` | 12.3 ms | ours |", index)


if __name__ == "__main__":
    unittest.main()
