"""The figures of a bench report, one a line: `key value unit  words`.

The bench programs append these lines to figures.txt (tools/bench/figures.h); the report keeps
the last line of each key in report.txt, sorted by key, so that two runs compare with diff.
"""

import math
from dataclasses import dataclass


@dataclass(frozen=True)
class Figure:
    key: str
    value: float
    unit: str
    words: str = ""


def format_value(value):
    """As the programs print them: whole tenths from 100 on, four significant digits below."""
    return f"{value:.1f}" if abs(value) >= 100 else f"{value:.4g}"


def format_line(figure):
    line = f"{figure.key} {format_value(figure.value)} {figure.unit}"
    return f"{line}  {figure.words}" if figure.words else line


def parse_line(line):
    """The figure on one line; ValueError saying what is wrong with a line that holds none."""
    parts = line.split(maxsplit=3)
    if len(parts) < 3:
        raise ValueError("not `key value unit  words`")
    key, value, unit = parts[:3]
    try:
        number = float(value)
    except ValueError:
        raise ValueError(f"the value {value!r} is not a number") from None
    if not math.isfinite(number):
        raise ValueError(f"the value {value!r} is not finite")
    return Figure(key, number, unit, parts[3].strip() if len(parts) > 3 else "")


def parse_text(text):
    """The figures of a file's text by key (a later line of a key wins) and, for each line that
    holds no figure, `line N: why`. Blank lines and lines starting with # are skipped."""
    figures, problems = {}, []
    for number, line in enumerate(text.splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        try:
            figure = parse_line(line)
        except ValueError as error:
            problems.append(f"line {number}: {error}: {line.strip()!r}")
            continue
        figures.pop(figure.key, None)
        figures[figure.key] = figure
    return figures, problems


def report_text(figures):
    """report.txt: one line per figure, sorted by key."""
    return "".join(format_line(figures[key]) + "\n" for key in sorted(figures))
