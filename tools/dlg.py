"""Dialog templates: a readable text (.dlg) compiled into the binary template the platform reads.

One statement a line; blank lines and lines starting with '#' are skipped:

    dialog X Y W H                    place and client size in dialog units (once, first)
    style EXPR                        the dialog's style
    exstyle EXPR                      its extended style (default 0)
    caption "TEXT"                    its title
    font POINTS "FACE"                the dialog font; goes with DS_SETFONT in the style
    control ID CLASS X Y W H "TEXT" EXPR
                                      one control, in order; CLASS is BUTTON, EDIT, STATIC or any
                                      class name; the text "#123" of an SS_BITMAP static names
                                      bitmap 123

EXPR is names and numbers joined by '|' (WS_CHILD | WS_VISIBLE | 0x80). Texts take the escapes of
the strings file (\\n \\t \\" \\\\ \\uXXXX).

Binary layout (little-endian): the head (style, extended style: DWORDs; control count, x, y, cx, cy:
16-bit), menu 0x0000, class 0x0000, the caption as UTF-16 with a terminator, with DS_SETFONT the
point size (16-bit) and the face; then each control at the next 4-byte boundary: style, extended
style (DWORDs), x, y, cx, cy, id (16-bit), the class (0xFFFF then 0x0080 button, 0x0081 edit,
0x0082 static, or a text), the text, and 0x0000 for no extra data.
"""
import re
import struct

STYLE_NAMES = {
    # Window styles.
    "WS_POPUP": 0x80000000, "WS_CHILD": 0x40000000, "WS_VISIBLE": 0x10000000, "WS_DISABLED": 0x08000000,
    "WS_CAPTION": 0x00C00000, "WS_BORDER": 0x00800000, "WS_DLGFRAME": 0x00400000,
    "WS_SYSMENU": 0x00080000, "WS_GROUP": 0x00020000, "WS_TABSTOP": 0x00010000,
    # Extended styles.
    "WS_EX_CAPTIONOKBTN": 0x80000000,
    # Dialog styles.
    "DS_SETFONT": 0x40, "DS_MODALFRAME": 0x80, "DS_CENTER": 0x800,
    # Buttons.
    "BS_PUSHBUTTON": 0x0, "BS_DEFPUSHBUTTON": 0x1, "BS_CHECKBOX": 0x2, "BS_AUTOCHECKBOX": 0x3,
    "BS_RADIOBUTTON": 0x4, "BS_GROUPBOX": 0x7, "BS_AUTORADIOBUTTON": 0x9, "BS_OWNERDRAW": 0xB,
    # Statics.
    "SS_LEFT": 0x0, "SS_CENTER": 0x1, "SS_RIGHT": 0x2, "SS_BITMAP": 0xE, "SS_NOPREFIX": 0x80,
    "SS_NOTIFY": 0x100,
    # Edits.
    "ES_LEFT": 0x0, "ES_AUTOHSCROLL": 0x80,
}
DS_SETFONT = STYLE_NAMES["DS_SETFONT"]
CLASS_ORDINALS = {"BUTTON": 0x0080, "EDIT": 0x0081, "STATIC": 0x0082}
ORDINAL_MARK = 0xFFFF

TEXT = r'"((?:[^"\\]|\\.)*)"'
NUMBER = r"(-?\d+)"
STATEMENTS = {
    "dialog": re.compile(rf"dialog\s+{NUMBER}\s+{NUMBER}\s+{NUMBER}\s+{NUMBER}"),
    "style": re.compile(r"style\s+(.+)"),
    "exstyle": re.compile(r"exstyle\s+(.+)"),
    "caption": re.compile(rf"caption\s+{TEXT}"),
    "font": re.compile(rf"font\s+(\d+)\s+{TEXT}"),
    "control": re.compile(
        rf"control\s+(\d+)\s+([A-Za-z_][\w.]*)\s+{NUMBER}\s+{NUMBER}\s+{NUMBER}\s+{NUMBER}\s+{TEXT}\s+(.+)"),
}
SHORT_RANGE = range(-0x8000, 0x8000)


class DialogError(Exception):
    """A fault in a .dlg file: line number and message."""

    def __init__(self, line, message):
        super().__init__(message)
        self.line = line


def style_value(line, expression):
    value = 0
    for word in expression.split("|"):
        word = word.strip()
        if word in STYLE_NAMES:
            value |= STYLE_NAMES[word]
        elif re.fullmatch(r"0[xX][0-9A-Fa-f]+|\d+", word):
            value |= int(word, 0)
        else:
            raise DialogError(line, f"unknown style {word!r}")
    if value > 0xFFFFFFFF:
        raise DialogError(line, "style out of range")
    return value


def units(line, words):
    values = [int(w) for w in words]
    if any(v not in SHORT_RANGE for v in values):
        raise DialogError(line, "position or size out of range")
    return values


def read_dialog(text, unescape):
    """The dialog of a .dlg text as a dict; unescape(line, text) resolves string escapes."""
    dialog = {"rect": None, "style": None, "exstyle": 0, "caption": "", "font": None, "controls": []}
    for number, raw in enumerate(text.splitlines(), 1):
        stripped = raw.strip()
        if not stripped or stripped.startswith("#"):
            continue
        keyword = stripped.split()[0]
        pattern = STATEMENTS.get(keyword)
        match = pattern.fullmatch(stripped) if pattern else None
        if not match:
            raise DialogError(number, f"not understood: {stripped}")
        if keyword != "dialog" and dialog["rect"] is None:
            raise DialogError(number, "the dialog line comes first")
        if keyword == "dialog":
            if dialog["rect"] is not None:
                raise DialogError(number, "a second dialog line")
            dialog["rect"] = units(number, match.groups())
        elif keyword in ("style", "exstyle"):
            dialog[keyword] = style_value(number, match.group(1))
        elif keyword == "caption":
            dialog["caption"] = unescape(number, match.group(1))
        elif keyword == "font":
            dialog["font"] = (int(match.group(1)), unescape(number, match.group(2)))
        else:
            control_id, class_name = int(match.group(1)), match.group(2)
            if control_id > 0xFFFF:
                raise DialogError(number, f"control id {control_id} out of range")
            dialog["controls"].append({
                "id": control_id,
                "class": class_name,
                "rect": units(number, match.groups()[2:6]),
                "text": unescape(number, match.group(7)),
                "style": style_value(number, match.group(8)),
            })
    if dialog["rect"] is None:
        raise DialogError(1, "no dialog line")
    if dialog["style"] is None:
        raise DialogError(1, "no style line")
    if bool(dialog["style"] & DS_SETFONT) != (dialog["font"] is not None):
        raise DialogError(1, "a font line and DS_SETFONT go together")
    if dialog["font"] and dialog["font"][0] > 0xFFFF:
        raise DialogError(1, "font size out of range")
    return dialog


def sz(text):
    return text.encode("utf-16-le", "surrogatepass") + b"\0\0"


def encode_dialog(dialog):
    x, y, w, h = dialog["rect"]
    out = bytearray(struct.pack("<IIHhhhh", dialog["style"], dialog["exstyle"], len(dialog["controls"]),
                                x, y, w, h))
    out += struct.pack("<HH", 0, 0)  # no menu, the platform's dialog class
    out += sz(dialog["caption"])
    if dialog["font"]:
        points, face = dialog["font"]
        out += struct.pack("<H", points) + sz(face)
    for control in dialog["controls"]:
        out += b"\0" * (-len(out) % 4)
        cx, cy, cw, ch = control["rect"]
        out += struct.pack("<IIhhhhH", control["style"], 0, cx, cy, cw, ch, control["id"])
        ordinal = CLASS_ORDINALS.get(control["class"].upper())
        out += struct.pack("<HH", ORDINAL_MARK, ordinal) if ordinal else sz(control["class"])
        out += sz(control["text"])
        out += struct.pack("<H", 0)
    return bytes(out)
