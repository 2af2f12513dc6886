#!/usr/bin/python3
"""Makes the bench report from what the bench programs recorded in its directory (figures.txt,
samples.txt and the .samples files, see tools/bench/figures.h):

    report.txt   one line per figure, `key value unit  words`, sorted by key: two runs
                 compare with diff, or with compare.py
    index.md     the machine and the date, the headline figures, the plots and every figure
    *.png        the plots, drawn by gnuplot

    report.py REPORT_DIR WIDTH    (WIDTH: win32 or win64, the programs the bench ran)

Without gnuplot the report is written without its plots, and says so.
"""

import datetime
import os
import re
import shutil
import subprocess
import sys

import plots
from atomic_file import write_atomically
from figure_lines import format_value, parse_text, report_text

SAMPLE_KEY = re.compile(r"^[A-Za-z0-9_-][A-Za-z0-9._-]*$")

# The figures a reader looks at first, in the order the report gives them.
HEADLINES = [
    "service.macro.ours.median", "service.macro.ours.p99",
    "service.macro.chained_sleep.median", "service.macro.chained_sleep.p99",
    "service.key.median", "service.key.p99",
    "service.key_path.key_event_to_the_synthetic_input.median",
    "service.key_path.key_event_to_the_synthetic_input.p99",
    "store.ours.save_load", "store.platform.save_load", "store.platform_over_ours",
    "option.startup.median", "option.apply.median", "option.peak_memory",
    "firmware.block.mean", "firmware.overhead",
    "service.idle.cpu", "window.idle.cpu",
]


def read_text(path):
    try:
        with open(path, encoding="utf-8") as file:
            return file.read()
    except FileNotFoundError:
        return ""


def read_samples(directory):
    """The samples by key, and the keys in the order recorded."""
    samples, order = {}, []
    for number, line in enumerate(read_text(os.path.join(directory, "samples.txt")).splitlines(), 1):
        parts = line.split()
        if not parts:
            continue
        if len(parts) != 3 or not SAMPLE_KEY.match(parts[0]) or not parts[2].isdigit():
            print(f"report: samples.txt line {number} is not `key unit count`: {line!r}",
                  file=sys.stderr)
            continue
        key = parts[0]
        values = []
        path = os.path.join(directory, key + ".samples")
        if not os.path.exists(path):
            print(f"report: {key}.samples is missing", file=sys.stderr)
        for text in read_text(path).splitlines():
            if text.startswith("#") or not text.strip():
                continue
            try:
                values.append(float(text))
            except ValueError:
                print(f"report: {key}.samples: {text!r} is not a number: skipped", file=sys.stderr)
        if key not in samples:
            order.append(key)
        samples[key] = values
    return samples, order


def command_output(command):
    try:
        return subprocess.run(command, capture_output=True, text=True, timeout=60).stdout.strip()
    except (OSError, subprocess.SubprocessError):
        return ""


def machine_line(width, when):
    """Cores, processor, memory, Wine, the programs' width and the date, on one line."""
    cores = os.cpu_count() or 0
    model = ""
    for line in read_text("/proc/cpuinfo").splitlines():
        if line.startswith("model name"):
            model = " ".join(line.split(":", 1)[1].split())
            break
    memory = ""
    match = re.search(r"^MemTotal:\s+(\d+) kB", read_text("/proc/meminfo"), re.M)
    if match:
        memory = f", {int(match.group(1)) / 1048576:.1f} GB memory"
    # The loader the bench ran the programs with (tools/winerun): Debian's wine script runs
    # only the 32-bit one.
    loader = "/usr/lib/wine/wine64" if width == "win64" else "wine"
    wine = command_output([loader, "--version"]) or "Wine of unknown version"
    bits = {"win32": "32-bit", "win64": "64-bit"}.get(width, width)
    processor = f" ({model})" if model else ""
    return (f"{cores} cores{processor}{memory}, {wine}, {bits} programs, "
            f"{when:%Y-%m-%d %H:%M}")


def figure_value(figures, key):
    figure = figures.get(key)
    return figure.value if figure else None


def table(figures, keys):
    rows = ["| figure | value | what |", "|---|---:|---|"]
    for key in keys:
        figure = figures.get(key)
        if figure:
            words = figure.words.replace("|", "\\|")
            rows.append(f"| `{key}` | {format_value(figure.value)} {figure.unit} | {words} |")
    return "\n".join(rows) if len(rows) > 2 else "(not measured in this run)"


def percentile_table(samples):
    players = [("the service (deadlines)", "service.macro.ours.error"),
               ("chained Sleep waits", "service.macro.chained_sleep.error")]
    rows = ["| player | delays | median | 90th | 99th | largest |", "|---|---:|---:|---:|---:|---:|"]
    for label, key in players:
        values = samples.get(key)
        if values:
            cells = [f"{plots.percentile(values, q):.3f} ms" for q in (0.5, 0.9, 0.99, 1.0)]
            rows.append(f"| {label} | {len(values)} | " + " | ".join(cells) + " |")
    return "\n".join(rows) if len(rows) > 2 else ""


def draw_plots(directory, figures, samples, order, machine):
    """Draws each plot the run has data for; returns {name: file} of those drawn."""
    def value(key):
        return figure_value(figures, key)

    option_entries = [
        ("start-up to the window drawn whole, median", value("option.startup.median"), "ms"),
        ("start-up, an empty installation", value("option.empty.startup"), "ms"),
        ("the floor: a program that only makes and paints one window", value("option.startup.floor"), "ms"),
        ("stage: process start, libraries loaded", value("option.startup.stage.process"), "ms"),
        ("stage: the main window's pictures", value("option.startup.stage.pictures"), "ms"),
        ("stage: the main window's controls", value("option.startup.stage.controls"), "ms"),
        ("stage: the Main page", value("option.startup.stage.pages"), "ms"),
        ("stage: settings loaded and shown", value("option.startup.stage.settings"), "ms"),
        ("stage: the main window's own paint", value("option.startup.stage.paint"), "ms"),
        ("stage: its controls' paints", value("option.startup.stage.controls_paint"), "ms"),
        ("stage: the paint on the screen", value("option.startup.stage.screen"), "ms"),
        ("after it: the macro library read", value("option.startup.library_after_paint"), "ms"),
        ("start-up loads, ours", value("option.loads.ours"), "ms"),
        ("start-up loads, platform profile functions", value("option.loads.platform"), "ms"),
        ("step: settings files loaded", value("option.steps.files"), "ms"),
        ("step: macro library loaded", value("option.steps.library"), "ms"),
        ("step: profiles' macros merged", value("option.steps.merge"), "ms"),
        ("step: macro library saved", value("option.steps.library_saved"), "ms"),
        ("apply (LCD, profiles, access code, library), median", value("option.apply.median"), "ms"),
    ]
    jobs = {
        "macro_delay_error": lambda path: plots.macro_delay_error(samples, figures, machine, path),
        "key_path": lambda path: plots.key_path(samples, order, figures, machine, path),
        "settings_store": lambda path: plots.bars(
            [("ours: each file read and written once", value("store.ours.save_load"), "ms"),
             ("platform profile functions: one call per value",
              value("store.platform.save_load"), "ms")],
            "Settings store: save + load of a full configuration (820 key records per array)"
            + (f", ours {value('store.platform_over_ours'):.0f} times as fast"
               if value("store.platform_over_ours") else ""),
            "time per save + load (ms, log scale when the bars differ widely)", machine, path),
        "option": lambda path: plots.bars(
            option_entries,
            "ZunoOption with a full configuration and macro library: start-up and apply",
            "time (ms, log scale)", machine, path),
        "firmware_download": lambda path: plots.firmware_blocks(samples, figures, machine, path),
        "idle_cpu": lambda path: plots.bars(
            [("the service (ZunoMonitor), nothing happening", value("service.idle.cpu"), "%"),
             ("the keyboard window, its LCD row turning", value("window.idle.cpu"), "%")],
            "Idle processor time: share of one core while nothing happens",
            "processor time (% of one core)", machine, path, height=300),
    }
    drawn = {}
    for name, job in jobs.items():
        path = os.path.join(directory, name + ".png")
        try:
            if job(path):
                drawn[name] = name + ".png"
        except plots.PlotError as error:
            print(f"report: {error}", file=sys.stderr)
    return drawn


def index_text(figures, samples, drawn, machine, plots_note):
    def plot(name, alt):
        return f"![{alt}]({drawn[name]})" if name in drawn else "(no plot: " + plots_note + ")"

    sections = [
        "# Bench report",
        "",
        f"Measured on {machine}. Made by `make bench`; every plot says the same under its title.",
        "",
        "## Headline figures",
        "",
        table(figures, HEADLINES),
        "",
        "## Macro delay error: the service against chained Sleep waits",
        "",
        "Each delay of a 200-event macro (delays of 1 to 50 ms) as the low-level hook saw it, "
        "played by the service and by a program that sends each key and then calls `Sleep`.",
        "",
        plot("macro_delay_error", "Macro delay error, histogram and percentiles"),
        "",
        percentile_table(samples),
        "",
        table(figures, sorted(k for k in figures if k.startswith("service.macro."))),
        "",
        "## Key path latency by stage",
        "",
        "A press of the calculator key injected into the emulator until its synthetic input "
        "reaches a low-level hook, cut at the stamps the emulator and the service leave.",
        "",
        plot("key_path", "Key path latency by stage, cumulative"),
        "",
        table(figures, sorted(k for k in figures if k.startswith("service.key"))),
        "",
        "## Settings store against the platform's profile functions",
        "",
        plot("settings_store", "Settings store against the profile functions"),
        "",
        table(figures, sorted(k for k in figures if k.startswith("store."))),
        "",
        "## ZunoOption start-up and apply",
        "",
        plot("option", "ZunoOption start-up and apply"),
        "",
        table(figures, sorted(k for k in figures if k.startswith("option."))),
        "",
        "## Firmware download: time per block against the loader's floor",
        "",
        plot("firmware_download", "Firmware download time per block"),
        "",
        table(figures, sorted(k for k in figures if k.startswith("firmware."))),
        "",
        "## Idle processor time",
        "",
        plot("idle_cpu", "Idle processor time"),
        "",
        table(figures, sorted(k for k in figures if k.endswith("idle.cpu") or
                              k.endswith("idle.cpu_time"))),
        "",
        "## Every figure",
        "",
        "The same as report.txt, which `make bench` compares with the committed "
        "docs/bench/report.txt.",
        "",
        table(figures, sorted(figures)),
        "",
    ]
    return "\n".join(sections)


def main(argv):
    if len(argv) != 3:
        print("usage: report.py REPORT_DIR WIDTH", file=sys.stderr)
        return 2
    directory, width = argv[1], argv[2]
    figures, problems = parse_text(read_text(os.path.join(directory, "figures.txt")))
    for problem in problems:
        print(f"report: figures.txt {problem}: skipped", file=sys.stderr)
    samples, order = read_samples(directory)
    # The date of the measurements: when the programs last wrote a figure, so that a report
    # made again from the same run says the same.
    figures_path = os.path.join(directory, "figures.txt")
    when = (datetime.datetime.fromtimestamp(os.path.getmtime(figures_path))
            if os.path.exists(figures_path) else datetime.datetime.now())
    machine = machine_line(width, when)
    write_atomically(os.path.join(directory, "report.txt"),
                     f"# {machine}\n" + report_text(figures))
    if shutil.which("gnuplot"):
        drawn, note = draw_plots(directory, figures, samples, order, machine), "not measured"
    else:
        drawn, note = {}, "gnuplot is not installed (tools/deps.sh --bench installs it)"
        print(f"report: {note}: the report has no plots", file=sys.stderr)
    write_atomically(os.path.join(directory, "index.md"),
                     index_text(figures, samples, drawn, machine, note))
    print(f"report: {len(figures)} figures, {len(drawn)} plots in {directory}/index.md")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
