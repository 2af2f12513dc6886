"""The comparison of two bench reports: which figures moved, and what a damaged line does."""

import contextlib
import io
import os
import tempfile
import unittest

import compare
from figure_lines import Figure, parse_line, parse_text, report_text


def figures(text):
    parsed, problems = parse_text(text)
    assert not problems, problems
    return parsed


class CompareTest(unittest.TestCase):
    def test_changes_by_case(self):
        cases = [
            # (what, old report, new report, expected [(key, kind)])
            ("moved up", "a 10 ms", "a 12.5 ms", [("a", "up")]),
            ("moved down", "a 10 ms", "a 7.9 ms", [("a", "down")]),
            ("within 20 % up", "a 10 ms", "a 11.9 ms", []),
            ("within 20 % down", "a 10 ms", "a 8.1 ms", []),
            ("exactly 20 % is within", "a 100 ms", "a 120 ms", []),
            ("a negative figure moving away from zero", "d -10 ms", "d -13 ms", [("d", "down")]),
            ("a negative figure within", "d -10 ms", "d -9 ms", []),
            ("figure new", "a 10 ms", "a 10 ms\nb 3 ms", [("b", "new")]),
            ("figure gone", "a 10 ms\nb 3 ms", "a 10 ms", [("b", "gone")]),
            ("zero old value, now not", "z 0 %", "z 0.01 %", [("z", "up")]),
            ("zero old value, still zero", "z 0 %", "z 0 %", []),
            ("zero old value, now below zero", "z 0 ms", "z -1 ms", [("z", "down")]),
            ("another unit", "a 10 ms", "a 10 us", [("a", "unit")]),
            ("identical", "a 10 ms  words\nb 1 x", "b 1 x\na 10 ms  other words", []),
        ]
        for what, old, new, expected in cases:
            with self.subTest(what):
                changes = compare.compare(figures(old), figures(new))
                self.assertEqual([(c.key, c.kind) for c in changes], expected)

    def test_descriptions_give_old_and_new(self):
        old = figures("a 10 ms\nb 2 x\nz 0 %\ng 5 MB")
        new = figures("a 15 ms\nb 1 x\nz 0.5 %\nn 7 MB")
        lines = [c.describe() for c in compare.compare(old, new)]
        self.assertEqual(lines, [
            "a: 10 → 15 ms (+50 %)",
            "b: 2 → 1 x (-50 %)",
            "g: gone, was 5 MB",
            "n: new, 7 MB",
            "z: 0 → 0.5 % (from zero)",
        ])


class LineTest(unittest.TestCase):
    def test_lines(self):
        self.assertEqual(parse_line("store.ours 12.35 ms  save + load, ours"),
                         Figure("store.ours", 12.35, "ms", "save + load, ours"))
        self.assertEqual(parse_line("store.ratio 1234.6 x"), Figure("store.ratio", 1234.6, "x"))

    def test_malformed_lines_are_named_and_skipped(self):
        text = "\n".join([
            "# a comment",
            "good 1 ms",
            "",
            "short 1",
            "word many ms",
            "inf inf ms",
            "nan nan ms",
            "good 2 ms  a later line of a key wins",
        ])
        parsed, problems = parse_text(text)
        self.assertEqual(list(parsed), ["good"])
        self.assertEqual(parsed["good"].value, 2)
        self.assertEqual([p.split(":")[0] for p in problems],
                         ["line 4", "line 5", "line 6", "line 7"])

    def test_report_text_is_sorted_and_reads_back(self):
        parsed = figures("b 1234.56 ms  b's words\na 0.000123 %\nc -3.25 ms")
        text = report_text(parsed)
        self.assertEqual(text, "a 0.000123 %\nb 1234.6 ms  b's words\nc -3.25 ms\n")
        self.assertEqual(report_text(figures(text)), text)


class MainTest(unittest.TestCase):
    def run_main(self, old_text, new_text):
        with tempfile.TemporaryDirectory() as directory:
            paths = []
            for name, text in (("old.txt", old_text), ("new.txt", new_text)):
                path = os.path.join(directory, name)
                if text is not None:
                    with open(path, "w", encoding="utf-8") as file:
                        file.write(text)
                paths.append(path)
            out, err = io.StringIO(), io.StringIO()
            with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
                status = compare.main(["compare.py"] + paths)
            return status, out.getvalue(), err.getvalue()

    def test_a_moved_figure_is_printed_and_is_not_a_failure(self):
        status, out, _ = self.run_main("a 10 ms\nb 1 ms\n", "a 30 ms\nb 1.1 ms\n")
        self.assertEqual(status, 0)
        self.assertIn("a: 10 → 30 ms (+200 %)", out)
        self.assertNotIn("b:", out)

    def test_nothing_moved(self):
        status, out, _ = self.run_main("a 10 ms\n", "a 10.5 ms\n")
        self.assertEqual(status, 0)
        self.assertIn("no figure moved", out)

    def test_a_malformed_line_is_reported_and_the_rest_compared(self):
        status, out, err = self.run_main("a 10 ms\nbroken\n", "a 20 ms\n")
        self.assertEqual(status, 0)
        self.assertIn("line 2", err)
        self.assertIn("a: 10 → 20 ms", out)

    def test_a_missing_report_is_an_error(self):
        status, _, err = self.run_main(None, "a 1 ms\n")
        self.assertEqual(status, 1)
        self.assertIn("old.txt", err)


if __name__ == "__main__":
    unittest.main()
