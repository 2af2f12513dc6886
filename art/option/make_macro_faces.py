#!/usr/bin/env python3
"""Writes the macro manager's artwork as SVG files: the dialog's face and outline, its
buttons, the two editor panels (the recorder and the timeline) with their buttons, and the
icons of the recorder's event list.

The faces leave plain every rectangle the program covers with a control of its own; the
comments name them. Run it after changing the layout and commit the SVG files it writes.
"""
import os

from make_faces import dialog_face, mask, text

FACE = "#181818"     # the dialog's face, and the bottom bar's
PANEL = "#141414"    # the editor panels' ground
STRIP = "#101010"    # the panels' top strips
GRID = "#121212"     # the timeline grid control's face (skin/timeline_face.svg)
LIST = "#000000"     # list boxes the program draws

# The skin's push buttons (skin/ok_*.svg): gradient top, gradient bottom, border, label.
PUSH = {
    "normal": ("#343434", "#1c1c1c", "#4c4c4c", "#E0E0E0"),
    "over": ("#3a4650", "#1f262c", "#44BFFF", "#FFFFFF"),
    "down": ("#2a7fb3", "#35A0DE", "#1f6f9e", "#FFFFFF"),
    "disabled": ("#242424", "#202020", "#333333", "#5C5C5C"),
}
# The stop button while a recording runs: lit red, so nobody misses that keys are recorded.
LIVE = {
    "normal": ("#6a1818", "#5a1414", "#E03030", "#FFE6E6"),
    "over": ("#842222", "#6a1818", "#FF5A5A", "#FFFFFF"),
    "down": ("#4a1010", "#5a1414", "#FF5A5A", "#FFFFFF"),
    "disabled": ("#2a1818", "#241414", "#4a2a2a", "#7a5a5a"),
}
RED = "#E03030"

# The dialog, 715 x 476. Rectangles are x, y, width, height.
DIALOG = (715, 476)
CLOSE = (686, 4, 22, 22)                     # the close button the program draws
SET_FRAME = (10, 48, 202, 360)               # the left column: the macro set and its macros
SELECTOR = (16, 75, 196, 23)
NAME_LIST = (19, 98, 189, 302)
EDITOR_FRAME = (213, 47, 495, 370)           # the program's editor panel lies at 215, 49
BAR = (8, 422, 700, 45)
BAR_LABEL = (265, 434, 150, 20)              # the program writes the editor's name here
BAR_BUTTONS = {"new": (15, 430, 71, 26), "delete": (89, 431, 96, 26), "switch": (219, 430, 45, 26),
               "test": (418, 430, 90, 26), "ok": (534, 430, 56, 26), "cancel": (600, 430, 100, 26)}

# The editor panels, 481 x 354.
EDITOR = (481, 354)
EVENT_LIST = (6, 49, 234, 301)
RECORD_BUTTON = (263, 57, 133, 23)
DELAY_CHECK = (262, 97, 15, 15)
WARNING = (250, 125, 226, 120)               # the program writes its warning here
HELP = ["Right-click the list to record before", "or after an event, insert delays and",
        "mouse clicks, edit or delete.", "Ctrl+Z undo, Ctrl+Y redo."]
ZOOM_BUTTONS = [(435, 1, 22, 20), (457, 1, 22, 20)]
TIMELINE_GRID = (2, 23, 479, 327)


def svg(width, height, body, crisp=False):
    rendering = ' shape-rendering="crispEdges"' if crisp else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}"{rendering}>\n' + "\n".join(body) + "\n</svg>\n")


def push(palette, state, width, height, ground, symbol):
    """A push button filling its rectangle, its corners in the ground's colour. symbol(colour,
    sink) draws the label; sink is 1 when the button is pressed."""
    top, bottom, border, colour = palette[state]
    return svg(width, height, [
        f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
        f'<stop offset="1" stop-color="{bottom}"/></linearGradient></defs>',
        f'<rect width="{width}" height="{height}" fill="{ground}"/>',
        f'<rect x="0.5" y="0.5" width="{width - 1}" height="{height - 1}" rx="3" fill="url(#g)" stroke="{border}"/>',
        symbol(colour, 1 if state == "down" else 0)])


def label(width, height, words):
    def draw(colour, sink):
        return text(width / 2, height / 2 + 11 * 0.36 + sink, words, 11, colour, weight="bold", spacing=0.5)
    return draw


def marked_label(width, height, words, mark, mark_colours, text_width):
    """A label with a small mark (a dot or a square) left of it, the two centred together;
    text_width is the label's drawn width, mark_colours the mark's fill and rim."""
    fill, rim = mark_colours

    def draw(colour, sink):
        left = round((width - (14 + text_width)) / 2)
        mid = height / 2 + sink
        if mark == "play":
            sign = (f'<path d="M{left + 0.5},{mid - 4.5} L{left + 8},{mid} L{left + 0.5},{mid + 4.5} Z" '
                    f'fill="{fill}" stroke="{rim}" stroke-width="0.8" stroke-linejoin="round"/>')
        elif mark == "dot":
            sign = f'<circle cx="{left + 4}" cy="{mid}" r="4" fill="{fill}" stroke="{rim}" stroke-width="0.8"/>'
        else:
            sign = (f'<rect x="{left + 0.5}" y="{mid - 3}" width="7" height="7" rx="1" fill="{fill}" '
                    f'stroke="{rim}"/>')
        return "\n".join([sign, text(left + 14, mid + 11 * 0.36, words, 11, colour, "start", "bold", 0.5)])
    return draw


def plus_minus(width, height, plus):
    """A plus or a minus sign, 10 pixels wide and 2 thick, in the middle of the button."""
    def draw(colour, sink):
        cx, cy = width // 2, height // 2 + sink
        parts = [f'<rect x="{cx - 5}" y="{cy - 1}" width="10" height="2" fill="{colour}" shape-rendering="crispEdges"/>']
        if plus:
            parts.append(f'<rect x="{cx - 1}" y="{cy - 5}" width="2" height="10" fill="{colour}" shape-rendering="crispEdges"/>')
        return "\n".join(parts)
    return draw


def magnifier(plus):
    """A magnifying glass with a plus or a minus in its lens, for a 22 x 20 button."""
    def draw(colour, sink):
        cx, cy, r = 9.5, 8.5 + sink * 0.5, 5
        parts = [f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" stroke="{colour}" stroke-width="1.5"/>',
                 f'<path d="M{cx + 3.8},{cy + 3.8} L{cx + 7},{cy + 7}" stroke="{colour}" stroke-width="2.4" '
                 'stroke-linecap="round"/>',
                 f'<path d="M{cx - 2.5},{cy} H{cx + 2.5}" stroke="{colour}" stroke-width="1.4"/>']
        if plus:
            parts.append(f'<path d="M{cx},{cy - 2.5} V{cy + 2.5}" stroke="{colour}" stroke-width="1.4"/>')
        return "\n".join(parts)
    return draw


def selector(state):
    """The macro set selector, 196 x 23: a dark field with the menu's arrow at its right end.
    The program writes the chosen set's name on it from the left."""
    w, h = SELECTOR[2:]
    fill, border, arrow = {"normal": ("#0c0c0c", "#3a3a3a", "#C8C8C8"),
                           "over": ("#0e1822", "#44BFFF", "#FFFFFF"),
                           "down": ("#10202c", "#44BFFF", "#44BFFF")}[state]
    mid = h / 2
    return svg(w, h, [
        f'<rect width="{w}" height="{h}" fill="{FACE}"/>',
        f'<rect x="0.5" y="0.5" width="{w - 1}" height="{h - 1}" rx="3" fill="{fill}" stroke="{border}"/>',
        f'<rect x="{w - 22}" y="4" width="1" height="{h - 8}" fill="{border}" fill-opacity="0.6"/>',
        f'<path d="M{w - 15},{mid - 2} L{w - 7},{mid - 2} L{w - 11},{mid + 3} Z" fill="{arrow}"/>'])


def editor_switch(state):
    """The switch between the two editors, 45 x 26: unchecked (normal, over) has its knob on
    the right and is dim; checked (down) has its knob on the left and its track lit."""
    w, h = BAR_BUTTONS["switch"][2:]
    track, border, knob, knob_x = {"normal": ("#0c0c0c", "#3a3a3a", "#6a6a6a", 33),
                                   "over": ("#0e1822", "#44BFFF", "#C8C8C8", 33),
                                   "down": ("#35A0DE", "#44BFFF", "#FFFFFF", 12)}[state]
    return svg(w, h, [
        f'<rect width="{w}" height="{h}" fill="{FACE}"/>',
        f'<rect x="3.5" y="5.5" width="{w - 7}" height="15" rx="7.5" fill="{track}" stroke="{border}"/>',
        f'<circle cx="{knob_x}" cy="13" r="5.5" fill="{knob}"/>'])


def outline(x, y, w, h, colour="#2a2a2a", rx=0):
    """A one-pixel line along the inside edge of a rectangle."""
    return (f'<rect x="{x + 0.5}" y="{y + 0.5}" width="{w - 1}" height="{h - 1}" rx="{rx}" fill="none" '
            f'stroke="{colour}"/>')


def heading(x, y, words):
    return text(x, y, words, 10, "#8a8a8a", "start", "bold", 1)


def manager_face():
    """The macro manager: the macro set and its macros on the left, the editor panel on the
    right, the buttons along the bottom. The close button, the selector, the list, the panel,
    the buttons and the editor's name are the program's: their rectangles stay plain."""
    x, y, w, h = SET_FRAME
    lx, ly, lw, lh = NAME_LIST
    ex, ey, ew, eh = EDITOR_FRAME
    bx, by, bw, bh = BAR
    parts = [outline(x, y, w, h, rx=4),
             heading(18, 66, "MACRO SET"),
             # The list's own thin edge: its top lies under the selector.
             outline(lx - 1, ly - 1, lw + 2, lh + 2, "#262626"),
             f'<rect x="{lx}" y="{ly}" width="{lw}" height="{lh}" fill="{LIST}"/>',
             f'<rect x="{ex + 0.5}" y="{ey + 0.5}" width="{ew - 1}" height="{eh - 1}" rx="4" fill="{PANEL}" '
             'stroke="#262626"/>',
             outline(bx, by, bw, bh, rx=4),
             # Dividers between the set's buttons, the editor switch and OK / Cancel.
             f'<rect x="202" y="{by + 9}" width="1" height="{bh - 18}" fill="#2a2a2a"/>',
             f'<rect x="512" y="{by + 9}" width="1" height="{bh - 18}" fill="#2a2a2a"/>']
    return dialog_face(*DIALOG, "MACRO MANAGER", [], extra="\n".join(parts))


def top_strip(title, caption, caption_x):
    """An editor panel's strip across its top, 22 pixels high, with its title and, from
    caption_x (10 pixels after the title's end), a caption."""
    return "\n".join([
        f'<rect x="0" y="0" width="{EDITOR[0]}" height="22" fill="{STRIP}"/>',
        f'<rect x="0" y="22" width="{EDITOR[0]}" height="1" fill="#2a2a2a"/>',
        text(6, 15, title, 10, "#C8C8C8", "start", "bold", 1),
        text(caption_x, 15, caption, 9, "#8a8a8a", "start")])


def recorder_face():
    """The basic editor: the recorded events in a list on the left, recording on the right."""
    w, h = EDITOR
    x, y, lw, lh = EVENT_LIST
    parts = [f'<rect width="{w}" height="{h}" fill="{PANEL}"/>',
             top_strip("RECORDER", "keys and clicks in the order they happen", 84),
             heading(8, 40, "KEY SEQUENCE"),
             outline(x - 1, y - 1, lw + 2, lh + 2, "#262626"),
             f'<rect x="{x}" y="{y}" width="{lw}" height="{lh}" fill="{LIST}"/>',
             f'<rect x="245" y="31" width="1" height="{h - 35}" fill="#222222"/>',
             heading(262, 48, "RECORD"),
             text(284, 109, "Record delays", 11, "#C8C8C8", "start"),
             f'<rect x="254" y="268" width="{w - 262}" height="1" fill="#262626"/>']
    for i, line in enumerate(HELP):
        parts.append(text(254, 287 + i * 15 + (4 if i == len(HELP) - 1 else 0), line, 10, "#8a8a8a", "start"))
    return svg(w, h, parts)


def timeline_face():
    """The advanced editor: the timeline grid (a control of its own) under a strip that holds
    the zoom buttons."""
    w, h = EDITOR
    x, y, gw, gh = TIMELINE_GRID
    return svg(w, h, [
        f'<rect width="{w}" height="{h}" fill="{PANEL}"/>',
        top_strip("TIMELINE", "time in ms", 75),
        text(ZOOM_BUTTONS[0][0] - 5, 15, "ZOOM", 9, "#8a8a8a", "end", "bold", 1),
        f'<rect x="{x}" y="{y}" width="{gw}" height="{gh}" fill="{GRID}"/>'])


# The event list's icons, 16 x 16 on black, which the list draws transparent: the symbols
# themselves use no pure black.
def icon(body):
    return svg(16, 16, ['<rect width="16" height="16" fill="#000000"/>'] + body)


def icon_delay():
    return icon(['<circle cx="8" cy="8" r="6.3" fill="#2a2618" stroke="#E8CF6A" stroke-width="1.4"/>',
                 '<path d="M8,4.2 V8 L10.8,9.6" fill="none" stroke="#F4F4F4" stroke-width="1.4" '
                 'stroke-linecap="round" stroke-linejoin="round"/>',
                 '<circle cx="8" cy="8" r="0.9" fill="#F4F4F4"/>'])


def arrow(colour, up):
    """A broad arrow with a short shaft, pointing up or down."""
    points = [(8, 1.5), (14, 8), (10.5, 8), (10.5, 14.5), (5.5, 14.5), (5.5, 8), (2, 8)]
    if not up:
        points = [(px, 16 - py) for px, py in points]
    return icon([f'<polygon points="{" ".join(f"{px},{py}" for px, py in points)}" fill="{colour}"/>'])


def icon_mouse():
    return icon(['<rect x="3.5" y="1.5" width="9" height="13" rx="4.5" fill="#2c2c2c" stroke="#E0E0E0"/>',
                 '<path d="M8,1.5 V6.5 M3.5,6.5 H12.5" stroke="#E0E0E0" stroke-width="1"/>',
                 '<rect x="4.5" y="2.5" width="3" height="3.5" rx="1" fill="#44BFFF"/>'])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    files = {"macro_manager_mask": mask(*DIALOG, 8),
             "macro_manager_face": manager_face(),
             "macro_panel_mask": mask(*EDITOR, 4),
             "macro_recorder_face": recorder_face(),
             "macro_timeline_face": timeline_face(),
             "macro_icon_delay": icon_delay(),
             "macro_icon_release": arrow("#5CD67A", True),
             "macro_icon_press": arrow("#44BFFF", False),
             "macro_icon_mouse": icon_mouse()}
    for state in ("normal", "over", "down"):
        files[f"macro_selector_{state}"] = selector(state)
        files[f"macro_switch_{state}"] = editor_switch(state)
        for name, words in (("new", "NEW"), ("delete", "DELETE")):
            w, h = BAR_BUTTONS[name][2:]
            files[f"macro_{name}_{state}"] = push(PUSH, state, w, h, FACE, label(w, h, words))
        w, h = RECORD_BUTTON[2:]
        files[f"macro_record_{state}"] = push(PUSH, state, w, h, PANEL,
                                              marked_label(w, h, "START RECORD", "dot", (RED, "#FF8080"), 99))
        files[f"macro_bar_add_{state}"] = push(PUSH, state, 30, 20, GRID, plus_minus(30, 20, True))
        files[f"macro_bar_delete_{state}"] = push(PUSH, state, 30, 20, GRID, plus_minus(30, 20, False))
        files[f"macro_zoom_plus_{state}"] = push(PUSH, state, 22, 20, STRIP, magnifier(True))
        files[f"macro_zoom_minus_{state}"] = push(PUSH, state, 22, 20, STRIP, magnifier(False))
    for state in ("normal", "over", "down", "disabled"):
        # The test play: a play mark while it waits, a stop mark on red while it plays.
        w, h = BAR_BUTTONS["test"][2:]
        mark = ("#2a4a5a", "#2a4a5a") if state == "disabled" else ("#44BFFF", "#B0E4FF")
        files[f"macro_test_play_{state}"] = push(PUSH, state, w, h, FACE,
                                                 marked_label(w, h, "TEST PLAY", "play", mark, 71))
        if state != "disabled":
            files[f"macro_stop_play_{state}"] = push(LIVE, state, w, h, FACE,
                                                     marked_label(w, h, "STOP", "square", (RED, "#FFB0B0"), 30))
        w, h = RECORD_BUTTON[2:]
        mark = ("#5a3030", "#5a3030") if state == "disabled" else (RED, "#FFB0B0")
        files[f"macro_stop_{state}"] = push(LIVE, state, w, h, PANEL,
                                            marked_label(w, h, "STOP RECORD", "square", mark, 93))
    for name, body in files.items():
        with open(os.path.join(here, name + ".svg"), "w", encoding="utf-8") as out:
            out.write(body)


if __name__ == "__main__":
    main()
