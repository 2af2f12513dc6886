#!/usr/bin/env python3
"""Writes the configuration application's main window and page faces as SVG files.

The main window's four faces (normal, over, down, disabled) are one drawing with every
button in that state: the program cuts each button's four pictures out of them at the
button's rectangle; the Main and Advanced pages' four pictures work the same way. Run it
after changing the layout and commit the SVG files it writes.
"""
import math
import os
import re

W, H = 800, 600
FONT = 'font-family="DejaVu Sans"'

STATES = {
    # fill, stroke, text
    "normal": ("#262626", "#3a3a3a", "#C8C8C8"),
    "over": ("#23384a", "#44BFFF", "#FFFFFF"),
    "down": ("#35A0DE", "#44BFFF", "#FFFFFF"),
    "disabled": ("#1c1c1c", "#242424", "#4a4a4a"),
}

LAYOUT_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "option", "settings",
                             "main_window_layout.h")


def read_layout(path):
    """The main window's control specs and numbers, as the program reads them."""
    with open(path, encoding="utf-8") as f:
        source = f.read()
    specs = {}
    for name, body in re.findall(r"(k\w+Specs) = \{(.*?)\};", source, re.S):
        specs[name] = [spec.split(",") for spec in re.findall(r'"([^"]*)"', body)]
    for name, spec in re.findall(r'(k\w+Spec) =\s*"([^"]*)"', source):
        specs[name] = spec.split(",")
    numbers = {name: int(value) for name, value in re.findall(r"(k\w+) = (\d+);", source)}
    layer_x = re.search(r"kLayerX\[\w+\]\[\w+\] = \{(.*?)\};", source, re.S).group(1)
    numbers["kLayerX"] = [[int(x) for x in row.split(",")] for row in re.findall(r"\{([^{}]*)\}", layer_x)]
    return specs, numbers


SPECS, NUMBERS = read_layout(LAYOUT_HEADER)


def rect(spec):
    return tuple(int(value) for value in spec[1:5])


TABS = [(spec[0].upper(), rect(spec)[0], rect(spec)[2]) for spec in SPECS["kTabSpecs"]]
TAB_Y, TAB_HEIGHT = rect(SPECS["kTabSpecs"][0])[1], rect(SPECS["kTabSpecs"][0])[3]
PROFILE_BUTTONS = [(spec[0], rect(spec)) for spec in SPECS["kProfileButtonSpecs"]]
SLOTS = [rect(spec) for spec in SPECS["kSlotSpecs"]]
LAYER_X = NUMBERS["kLayerX"]
MINIMIZE_X = rect(SPECS["kMinimizeSpec"])[0]
EXIT_X = rect(SPECS["kExitSpec"])[0]


def text(x, y, s, size=11, fill="#C8C8C8", anchor="middle", weight="normal", spacing=0, extra=""):
    return (f'<text x="{x}" y="{y}" {FONT} font-size="{size}" font-weight="{weight}" fill="{fill}" '
            f'text-anchor="{anchor}" letter-spacing="{spacing}"{extra}>{s}</text>')


def button(state, x, y, w, h, label, size=11, rx=3):
    fill, stroke, colour = STATES[state]
    return "\n".join([
        f'<rect x="{x + 0.5}" y="{y + 0.5}" width="{w - 1}" height="{h - 1}" rx="{rx}" fill="{fill}" stroke="{stroke}"/>',
        text(x + w / 2, y + h / 2 + size * 0.36, label, size, colour, weight="bold" if size >= 11 else "normal"),
    ])


def tab(state, x, w, label):
    fill, stroke, colour = STATES[state]
    y, h = TAB_Y, TAB_HEIGHT
    parts = [f'<path d="M{x + 0.5},{y + h} V{y + 6.5} q0,-6 6,-6 H{x + w - 6.5} q6,0 6,6 V{y + h}" '
             f'fill="{fill}" stroke="{stroke}"/>',
             text(x + w / 2, y + 24, label, 12, colour, weight="bold", spacing=1.2)]
    return "\n".join(parts)


def caption_button(state, x, label):
    fill, stroke, colour = STATES[state]
    return "\n".join([
        f'<rect x="{x + 0.5}" y="4.5" width="21" height="21" rx="4" fill="{fill}" stroke="{stroke}"/>',
        label.format(colour=colour),
    ])


def main_face(state):
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">',
           f'<rect width="{W}" height="{H}" fill="#181818"/>',
           f'<rect x="0.5" y="0.5" width="{W - 1}" height="{H - 1}" rx="10" fill="none" stroke="#333333"/>',
           # Title strip with the two version captions; the program paints the versions after them.
           '<rect x="1" y="1" width="798" height="38" rx="9" fill="#0f0f0f"/>',
           text(16, 25, "KORVAN", 15, "#35A0DE", "start", "bold", 2),
           text(736, 25, "Zuno Option", 15, "#E0E0E0", "end"),
           text(181, 23, "S/W V", 10, "#8a8a8a", "end"),
           text(279, 23, "F/W V", 10, "#8a8a8a", "end"),
           '<rect x="1" y="39" width="798" height="1" fill="#35A0DE"/>',
           text(16, 62, "Configure the keys, lights and display of your Zuno keyboard", 11, "#8a8a8a", "start"),
           # The page area: the pages cover it.
           '<rect x="4" y="113" width="792" height="334" fill="#0c0c0c" stroke="#2a2a2a"/>',
           text(16, 467, "PROFILE", 11, "#8a8a8a", "start", "bold", 1.5),
           '<rect x="4" y="481" width="792" height="79" rx="4" fill="#101010" stroke="#262626"/>',
           caption_button(state, MINIMIZE_X, '<rect x="754" y="15" width="12" height="2" fill="{colour}"/>'),
           caption_button(state, EXIT_X, '<path d="M776,10 L788,22 M788,10 L776,22" stroke="{colour}" stroke-width="2"/>'),
           ]
    for label, x, w in TABS:
        out.append(tab(state, x, w, label))
    for label, (x, y, w, h) in PROFILE_BUTTONS:
        out.append(button(state, x, y, w, h, label))
    for slot, (x, y, w, h) in enumerate(SLOTS):
        out.append(button(state, x, y, w, h, f"Profile {slot + 1}"))
        name = rect(SPECS["kProfileNameSpecs"][slot])
        out.append(f'<rect x="{x}" y="{name[1]}" width="{name[2]}" height="{name[3]}" fill="#020202"/>')
        out.append(text(x + 4, 551, "Layer", 10, "#8a8a8a", "start"))
        for layer, lx in enumerate(LAYER_X[slot]):
            out.append(button(state, lx, NUMBERS["kLayerY"], NUMBERS["kLayerWidth"], NUMBERS["kLayerHeight"],
                              f"L{layer + 1}", 9, 2))
    out.append(button(state, *rect(SPECS["kStoreTypeSpecs"][-1]), "Store Type", 9))
    out.append(button(state, *rect(SPECS["kOkSpec"]), "OK", 12))
    out.append(button(state, *rect(SPECS["kApplySpec"]), "Apply", 12))
    out.append(button(state, *rect(SPECS["kCancelSpec"]), "Cancel", 12))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def mask(width, height, radius):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}" shape-rendering="crispEdges">\n'
            f'  <rect width="{width}" height="{height}" fill="#FFFFFF"/>\n'
            f'  <rect width="{width}" height="{height}" rx="{radius}" fill="#000000"/>\n</svg>\n')


def title_strip(width, title, line=None):
    """A page's title strip across its top, and under it the page's one line of help."""
    parts = [f'<rect x="0" y="0" width="{width}" height="30" fill="#101010"/>',
             f'<rect x="0" y="30" width="{width}" height="1" fill="#2a2a2a"/>',
             '<rect x="12" y="9" width="3" height="13" fill="#35A0DE"/>',
             text(22, 20, title, 12, "#E0E0E0", "start", "bold", 1.5)]
    if line:
        parts.append(text(22, 56, line, 11, "#8a8a8a", "start"))
    return "\n".join(parts)


def dialog_face(width, height, title, lines, first=70, step=18, extra=""):
    """A small dialog: the title strip, then its text centred line by line."""
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">',
           f'<rect width="{width}" height="{height}" fill="#181818"/>',
           f'<rect x="0.5" y="0.5" width="{width - 1}" height="{height - 1}" rx="8" fill="none" stroke="#333333"/>',
           f'<rect x="1" y="1" width="{width - 2}" height="29" rx="7" fill="#0f0f0f"/>',
           f'<rect x="1" y="30" width="{width - 2}" height="1" fill="#35A0DE"/>',
           text(14, 20, title, 12, "#E0E0E0", "start", "bold", 0.6)]
    for i, line in enumerate(lines):
        colour = "#44BFFF" if line.startswith("!") else "#C8C8C8"
        out.append(text(width / 2, first + i * step, line.lstrip("!"), 11, colour))
    out.append(extra)
    out.append("</svg>")
    return "\n".join(out) + "\n"


def game_profile_face():
    rows = "".join(text(20, y + 12, f"Layer {i + 1}", 11, "#C8C8C8", "start") for i, y in enumerate([138, 159, 180, 201]))
    fields = "".join(f'<rect x="88.5" y="{y - 0.5}" width="171" height="17" fill="none" stroke="#3a3a3a"/>'
                     f'<rect x="270.5" y="{y - 0.5}" width="207" height="17" fill="none" stroke="#3a3a3a"/>'
                     for y in [138, 159, 180, 201])
    extra = "\n".join([
        text(20, 58, "GAME PROFILE INFORMATION", 11, "#8a8a8a", "start", "bold", 1),
        text(20, 90, "Profile name", 11, "#C8C8C8", "start"),
        '<rect x="119.5" y="77.5" width="181" height="17" fill="none" stroke="#3a3a3a"/>',
        text(89, 128, "LAYER NAMES", 11, "#8a8a8a", "start", "bold", 1),
        text(271, 128, "PATH TO EXECUTEABLE (*.EXE)", 11, "#8a8a8a", "start", "bold", 1),
        rows, fields,
        '<rect x="14" y="236" width="494" height="58" rx="4" fill="#101010" stroke="#262626"/>',
        text(261, 258, "Each profile has up to 4 layers, switched with the L1 to L4 keys", 11, "#C8C8C8"),
        text(261, 277, "of the keyboard. Every layer holds up to 41 keys.", 11, "#C8C8C8"),
    ])
    return dialog_face(522, 345, "CREATE / EDIT GAME PROFILE", [], extra=extra)


def storage_face():
    extra = [text(24, 66, "PROFILE 5", 11, "#8a8a8a", "start", "bold", 1)]
    for i, y in enumerate([80, 102, 123, 144]):
        extra.append(text(24, y + 14, f"LAYER {i + 1}:", 11, "#C8C8C8", "start", "bold"))
        extra.append(text(124, y + 14, "HDD", 11, "#C8C8C8", "start"))
        extra.append(text(193, y + 14, "KEYBOARD", 11, "#C8C8C8", "start"))
    extra.append(text(198, 188, "To take a profile with the keyboard to another", 11, "#44BFFF"))
    extra.append(text(198, 205, "computer, choose keyboard for layer storage.", 11, "#44BFFF"))
    return dialog_face(397, 260, "MACRO SETTING STORAGE TYPE", [], extra="\n".join(extra))


def player_button(state):
    fill, stroke, colour = STATES[state]
    return "\n".join([
        '<svg xmlns="http://www.w3.org/2000/svg" width="160" height="20" viewBox="0 0 160 20">',
        '<rect width="160" height="20" fill="#181818"/>',
        f'<rect x="0.5" y="0.5" width="159" height="19" rx="3" fill="{fill}" stroke="{stroke}"/>',
        f'<path d="M143,8 L151,8 L147,13 Z" fill="{colour}"/>',
        "</svg>"]) + "\n"


DIALOGS = {
    "create_set_face": (303, 200, "CREATE MACRO SET", ["Enter the name for the new macro set:"], 80),
    "delete_set_face": (303, 200, "DELETE MACRO SET",
                        ["Do you really want to delete", "this macro set?", "", "!All macros grouped in it are deleted too."], 70),
    "delete_macro_face": (303, 200, "DELETE MACRO", ["Do you really want to delete", "this macro?"], 82),
    "set_needed_face": (303, 200, "MACRO SET NEEDED",
                        ["Please create a macro set", "before you create a macro."], 120),
    "library_unreadable_face": (303, 200, "MACRO LIBRARY NOT READ",
                                ["The macro library (sequence.dat)", "could not be read. It will not be",
                                 "changed until this program starts again.", "",
                                 "!Macros on keys keep working."], 62),
    "keyboard_warning_face": (346, 200, "KEYBOARD MACRO WARNING",
                              ["OK stores this layer in the keyboard: the profile", "then travels with the keyboard.",
                               "Activation takes a few seconds. Every change is then", "saved on its own, which takes longer than",
                               "!storing it on the hard drive."], 56, 17),
    "hdd_warning_face": (303, 200, "HDD MACRO WARNING",
                         ["The macros of this layer will be saved", "on the hard disk instead.", "",
                          "!Some online games can detect", "!macros stored on the computer."], 58, 17),
    "timing_value_face": (303, 200, "MACRO TIMING", [], 80),
    "player_face": (303, 200, "MEDIA PLAYER CONTROL",
                    ["Choose the player the media keys control:"], 69),
}


def slider_track(x, y, w, h, ticks, labels):
    """A slider's groove along the middle of its rectangle, with its scale below."""
    mid = y + h / 2
    parts = [f'<rect x="{x + 4}" y="{mid - 2}" width="{w - 8}" height="4" rx="2" fill="#0a0a0a" stroke="#333333"/>']
    for i in range(ticks):
        tx = x + 8 + i * (w - 16) / (ticks - 1)
        parts.append(f'<rect x="{tx - 0.5:.1f}" y="{y + h + 2}" width="1" height="4" fill="#4a4a4a"/>')
    for fraction, label in labels:
        tx = x + 8 + fraction * (w - 16)
        parts.append(text(tx, y + h + 17, label, 9, "#8a8a8a"))
    return "\n".join(parts)


def spin_field(x, y):
    return f'<rect x="{x - 0.5}" y="{y - 0.5}" width="51" height="20" fill="none" stroke="#333333"/>'


def brightness_face():
    width, height = 786, 329
    levels = [(i / 5, str(i)) for i in range(6)]
    minutes = [(0, "5"), (0.5, "10"), (1, "15 MIN.")]
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">',
           f'<rect width="{width}" height="{height}" fill="#141414"/>',
           f'<rect x="0" y="0" width="{width}" height="30" fill="#101010"/>',
           f'<rect x="0" y="30" width="{width}" height="1" fill="#2a2a2a"/>',
           '<rect x="12" y="9" width="3" height="13" fill="#35A0DE"/>',
           text(22, 20, "BRIGHTNESS", 12, "#E0E0E0", "start", "bold", 1.5),
           '<rect x="372" y="44" width="1" height="270" fill="#262626"/>']
    for title, y in (("LOGO", 68), ("LCD DISPLAY", 175), ("KEY BACKLIGHT", 282)):
        out.append(text(20, y - 12, title, 11, "#C8C8C8", "start", "bold", 1))
        out.append(slider_track(18 if title == "KEY BACKLIGHT" else 20, y, 200, 20, 6, []))
        out.append(text(236, y + 14, "0 - 5", 9, "#6a6a6a", "start"))
    for title, note, box_y, slider_y in (("KEY-LIGHT ENERGY SAVING", "Dim the key lighting to 50 % after", 72, 113),
                                         ("KEY-LIGHT TIMEOUT", "Turn the key lighting off after", 231, 272)):
        out.append(text(409, box_y - 14, title, 11, "#C8C8C8", "start", "bold", 1))
        out.append(spin_field(409, box_y))
        out.append(text(466, box_y + 14, "MIN.", 10, "#8a8a8a", "start"))
        out.append(text(505, box_y + 14, note, 10, "#6a6a6a", "start"))
        out.append(slider_track(415, slider_y, 264, 25, 11, minutes))
    out.append("</svg>")
    return "\n".join(out) + "\n"


# The Advanced page: four whole-page pictures, one per state, from which the program cuts
# the pictures of every button, check box and radio button at the control's rectangle.
# Everything outside those rectangles is the same in all four.
PAGE = "#141414"
LCD_ROWS = [
    # frame title, frame top, frame height, its note, selector tops, spin box place
    ("LCD DISPLAY OUTPUT - ROW 1", 22, 134, "Items the LCD shows in turn on its first row", [50, 76, 102], (150, 127)),
    ("LCD DISPLAY OUTPUT - ROW 2", 178, 134, "Items the LCD shows in turn on its second row", [203, 229, 255], (149, 281)),
]
LCD_BUTTONS = [("DATE FORMAT", 48), ("TIME FORMAT", 79), ("EMAIL / POP3", 110)]
LCD_PREVIEW = (312, 160, 188, 60)  # the program paints the 16 x 2 character display here
KEY_CHECKS = [("Left windows key", 45, 130), ("Right windows key", 63, 130), ("Context key", 82, 100),
              ("Caps Lock", 100, 105), ("Tab", 117, 70)]
WINDOWS_RADIOS = [("Act as Windows Key", 194, 150), ("Open Driver Menu", 213, 130)]
OSD_CHECK = ("Enable on-screen menu", 288, 170)
FLAG = (724, 170, 35, 35)

# Colours of the check boxes' and radio buttons' marks and labels: border, label.
MARKS = {
    "normal": ("#4c4c4c", "#C8C8C8"),
    "over": ("#44BFFF", "#FFFFFF"),
    "down": ("#44BFFF", "#FFFFFF"),
    "disabled": ("#333333", "#4a4a4a"),
}


def frame(x, y, w, h, title):
    """A group's frame with its title on the top edge: the title's outline in the page colour
    cuts the line around the letters."""
    return "\n".join([
        f'<rect x="{x + 0.5}" y="{y + 0.5}" width="{w - 1}" height="{h - 1}" rx="4" fill="none" stroke="#2a2a2a"/>',
        f'<rect x="{x + 6}" y="{y - 1}" width="12" height="3" fill="{PAGE}"/>',
        f'<rect x="{x + 9}" y="{y - 4}" width="3" height="9" fill="#35A0DE"/>',
        text(x + 17, y + 4, title, 10, "#C8C8C8", "start", "bold", 1,
             f' stroke="{PAGE}" stroke-width="8" stroke-linejoin="round" paint-order="stroke"'),
    ])


def check_box(state, x, y, w, h, label):
    """A check box with its label, filling its rectangle; down is checked."""
    border, colour = MARKS[state]
    top = y + (h - 16) // 2
    parts = [f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{PAGE}"/>',
             f'<rect x="{x + 1.5}" y="{top + 1.5}" width="13" height="13" rx="2" fill="#0c0c0c" stroke="{border}"/>']
    if state == "down":
        parts.append(f'<path d="M{x + 4.5} {top + 8.5} L{x + 7} {top + 11} L{x + 11.5} {top + 5}" fill="none" '
                     'stroke="#44BFFF" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>')
    parts.append(text(x + 21, y + h / 2 + 4, label, 11, colour, "start"))
    return "\n".join(parts)


def radio_button(state, x, y, w, h, label):
    """A radio button with its label, filling its rectangle; down is selected."""
    border, colour = MARKS[state]
    cy = y + h / 2
    parts = [f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{PAGE}"/>',
             f'<circle cx="{x + 8}" cy="{cy}" r="6.5" fill="#0c0c0c" stroke="{border}"/>']
    if state == "down":
        parts.append(f'<circle cx="{x + 8}" cy="{cy}" r="3.5" fill="#35A0DE"/>')
    parts.append(text(x + 21, cy + 4, label, 11, colour, "start"))
    return "\n".join(parts)


def selector(state, x, y, w, h):
    """A button that opens a menu: the program writes the chosen item on it."""
    fill, stroke, colour = STATES[state]
    mid = y + h / 2
    return "\n".join([
        f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{PAGE}"/>',
        f'<rect x="{x + 0.5}" y="{y + 0.5}" width="{w - 1}" height="{h - 1}" rx="3" fill="{fill}" stroke="{stroke}"/>',
        f'<path d="M{x + w - 15},{mid - 2} L{x + w - 7},{mid - 2} L{x + w - 11},{mid + 3} Z" fill="{colour}"/>',
    ])


def gear(cx, cy, outer, inner, hole, teeth=8):
    points = []
    for k in range(teeth):
        base = 2 * math.pi * k / teeth
        for radius, offset in ((inner, -0.30), (outer, -0.17), (outer, 0.17), (inner, 0.30)):
            a = base + offset
            points.append(f"{cx + radius * math.cos(a):.2f},{cy + radius * math.sin(a):.2f}")
    return (f'M{" L".join(points)} Z M{cx + hole},{cy} a{hole},{hole} 0 1,0 {-2 * hole},0 '
            f'a{hole},{hole} 0 1,0 {2 * hole},0 Z')


def flag_picture(state, x, y, w, h):
    """What the Windows keys do: the driver menu's gear, or the Windows key's window flag when
    they act as Windows keys. The program shows the normal picture (menu) or the down one (flag);
    over and disabled are their dimmed forms."""
    parts = [f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{PAGE}"/>']
    if state in ("normal", "disabled"):
        opacity = "1" if state == "normal" else "0.35"
        parts.append(f'<path d="{gear(x + w / 2, y + h / 2, 15, 11, 5)}" fill="#35A0DE" fill-rule="evenodd" '
                     f'fill-opacity="{opacity}"/>')
    else:
        opacity = "1" if state == "down" else "0.4"
        pane = 14
        for row in range(2):
            for column in range(2):
                px = x + 3 + column * (pane + 1.5)
                py = y + 3 + row * (pane + 1.5)
                parts.append(f'<rect x="{px}" y="{py}" width="{pane}" height="{pane}" rx="1.5" fill="#44BFFF" '
                             f'fill-opacity="{opacity}"/>')
    return "\n".join(parts)


def advanced_face(state):
    width, height = 786, 329
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">',
           f'<rect width="{width}" height="{height}" fill="{PAGE}"/>']
    # The LCD's two rows: three items each, shown in turn at the cycle speed.
    for title, top, frame_height, note, tops, (spin_x, spin_y) in LCD_ROWS:
        out.append(frame(10, top, 280, frame_height, title))
        out.append(text(28, top + 18, note, 9, "#6a6a6a", "start"))
        for number, y in enumerate(tops):
            out.append(text(30, y + 13, str(number + 1), 10, "#8a8a8a", weight="bold"))
            out.append(selector(state, 40, y, 160, 18))
        out.append(spin_field(spin_x, spin_y))
        out.append(text(spin_x - 7, spin_y + 13, "CYCLE SPEED", 10, "#8a8a8a", "end", "bold", 0.5))
        out.append(text(spin_x + 56, spin_y + 13, "SEC.", 10, "#8a8a8a", "start"))
    # The middle column: the LCD's settings dialogs, its preview and the driver reset.
    out.append(frame(302, 22, 208, 120, "LCD DISPLAY SETTINGS"))
    for label, y in LCD_BUTTONS:
        out.append(button(state, 319, y, 174, 24, label))
    x, y, w, h = LCD_PREVIEW
    out.append(frame(302, 150, 208, 78, "LCD PREVIEW"))
    out.append(f'<rect x="{x - 0.5}" y="{y - 0.5}" width="{w + 1}" height="{h + 1}" fill="#0c0c0c" stroke="#262626"/>')
    out.append(frame(302, 238, 208, 74, "DRIVER RESET"))
    out.append(button(state, 319, 247, 174, 24, "RESTORE DEFAULTS"))
    out.append(text(406, 291, "Factory settings for every profile", 9, "#6a6a6a"))
    # The right column: keys that can be switched off, the Windows keys, the on-screen display.
    out.append(frame(524, 22, 252, 120, "ENABLE - DISABLE KEYS"))
    for label, y, w in KEY_CHECKS:
        out.append(check_box(state, 550, y, w, 16, label))
    out.append(frame(524, 156, 252, 84, "WINDOWS KEYS"))
    out.append(text(550, 180, "When a Windows key is pressed:", 9, "#6a6a6a", "start"))
    for label, y, w in WINDOWS_RADIOS:
        out.append(radio_button(state, 550, y, w, 16, label))
    out.append(flag_picture(state, *FLAG))
    out.append(frame(524, 258, 252, 54, "ON-SCREEN DISPLAY"))
    out.append(text(550, 279, "Shows profile and layer changes on screen", 9, "#6a6a6a", "start"))
    label, y, w = OSD_CHECK
    out.append(check_box(state, 550, y, w, 16, label))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def driver_reset_face():
    extra = "\n".join([
        text(151.5, 60, "ATTENTION!", 13, "#44BFFF", weight="bold", spacing=1),
        text(151.5, 86, "Resetting the driver to its factory", 11),
        text(151.5, 103, "defaults deletes all profiles and", 11),
        text(151.5, 120, "macros stored on the keyboard.", 11),
        text(151.5, 143, "This cannot be undone.", 10, "#8a8a8a"),
    ])
    return dialog_face(303, 200, "DRIVER RESET", [], extra=extra)


# The examples are what the clock applet shows on the LCD: its year always has two digits.
DATE_FORMATS = [(38, "YYYYMMDD", "091231"), (116, "YY/MM/DD", "09/12/31"),
                (202, "DD/MM/YY", "31/12/09"), (288, "DDMMYYYY", "311209")]
TIME_FORMATS = [(57, "HH:MM", "14:05"), (132, "HH:MM:AM", "02:05PM")]


def format_choices(choices, radio_y):
    """The labels under radio buttons the program draws (20 x 20 at each x, radio_y)."""
    out = []
    for x, label, example in choices:
        out.append(text(x + 10, radio_y + 38, label, 10, "#C8C8C8", weight="bold", spacing=0.5))
        out.append(text(x + 10, radio_y + 52, example, 9, "#8a8a8a"))
    return "\n".join(out)


def date_face():
    extra = "\n".join([text(199, 49, "Choose how the LCD shows the date:", 11, "#C8C8C8"),
                       format_choices(DATE_FORMATS, 60)])
    return dialog_face(398, 175, "DATE FORMAT OPTION", [], extra=extra)


def time_face():
    extra = "\n".join([text(24, 60, "Choose how the LCD shows the time:", 11, "#C8C8C8", "start"),
                       format_choices(TIME_FORMATS, 80)])
    return dialog_face(304, 210, "TIME FORMAT OPTION", [], extra=extra)


def edit_outline(x, y, w, h):
    """A thin line just outside an edit box the program draws."""
    return f'<rect x="{x - 0.5}" y="{y - 0.5}" width="{w + 1}" height="{h + 1}" fill="none" stroke="#3a3a3a"/>'


def pop3_face():
    out = [text(24, 48, "The LCD shows the new e-mails waiting on this account.", 10, "#8a8a8a", "start"),
           text(24, 66, "POP3 SETTINGS", 11, "#8a8a8a", "start", "bold", 1),
           text(24, 140, "AUTHENTICATION SETTINGS", 11, "#8a8a8a", "start", "bold", 1)]
    for label, y in (("MAIN SERVER", 80), ("PORT NUMBER", 101), ("USER NAME", 154), ("PASSWORD", 175)):
        out.append(text(40, y + 12, label, 10, "#C8C8C8", "start", "bold"))
        out.append(edit_outline(164, y, 200, 15))
    out.append(text(24, 216, "AUTO CHECK", 10, "#C8C8C8", "start", "bold"))
    out.append(edit_outline(164, 204, 65, 15))
    out.append(text(237, 216, "MINUTES", 10, "#8a8a8a", "start"))
    return dialog_face(397, 300, "EMAIL/POP3 SETTINGS", [], extra="\n".join(out))


def button_page_face(title, lines):
    """The Update and Help pages: the title strip and, right of the page's one button (drawn
    by the program at 25, 108, 185 x 40), a few lines of text."""
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="790" height="330" viewBox="0 0 790 330">',
           f'<rect width="790" height="330" fill="{PAGE}"/>',
           '<rect x="0" y="0" width="790" height="30" fill="#101010"/>',
           '<rect x="0" y="30" width="790" height="1" fill="#2a2a2a"/>',
           '<rect x="12" y="9" width="3" height="13" fill="#35A0DE"/>',
           text(22, 20, title, 12, "#E0E0E0", "start", "bold", 1.5),
           '<rect x="228" y="108" width="1" height="40" fill="#35A0DE"/>']
    first = 128 - 9 * (len(lines) - 1) + 4
    for i, line in enumerate(lines):
        out.append(text(242, first + i * 18, line, 11, "#C8C8C8" if i == 0 else "#8a8a8a", "start"))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def page_button(state, label):
    """The Update and Help pages' button, 185 x 40."""
    return "\n".join([
        '<svg xmlns="http://www.w3.org/2000/svg" width="185" height="40" viewBox="0 0 185 40">',
        f'<rect width="185" height="40" fill="{PAGE}"/>',
        button(state, 0, 0, 185, 40, label, 12, 4),
        "</svg>"]) + "\n"


# The Main page: the keyboard's programmable keys, in four whole-page pictures like the
# Advanced page's. Each key is a button; the program cuts its four pictures out of these at
# the key's rectangle, so everything outside the keys is the same in all four.
BODY = "#101010"
BODY_RECT = (60, 95, 550, 223)
TOP_KEYS = ["^", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "ß", "´"]
ACCENTS = ("^", "´")  # glyphs high up and thin: drawn larger and lower to read on a small cap
KEY_ROWS = [
    # row name, top, the names of its C keys
    ("B", 133, ["C3", "C4", "C5"]),
    ("A", 153, ["C0", "C1", "C2"]),
]
C_KEY_X = [514, 540, 566]
MACRO_KEYS = [("M5", 182), ("M4", 208), ("M3", 234), ("M2", 260), ("M1", 286)]
LAYER_BUTTONS = [583, 622, 661, 700]
SWITCH_KEYS = [(82, 108, 24, 18), (115, 108, 24, 18)]  # the program draws these itself
LAYER_BOX = (532, 15, 204, 41)
LCD_WINDOW = (130, 186, 140, 56)
LEGEND = (620, 95, 156, 223)

# A key cap per state: skirt, top face, border, label.
CAPS = {
    "normal": ("#1c1c1c", "#2c2c2c", "#3a3a3a", "#D8D8D8"),
    "over": ("#1a2c3a", "#23384a", "#44BFFF", "#FFFFFF"),
    "down": ("#2a80b2", "#35A0DE", "#44BFFF", "#FFFFFF"),
    "disabled": ("#181818", "#1c1c1c", "#262626", "#4a4a4a"),
}
DIM_CAP = ("#151515", "#191919", "#212121")


def key_cap(state, x, y, w, h, label, size=8):
    """A key cap filling its rectangle: a skirt and a top face, pushed down when pressed."""
    skirt, top, border, colour = CAPS[state]
    sink = 1 if state == "down" else 0
    face_h = h - 5
    parts = [f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{BODY}"/>',
             f'<rect x="{x + 0.5}" y="{y + 0.5}" width="{w - 1}" height="{h - 1}" rx="3" fill="{skirt}" stroke="{border}"/>',
             f'<rect x="{x + 2.5}" y="{y + 1.5 + sink}" width="{w - 5}" height="{face_h}" rx="2" fill="{top}"/>']
    if label:
        drop = 0.62 if label in ACCENTS else 0.36
        parts.append(text(x + w / 2, y + 1.5 + sink + face_h / 2 + size * drop, label, size, colour))
    return "\n".join(parts)


def dim_keys(x0, x1, y, h, units, gap=2):
    """A row of the keyboard's other keys, only hinted at: no labels, barely lit."""
    skirt, top, border = DIM_CAP
    unit = (x1 - x0 + gap) / sum(units)
    parts, x = [], x0
    for u in units:
        w = round(u * unit - gap)
        parts.append(f'<rect x="{x + 0.5}" y="{y + 0.5}" width="{w - 1}" height="{h - 1}" rx="3" '
                     f'fill="{skirt}" stroke="{border}"/>')
        parts.append(f'<rect x="{x + 2.5}" y="{y + 1.5}" width="{w - 5}" height="{h - 5}" rx="2" fill="{top}"/>')
        x += w + gap
    return "\n".join(parts)


def top_key_label(row, i):
    return TOP_KEYS[i] if i < len(TOP_KEYS) else f"{row}{i}"


def main_page_controls():
    """Every button of the Main page: (x, y, width, height, label, label size, kind)."""
    controls = []
    for row, y, c_keys in KEY_ROWS:
        for i in range(15):
            label = top_key_label(row, i)
            size = 10 if label in ACCENTS else 8 if len(label) == 1 else 7
            controls.append((114 + 26 * i, y, 25, 19, label, size, "key"))
        for x, name in zip(C_KEY_X, c_keys):
            controls.append((x, y, 25, 19, name, 7, "key"))
    for name, y in MACRO_KEYS:
        controls.append((79, y, 28, 24, name, 8, "key"))
    for layer, x in enumerate(LAYER_BUTTONS):
        controls.append((x, 23, 28, 25, f"L{layer + 1}", 11, "layer"))
    return controls


def keyboard_body():
    x, y, w, h = BODY_RECT
    parts = [f'<rect x="{x + 0.5}" y="{y + 0.5}" width="{w - 1}" height="{h - 1}" rx="12" fill="{BODY}" stroke="#2e2e2e"/>',
             f'<rect x="{x + 3.5}" y="{y + 3.5}" width="{w - 7}" height="{h - 7}" rx="9" fill="none" stroke="#181818"/>',
             # The rows' names, left of the rows.
             text(102, 146, "B", 9, "#5a5a5a", weight="bold"),
             text(102, 166, "A", 9, "#5a5a5a", weight="bold"),
             text(591, 122, "ZUNO", 11, "#333333", "end", "bold", 3)]
    # The LCD window.
    lx, ly, lw, lh = LCD_WINDOW
    parts += [f'<rect x="{lx + 0.5}" y="{ly + 0.5}" width="{lw - 1}" height="{lh - 1}" rx="3" fill="#080808" stroke="#2a2a2a"/>',
              f'<rect x="{lx + 5}" y="{ly + 5}" width="{lw - 10}" height="{lh - 10}" fill="#05090d" stroke="#0f1c26"/>',
              text(lx + lw / 2, ly + lh / 2 + 5, "KORVAN", 13, "#35A0DE", weight="bold", spacing=2.5)]
    # The rest of the keyboard, right of and under the LCD.
    parts += [dim_keys(284, 592, 186, 18, [1] * 10 + [1.6]),
              dim_keys(284, 592, 206, 18, [1.3] + [1] * 10 + [0.9]),
              dim_keys(284, 592, 226, 18, [1.6] + [1] * 9 + [1.6]),
              dim_keys(130, 592, 246, 18, [1.6] + [1] * 14 + [1.6]),
              dim_keys(130, 592, 266, 18, [2.2] + [1] * 13 + [2.2]),
              dim_keys(130, 592, 286, 18, [1.3, 1.3, 1.3, 8, 1.3, 1.3, 1.3, 1.3])]
    return "\n".join(parts)


def legend():
    x, y, w, h = LEGEND
    parts = [frame(x, y, w, h, "LEGEND")]
    items = [("B and A rows:", ["standard function", "Shift or Ctrl + top row"]),
             ("M keys:", ["macros"]),
             ("ESC/MREC:", ["click to swap"]),
             ("L1 - L4:", ["the layer shown"])]
    line = y + 30
    for head, lines in items:
        parts.append(text(x + 12, line, head, 10, "#C8C8C8", "start", "bold"))
        for rest in lines:
            line += 14
            parts.append(text(x + 12, line, rest, 10, "#8a8a8a", "start"))
        line += 24
    return "\n".join(parts)


def main_page_face(state):
    width, height = 786, 329
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" viewBox="0 0 {width} {height}">',
           f'<rect width="{width}" height="{height}" fill="{PAGE}"/>',
           title_strip(width, "KEY ASSIGNMENT", "Click a key to give it a function; point at it to see the one it has.")]
    # The layer buttons hang from the title strip in a box of their own.
    x, y, w, h = LAYER_BOX
    out.append(f'<rect x="{x + 0.5}" y="{y + 0.5}" width="{w - 1}" height="{h - 1}" rx="4" fill="#101010" stroke="#2a2a2a"/>')
    out.append(text(LAYER_BUTTONS[0] - 7, 39, "LAYER", 9, "#8a8a8a", "end", "bold", 1))
    out.append(keyboard_body())
    out.append(legend())
    for cx, cy, cw, ch, label, size, kind in main_page_controls():
        if kind == "layer":
            out.append(f'<rect x="{cx}" y="{cy}" width="{cw}" height="{ch}" fill="#101010"/>')
            out.append(button(state, cx, cy, cw, ch, label, size))
        else:
            out.append(key_cap(state, cx, cy, cw, ch, label, size))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def key_hint():
    """The plain ground of the hint the program shows by the key under the pointer."""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="140" height="20" viewBox="0 0 140 20">\n'
            '<rect width="140" height="20" fill="#0c0c0c"/>\n</svg>\n')


def switch_key(state, label):
    """The MRec / Esc switch key on the keyboard body, 24 x 18: one click swaps the two."""
    return "\n".join([
        '<svg xmlns="http://www.w3.org/2000/svg" width="24" height="18" viewBox="0 0 24 18">',
        key_cap(state, 0, 0, 24, 18, label, 7),
        "</svg>"]) + "\n"


# The shortcut dialog's check boxes (20 x 20, drawn by the program) and its key field.
SHORTCUT_BOXES = [("NONE", 20), ("CTRL", 81), ("SHIFT", 134), ("ALT", 184), ("WIN", 230)]
SHORTCUT_KEY = (287, 100, 38, 18)


def shortcut_face():
    out = [text(210, 60, "Press the key for the shortcut, then choose its modifiers.", 11, "#C8C8C8"),
           text(210, 78, "While this dialog is open the keyboard is captured: close it with the mouse.", 9, "#8a8a8a")]
    for label, x in SHORTCUT_BOXES:
        out.append(text(x + 10, 138, label, 9, "#C8C8C8", weight="bold", spacing=0.5))
    x, y, w, h = SHORTCUT_KEY
    out.append(edit_outline(x, y, w, h))
    out.append(text(x + w / 2, 138, "KEY", 9, "#C8C8C8", weight="bold", spacing=0.5))
    out.append(text((250 + x) / 2, 117, "+", 14, "#8a8a8a", weight="bold"))
    return dialog_face(420, 206, "KEY SHORTCUT", [], extra="\n".join(out))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    files = {f"main_{state}": main_face(state) for state in STATES}
    files["main_mask"] = mask(W, H, 10)
    files["page_mask"] = mask(790, 330, 0)
    for state in STATES:
        files[f"page_main_{state}"] = main_page_face(state)
    files["key_hint"] = key_hint()
    for state in ("normal", "over", "down"):
        files[f"mrec_{state}"] = switch_key(state, "MRec")
        files[f"esc_{state}"] = switch_key(state, "Esc")
    files["shortcut_mask"] = mask(420, 206, 8)
    files["shortcut_face"] = shortcut_face()
    files["page_brightness"] = brightness_face()
    for state in STATES:
        files[f"page_advanced_{state}"] = advanced_face(state)
    files["page_update"] = button_page_face("UPDATE", [
        "Check on the support site whether a newer driver or firmware exists for your keyboard.",
        "The page opens here; follow its steps to download and install the update."])
    files["page_help"] = button_page_face("HELP", [
        "Online help, the support form and e-mail support for your keyboard.",
        "The support pages open here."])
    for state in ("normal", "over", "down"):
        files[f"update_button_{state}"] = page_button(state, "CHECK FOR UPDATES")
    for state in STATES:
        files[f"help_button_{state}"] = page_button(state, "ONLINE SUPPORT")
    for state in ("normal", "over", "down"):
        files[f"open_browser_{state}"] = page_button(state, "OPEN IN YOUR BROWSER")
    files["game_profile_mask"] = mask(522, 345, 8)
    files["game_profile_face"] = game_profile_face()
    files["storage_mask"] = mask(397, 260, 8)
    files["storage_face"] = storage_face()
    files["keyboard_warning_mask"] = mask(346, 200, 8)
    files["player_mask"] = mask(303, 200, 8)
    files["driver_reset_face"] = driver_reset_face()
    files["date_mask"] = mask(398, 175, 8)
    files["date_face"] = date_face()
    files["time_mask"] = mask(304, 210, 8)
    files["time_face"] = time_face()
    files["pop3_mask"] = mask(397, 300, 8)
    files["pop3_face"] = pop3_face()
    for name, (width, height, title, lines, first, *step) in DIALOGS.items():
        extra = text(24, 50, "SELECT MEDIA PLAYER", 11, "#8a8a8a", "start", "bold", 1) if name == "player_face" else ""
        files[name] = dialog_face(width, height, title, lines, first, step[0] if step else 18, extra)
    for state, number in (("normal", "normal"), ("over", "over"), ("down", "down")):
        files[f"player_{number}"] = player_button(state)
    for name, svg in files.items():
        with open(os.path.join(here, name + ".svg"), "w", encoding="utf-8") as out:
            out.write(svg)


if __name__ == "__main__":
    main()
