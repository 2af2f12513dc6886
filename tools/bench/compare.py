#!/usr/bin/python3
"""Compares two bench reports (report.txt) and prints the figures that moved by more than 20 %,
up or down, and those that are new or gone. Always exits 0 when both files could be read: a
figure that moved is news for the reader, not a failed bench.

    compare.py OLD NEW
"""

import sys
from dataclasses import dataclass

from figure_lines import format_value, parse_text

THRESHOLD = 0.20


@dataclass(frozen=True)
class Change:
    key: str
    kind: str  # "up", "down", "new", "gone" or "unit"
    old: object  # the Figure before, None when new
    new: object  # the Figure now, None when gone

    def describe(self):
        old, new = self.old, self.new
        if self.kind == "new":
            return f"{self.key}: new, {format_value(new.value)} {new.unit}"
        if self.kind == "gone":
            return f"{self.key}: gone, was {format_value(old.value)} {old.unit}"
        if self.kind == "unit":
            return (f"{self.key}: {format_value(old.value)} {old.unit} → "
                    f"{format_value(new.value)} {new.unit} (another unit)")
        if old.value == 0:
            moved = "from zero"
        else:
            moved = f"{100 * (new.value - old.value) / abs(old.value):+.0f} %"
        return (f"{self.key}: {format_value(old.value)} → {format_value(new.value)} {new.unit} "
                f"({moved})")


def moved(old_value, new_value, threshold=THRESHOLD):
    """Whether a figure moved by more than the threshold, as a share of its old size; any change
    from zero counts."""
    if old_value == 0:
        return new_value != 0
    return abs(new_value - old_value) / abs(old_value) > threshold


def compare(old, new, threshold=THRESHOLD):
    """The changes between two reports' figures (dicts by key), in key order."""
    changes = []
    for key in sorted(set(old) | set(new)):
        before, now = old.get(key), new.get(key)
        if before is None:
            changes.append(Change(key, "new", None, now))
        elif now is None:
            changes.append(Change(key, "gone", before, None))
        elif before.unit != now.unit:
            changes.append(Change(key, "unit", before, now))
        elif moved(before.value, now.value, threshold):
            changes.append(Change(key, "up" if now.value > before.value else "down", before, now))
    return changes


def read_report(path):
    with open(path, encoding="utf-8") as file:
        figures, problems = parse_text(file.read())
    for problem in problems:
        print(f"{path}: {problem}: skipped", file=sys.stderr)
    return figures


def main(argv):
    if len(argv) != 3:
        print("usage: compare.py OLD NEW", file=sys.stderr)
        return 2
    try:
        old, new = read_report(argv[1]), read_report(argv[2])
    except OSError as error:
        print(f"compare: {error.filename}: {error.strerror}", file=sys.stderr)
        return 1
    changes = compare(old, new)
    if not changes:
        print(f"no figure moved by more than {THRESHOLD * 100:.0f} % since {argv[1]}")
        return 0
    print(f"figures that moved by more than {THRESHOLD * 100:.0f} % since {argv[1]}:")
    for change in changes:
        print(f"  {change.describe()}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
