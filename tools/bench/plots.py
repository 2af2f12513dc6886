"""The bench report's plots, drawn by gnuplot into PNG files.

Each function takes what it shows (figures by key, samples by key), the line that names the
machine and the date, and the PNG's path; it returns True when it drew the plot, False when
the run holds nothing for it. gnuplot's failures raise PlotError with what gnuplot said.
"""

import math
import os
import subprocess
import tempfile

from atomic_file import write_atomically

WIDTH, HEIGHT = 1100, 560
# Twelve colours told apart easily: the key path draws eleven curves on one plot.
COLOURS = ["#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd", "#8c564b", "#e377c2",
           "#17becf", "#7f7f7f", "#bcbd22", "#000000", "#aec7e8"]


class PlotError(Exception):
    pass


def quote(text):
    """A gnuplot string literal."""
    escaped = str(text).replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
    return f'"{escaped}"'


def header(title, machine, width=WIDTH, height=HEIGHT, panels=0):
    """The terminal and the title, with the machine and the date under it on every plot; with
    panels, a multiplot of that many side by side under the one title."""
    heading = quote(title + "\n" + machine)
    lines = [
        f'set terminal pngcairo size {width},{height} font "DejaVu Sans,10" noenhanced',
        "set grid lc rgb '#d0d0d0'",
        "set border lc rgb '#404040'",
    ]
    if panels:
        lines.append(f'set multiplot layout 1,{panels} title {heading} font ",12"')
    else:
        # Centred on the whole picture rather than over the plot, which long labels push right.
        lines += [
            f'set label 101 {quote(title)} at screen 0.5, screen {1 - 20 / height:.4f} '
            'center font ",12"',
            f"set label 102 {quote(machine)} at screen 0.5, screen {1 - 40 / height:.4f} center",
            f"set tmargin at screen {1 - 58 / height:.4f}",
        ]
    return "\n".join(lines)


def draw(script, data, path):
    """Runs gnuplot on script, in which {data} names the folder of the data files written from
    `data` (file name to text) and {output} the PNG; the PNG replaces `path` whole."""
    with tempfile.TemporaryDirectory(prefix="zuno-plot-") as folder:
        for name, text in data.items():
            with open(os.path.join(folder, name), "w", encoding="utf-8") as file:
                file.write(text)
        output = os.path.join(folder, "plot.png")
        text = script.replace("{data}", folder.replace('"', "")).replace("{output}", output)
        text = f"set output {quote(output)}\n" + text
        done = subprocess.run(["gnuplot"], input=text, capture_output=True, text=True)
        if done.returncode != 0 or not os.path.exists(output):
            raise PlotError(f"gnuplot failed for {os.path.basename(path)}: {done.stderr.strip()}")
        with open(output, "rb") as file:
            write_atomically(path, file.read())


def sorted_positive(values, floor):
    """The values sorted, each at least `floor`, so that a log axis can show a zero."""
    return sorted(max(value, floor) for value in values)


def cumulative_text(values):
    """`value percent` lines of a cumulative curve: the share of values at or below each."""
    count = len(values)
    return "".join(f"{value:.9g} {100.0 * (i + 1) / count:.6g}\n" for i, value in enumerate(values))


def log_range(values):
    low = min(values)
    high = max(values)
    bottom = 10 ** math.floor(math.log10(low))
    top = 10 ** math.ceil(math.log10(high))
    if top <= high * 1.05:
        top *= 2
    return bottom, top


def percentile(values, fraction):
    """As the bench programs compute it: the sorted value at fraction × (n − 1), rounded down."""
    ordered = sorted(values)
    return ordered[int(fraction * (len(ordered) - 1))] if ordered else 0.0


def recorded_or_computed(figures, key, values, fraction):
    """The figure the bench recorded under key, else the percentile of the samples: the legends
    then give the numbers of the report's tables."""
    figure = figures.get(key)
    return figure.value if figure else percentile(values, fraction)


def macro_delay_error(samples, figures, machine, path):
    """Histogram and cumulative curve of each delay's error, the service beside chained Sleep."""
    players = [(key, label) for key, label in (
        ("service.macro.ours", "the service (deadlines)"),
        ("service.macro.chained_sleep", "chained Sleep waits"),
    ) if samples.get(key + ".error")]
    if not players:
        return False
    # Errors span decades (hundredths of a millisecond to a tick): log bins, zeros in the first.
    floor = 0.001
    every = [max(v, floor) for key, _ in players for v in samples[key + ".error"]]
    bottom, top = log_range(every)
    bins = 40
    step = (math.log10(top) - math.log10(bottom)) / bins
    data, plots, cumulative = {}, [], []
    for index, (key, label) in enumerate(players):
        values = sorted_positive(samples[key + ".error"], floor)
        counts = [0] * bins
        for value in values:
            counts[min(bins - 1, int((math.log10(value) - math.log10(bottom)) / step))] += 1
        lines = []
        for b, count in enumerate(counts):
            if count:
                low = 10 ** (math.log10(bottom) + b * step)
                high = 10 ** (math.log10(bottom) + (b + 1) * step)
                lines.append(f"{math.sqrt(low * high):.9g} {count} {low:.9g} {high:.9g}\n")
        data[f"hist{index}"] = "".join(lines)
        data[f"cdf{index}"] = cumulative_text(values)
        colour = COLOURS[index]
        median = recorded_or_computed(figures, key + ".median", values, 0.5)
        p99 = recorded_or_computed(figures, key + ".p99", values, 0.99)
        name = f"{label}: median {median:.3f}, p99 {p99:.3f} ms"
        plots.append(f"'{{data}}/hist{index}' using 1:2:3:4:(0.5):2 with boxxyerror "
                     f"fs transparent solid 0.45 lc rgb '{colour}' title {quote(name)}")
        cumulative.append(f"'{{data}}/cdf{index}' using 1:2 with steps lw 2 lc rgb '{colour}' "
                          f"title {quote(label)}")
    count = max(len(samples[key + ".error"]) for key, _ in players)
    script = "\n".join([
        header(f"Macro delay error: each of {count} delays of a 200-event macro, "
               "the service against chained Sleep waits", machine, 1200, 600, panels=2),
        "set logscale x 10",
        f"set xrange [{bottom}:{top}]",
        "set xlabel 'error of one delay (ms, log scale; an error of 0 at 0.001)'",
        "set ylabel 'delays (count, log scale)'",
        "set logscale y 10",
        "set yrange [0.5:*]",
        "set key top right box opaque",
        "set title 'Histogram'",
        "plot " + ", \\\n  ".join(plots),
        "unset logscale y",
        "set yrange [0:100]",
        "set ytics 0,10,100",
        "set ylabel 'delays with this error or less (%)'",
        "set key bottom right box opaque",
        "set arrow 1 from graph 0, first 50 to graph 1, first 50 nohead dt 2 lc rgb '#606060'",
        "set arrow 2 from graph 0, first 99 to graph 1, first 99 nohead dt 2 lc rgb '#606060'",
        "set label 1 'median' at graph 0.01, first 52",
        "set label 2 '99th percentile' at graph 0.01, first 96.5",
        "set title 'Cumulative (percentiles)'",
        "plot " + ", \\\n  ".join(cumulative),
        "unset multiplot",
    ])
    draw(script, data, path)
    return True


WHOLE_PATH = "service.key_path.control_command_to_the_hook"


def key_path(samples, order, figures, machine, path):
    """A cumulative curve per stage of the key path, in the order an event passes them, each
    named as the bench printed it (the words of its median figure)."""
    prefix = "service.key_path."
    keys = [key for key in order if key.startswith(prefix) and samples.get(key)]
    if not keys:
        return False
    floor = 0.001
    data, plots = {}, []
    every = []
    for index, key in enumerate(keys):
        values = sorted_positive(samples[key], floor)
        every += values
        data[f"stage{index}"] = cumulative_text(values)
        if key == WHOLE_PATH:
            label, median = "the whole path: press command to the hook", "service.key.median"
        else:
            label, median = key[len(prefix):].replace("_", " "), key + ".median"
            if median in figures and figures[median].words:
                label = figures[median].words.removesuffix(", median")
                label = label.removeprefix("key path stage: ")
        label = f"{label}: median {recorded_or_computed(figures, median, values, 0.5):.3f} ms"
        whole = key in (WHOLE_PATH, prefix + "semaphore_release_to_the_hook",
                        prefix + "key_event_to_the_synthetic_input", prefix + "key_event_to_the_hook")
        style = f"lw {3 if whole else 2} dt {2 if whole else 1}"
        plots.append(f"'{{data}}/stage{index}' using 1:2 with steps {style} "
                     f"lc rgb '{COLOURS[index % len(COLOURS)]}' title {quote(label)}")
    bottom, top = log_range(every)
    count = max(len(samples[key]) for key in keys)
    script = "\n".join([
        header(f"Key path latency by stage: {count} presses of the calculator key "
               "(dashed: spans of several stages)", machine, 1400, 820),
        "set logscale x 10",
        f"set xrange [{bottom}:{top}]",
        "set yrange [0:100]",
        "set ytics 0,10,100",
        "set xlabel 'time in the stage (ms, log scale)'",
        "set ylabel 'presses with this time or less (%)'",
        "set key below maxrows 6 box",
        "set bmargin 12",
        "set arrow 1 from graph 0, first 99 to graph 1, first 99 nohead dt 2 lc rgb '#606060'",
        "set label 1 '99th percentile' at graph 0.01, first 96.5",
        "plot " + ", \\\n  ".join(plots),
    ])
    draw(script, data, path)
    return True


def bars(entries, title, xlabel, machine, path, height=None):
    """Horizontal bars, one per (label, value, unit), each with its value written beside it; a
    log axis when the values span more than twenty times."""
    entries = [entry for entry in entries if entry[1] is not None]
    if not entries:
        return False
    values = [value for _, value, _ in entries]
    positive = [value for value in values if value > 0]
    logarithmic = bool(positive) and max(positive) / min(positive) > 20
    if logarithmic:
        # A decade below the smallest bar, so that the smallest still shows its length.
        low, high = log_range(positive)
        low /= 10
        base = low
    else:
        low, high = 0, max(values + [0]) * 1.25 or 1
        base = 0
    lines = []
    for row, (label, value, unit) in enumerate(reversed(entries)):
        shown = max(value, base)
        text = f"{value:,.0f}" if abs(value) >= 100 else f"{value:.3g}"
        lines.append(f"{row} {base:.9g} {shown:.9g} {quote(label)} {quote(f'{text} {unit}')} "
                     f"{row % len(COLOURS)}\n")
    rows = len(entries)
    script = "\n".join([
        header(title, machine, WIDTH, height or max(300, 110 + 48 * rows)),
        "set logscale x 10" if logarithmic else "unset logscale x",
        f"set xrange [{low}:{high * (3 if logarithmic else 1)}]",
        f"set yrange [-0.6:{rows - 0.4}]",
        f"set xlabel {quote(xlabel)}",
        "set grid noytics",
        "unset key",
        "set style fill solid 0.7",
        "set ytics scale 0",
        "plot '{data}/bars' using ($2):1:2:3:($1-0.32):($1+0.32):ytic(4) with boxxyerror "
        "lc rgb '#35A0DE', \\\n  '' using 3:1:5 with labels left offset 0.6,0",
    ])
    draw(script, {"bars": "".join(lines)}, path)
    return True


def firmware_blocks(samples, figures, machine, path):
    """The time of each firmware block in turn against the loader's own waits."""
    blocks = samples.get("firmware.block")
    if not blocks:
        return False
    floor = figures["firmware.block.floor"].value if "firmware.block.floor" in figures else None
    mean = sum(blocks) / len(blocks)
    data = {"blocks": "".join(f"{i + 2} {value:.9g}\n" for i, value in enumerate(blocks))}
    low = min(blocks + ([floor] if floor else []))
    high = max(blocks)
    margin = max(1.0, (high - low) * 0.1)
    plots = [f"'{{data}}/blocks' using 1:2 with linespoints pt 7 ps 0.6 lc rgb '#1f77b4' "
             f"title {quote('time per block')}",
             f"{mean:.9g} with lines lw 2 lc rgb '#2ca02c' title {quote(f'mean {mean:.2f} ms')}"]
    title = f"Firmware download: time per block, {len(blocks) + 1} blocks at real speed"
    if floor:
        plots.append(f"{floor:.9g} with lines lw 2 dt 2 lc rgb '#d62728' "
                     f"title {quote(f'the loader dialogue waits {floor:.0f} ms (floor)')}")
        title += f"; the updater's own cost {100 * (mean - floor) / floor:.2f} % above the floor"
    script = "\n".join([
        header(title, machine),
        f"set xrange [1:{len(blocks) + 2}]",
        f"set yrange [{low - margin:.9g}:{high + margin:.9g}]",
        "set xlabel 'block (the time since the one before)'",
        "set ylabel 'time per block (ms)'",
        "set key top right box opaque",
        "plot " + ", \\\n  ".join(plots),
    ])
    draw(script, data, path)
    return True
