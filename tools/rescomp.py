#!/usr/bin/env python3
"""Compiles resources/manifest.txt into one C++ file of resource data that registers itself with the
platform at start-up.

Manifest, one statement a line; blank lines and lines starting with '#' are skipped:

    include PATH                      another manifest, PATH relative to the including file
    TYPE ID SOURCE [key=value ...]    one resource; SOURCE relative to the manifest's folder

TYPE is one of BITMAP, WAVE, DIALOG, MENU, RCDATA, ICON, STRINGS; ID is a number from 0 to 65535.
The converter is picked by the source:

    @module/path   the generator tools/module/path.py, called as make(rtype, rid, params) -> bytes
    *.lvl          a level letter map (19 rows of 20 letters) -> 4-bit BMP, one pixel per cell
    *.pix          a text picture (format below) -> BMP
    *.dlg          a dialog template in text (format in tools/dlg.py) -> the binary template
    *.bmp, *.wav, *.ico, *.bin   the file's bytes as they are
    *.menu         a menu (format below) -> the classic menu template
    *.words        16-bit words written as numbers (format below) -> their little-endian bytes
    STRINGS        a strings file (format below); every text becomes its own string resource and
                   the ID of the STRINGS line is ignored (write 0)

What is stored: BITMAP without the 14-byte file header (from the info header on), WAVE (the named
type "WAVE") a whole RIFF file, ICON a whole .ico file under the icon-group type, the others the
converter's bytes. Strings are UTF-16LE without a terminator. key=value parameters go to generators
only. A repeated (type, id) or any malformed line stops the build with file:line.

.pix, a picture drawn in characters:

    size W H            width and height in pixels
    bpp 1|4|8|24        bits per pixel of the BMP
    palette             then one line per colour: a character, blanks, #RRGGBB
    rows                then exactly H lines of exactly W characters, top row first

Lines before `rows` may be blank or start with '#' (a comment), so '#' and blanks cannot be picture
characters. Palette lines give the palette indices in order (for 24 bpp only the mapping counts).
Every line after `rows` is picture data; nothing may follow the last row but blank lines.

.menu, one statement a line; blank lines and lines starting with '#' are skipped:

    popup "text" [grayed] [checked]        opens a sub-menu; its entries follow up to `end`
    item ID "text" [grayed] [checked]      an entry that sends command ID
    separator
    end

Texts take the escapes of the strings file and '&' before the mnemonic. The template is a header of
two zero words, then per entry a 16-bit option word (MF_GRAYED 0x1, MF_CHECKED 0x8, MF_POPUP 0x10,
MF_END 0x80 on the last entry of its level), the 16-bit id (not for pop-ups) and the zero-terminated
UTF-16LE text; a separator is id 0 with an empty text.

.words: numbers from 0 to 65535, decimal or 0x hexadecimal, separated by blanks, commas or line ends;
'#' starts a comment that runs to the end of the line.

Strings file, one text a line; blank lines and lines starting with '#' are skipped:

    ID "text"           escapes \\n \\t \\" \\\\ \\uXXXX; everything else, doubled blanks too, as written
"""
import argparse
import importlib.util
import pathlib
import re
import sys
import traceback

TOOLS_DIR = pathlib.Path(__file__).resolve().parent
# Keep the source tree free of compiled caches.
sys.dont_write_bytecode = True
sys.path.insert(0, str(TOOLS_DIR))

import bmp  # noqa: E402
import dlg  # noqa: E402

RT_BITMAP = 2
RT_MENU = 4
RT_DIALOG = 5
RT_STRING = 6
RT_RCDATA = 10
RT_GROUP_ICON = 14

# Manifest type -> (numeric type, type name); a named type has numeric type 0.
TYPES = {
    "BITMAP": (RT_BITMAP, None),
    "WAVE": (0, "WAVE"),
    "DIALOG": (RT_DIALOG, None),
    "MENU": (RT_MENU, None),
    "RCDATA": (RT_RCDATA, None),
    "ICON": (RT_GROUP_ICON, None),
    "STRINGS": (RT_STRING, None),
}

MAX_ID = 0xFFFF

# The classic 16-colour palette; level maps index into it.
CLASSIC_16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
LEVEL_LETTERS = {
    "X": (0, 0, 0),  # wall
    ".": (255, 255, 0),  # dot
    "o": (0, 0, 255),  # energizer
    "=": (0, 255, 255),  # gate
    "P": (255, 0, 0),  # player start
    "G": (0, 255, 0),  # ghost home
    "B": (255, 0, 255),  # bonus cell
    "_": (255, 255, 255),  # floor
}
LEVEL_WIDTH = 20
LEVEL_HEIGHT = 19


class CompileError(Exception):
    def __init__(self, where, message):
        super().__init__(f"{where}: {message}")


class Where:
    """A source position for error messages."""

    def __init__(self, path, line):
        self.path = path
        self.line = line

    def __str__(self):
        return f"{self.path}:{self.line}"


def content_lines(path):
    """(line number, text) of every line that is neither blank nor a '#' comment."""
    for number, text in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        stripped = text.strip()
        if stripped and not stripped.startswith("#"):
            yield number, text


def require_no_params(where, params):
    if params:
        raise CompileError(where, f"this source takes no parameters: {' '.join(params)}")


# ---- converters: (where, rtype, rid, source path, params) -> bytes ----

def pixels_of(path, numbered_lines, width, colours, unknown):
    """Rows of colours from (line number, text) pairs of one character per pixel."""
    rows = []
    for number, text in numbered_lines:
        where = Where(path, number)
        if len(text) != width:
            raise CompileError(where, f"{len(text)} characters, want {width}")
        try:
            rows.append([colours[c] for c in text])
        except KeyError as e:
            raise CompileError(where, f"{unknown} {e.args[0]!r}") from None
    return rows


def convert_level(where, rtype, rid, path, params):
    require_no_params(where, params)
    text = path.read_text(encoding="utf-8")
    lines = [(number, line) for number, line in enumerate(text.splitlines(), 1) if line.strip()]
    if len(lines) != LEVEL_HEIGHT:
        raise CompileError(Where(path, 1), f"{len(lines)} rows, want {LEVEL_HEIGHT}")
    pixels = pixels_of(path, lines, LEVEL_WIDTH, LEVEL_LETTERS, "unknown letter")
    return bmp.encode_bmp(pixels, bpp=4, palette=CLASSIC_16)


COLOUR = re.compile(r"#[0-9A-Fa-f]{6}")


def parse_pix(path):
    """Reads a .pix file into (rows of (r, g, b), bpp, palette list)."""
    lines = path.read_text(encoding="utf-8").splitlines()
    size = bpp = None
    palette = []
    mapping = {}
    in_palette = False
    for index, text in enumerate(lines):
        where = Where(path, index + 1)
        stripped = text.strip()
        if not stripped or stripped.startswith("#"):
            continue
        words = stripped.split()
        if words[0] == "size" and len(words) == 3 and all(w.isdigit() for w in words[1:]):
            size = (int(words[1]), int(words[2]))
        elif words[0] == "bpp" and len(words) == 2 and words[1] in ("1", "4", "8", "24"):
            bpp = int(words[1])
        elif stripped == "palette":
            in_palette = True
        elif stripped == "rows":
            return read_pix_rows(path, lines[index + 1:], index + 1, size, bpp, palette, mapping)
        elif in_palette and len(words) == 2 and len(words[0]) == 1 and COLOUR.fullmatch(words[1]):
            colour = tuple(int(words[1][i:i + 2], 16) for i in (1, 3, 5))
            if words[0] in mapping:
                raise CompileError(where, f"character {words[0]!r} given twice")
            mapping[words[0]] = colour
            palette.append(colour)
        else:
            raise CompileError(where, f"not understood: {stripped}")
    raise CompileError(Where(path, len(lines)), "no rows")


def read_pix_rows(path, lines, first_line, size, bpp, palette, mapping):
    if size is None or bpp is None:
        raise CompileError(Where(path, first_line), "size and bpp must come before rows")
    width, height = size
    while lines and not lines[-1].strip():
        lines = lines[:-1]
    if len(lines) != height:
        raise CompileError(Where(path, first_line), f"{len(lines)} rows, want {height}")
    numbered = [(first_line + offset, text) for offset, text in enumerate(lines, 1)]
    rows = pixels_of(path, numbered, width, mapping, "character not in the palette:")
    return rows, bpp, palette


def convert_pix(where, rtype, rid, path, params):
    require_no_params(where, params)
    rows, bpp, palette = parse_pix(path)
    try:
        return bmp.encode_bmp(rows, bpp=bpp, palette=None if bpp == 24 else palette)
    except ValueError as e:
        raise CompileError(where, f"{path.name}: {e}") from None


def convert_dialog(where, rtype, rid, path, params):
    require_no_params(where, params)
    if rtype != "DIALOG":
        raise CompileError(where, f"a .dlg source makes a DIALOG, not {rtype}")
    try:
        dialog = dlg.read_dialog(path.read_text(encoding="utf-8"),
                                 lambda line, text: unescape(Where(path, line), text))
    except dlg.DialogError as e:
        raise CompileError(Where(path, e.line), str(e)) from None
    return dlg.encode_dialog(dialog)


def convert_raw(where, rtype, rid, path, params):
    require_no_params(where, params)
    return path.read_bytes()


MF_GRAYED = 0x01
MF_CHECKED = 0x08
MF_POPUP = 0x10
MF_END = 0x80
MENU_FLAGS = {"grayed": MF_GRAYED, "checked": MF_CHECKED}
QUOTED = r'"((?:[^"\\]|\\.)*)"'
MENU_ITEM = re.compile(r"item\s+(\d+)\s+" + QUOTED + r"((?:\s+\w+)*)\s*")
MENU_POPUP = re.compile(r"popup\s+" + QUOTED + r"((?:\s+\w+)*)\s*")


def menu_flags(where, words):
    flags = 0
    for word in words.split():
        if word not in MENU_FLAGS:
            raise CompileError(where, f"unknown menu flag {word}")
        flags |= MENU_FLAGS[word]
    return flags


def parse_menu(path):
    """The top level of a .menu file: a list of (flags, id, text, children or None)."""
    top = []
    levels = [top]
    last = Where(path, 1)
    for number, text in content_lines(path):
        where = last = Where(path, number)
        line = text.strip()
        item, popup = MENU_ITEM.fullmatch(line), MENU_POPUP.fullmatch(line)
        if item:
            rid = int(item.group(1))
            if rid > MAX_ID:
                raise CompileError(where, f"id {rid} out of range")
            levels[-1].append((menu_flags(where, item.group(3)), rid, unescape(where, item.group(2)), None))
        elif popup:
            children = []
            levels[-1].append((menu_flags(where, popup.group(2)), 0, unescape(where, popup.group(1)), children))
            levels.append(children)
        elif line == "separator":
            levels[-1].append((0, 0, "", None))
        elif line == "end":
            if len(levels) == 1:
                raise CompileError(where, "end without popup")
            if not levels[-1]:
                raise CompileError(where, "empty popup")
            levels.pop()
        else:
            raise CompileError(where, f"not understood: {line}")
    if len(levels) != 1:
        raise CompileError(last, "popup without end")
    if not top:
        raise CompileError(last, "empty menu")
    return top


def menu_level_bytes(entries):
    out = bytearray()
    for index, (flags, rid, text, children) in enumerate(entries):
        if index == len(entries) - 1:
            flags |= MF_END
        if children is not None:
            out += (flags | MF_POPUP).to_bytes(2, "little") + utf16(text + "\0") + menu_level_bytes(children)
        else:
            out += flags.to_bytes(2, "little") + rid.to_bytes(2, "little") + utf16(text + "\0")
    return bytes(out)


def convert_menu(where, rtype, rid, path, params):
    require_no_params(where, params)
    return bytes(4) + menu_level_bytes(parse_menu(path))


WORD_SEPARATORS = re.compile(r"[\s,]+")


def convert_words(where, rtype, rid, path, params):
    require_no_params(where, params)
    out = bytearray()
    for number, text in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        for token in WORD_SEPARATORS.split(text.split("#", 1)[0].strip()):
            if not token:
                continue
            try:
                value = int(token, 0)
            except ValueError:
                raise CompileError(Where(path, number), f"not a number: {token}") from None
            if not 0 <= value <= MAX_ID:
                raise CompileError(Where(path, number), f"{token} does not fit in 16 bits")
            out += value.to_bytes(2, "little")
    return bytes(out)


# Source suffix -> converter. Add new source formats here.
CONVERTERS = {
    ".lvl": convert_level,
    ".pix": convert_pix,
    ".dlg": convert_dialog,
    ".bmp": convert_raw,
    ".wav": convert_raw,
    ".ico": convert_raw,
    ".bin": convert_raw,
    ".menu": convert_menu,
    ".words": convert_words,
}

_generators = {}


def load_generator(module_path, spec):
    module = _generators.get(module_path)
    if module is None:
        name = "gen_" + re.sub(r"\W", "_", spec[1:])
        loader_spec = importlib.util.spec_from_file_location(name, module_path)
        module = importlib.util.module_from_spec(loader_spec)
        loader_spec.loader.exec_module(module)
        _generators[module_path] = module
    return module


def run_generator(where, generator_dir, rtype, rid, spec, params):
    module_path = generator_dir / (spec[1:] + ".py")
    if not module_path.is_file():
        raise CompileError(where, f"no generator {module_path}")
    try:
        data = load_generator(module_path, spec).make(rtype, rid, dict(params))
    except Exception as e:
        traceback.print_exc()
        raise CompileError(where, f"generator {spec} failed: {e!r}") from e
    if not isinstance(data, (bytes, bytearray)):
        raise CompileError(where, f"generator {spec} did not answer bytes")
    return bytes(data)


# ---- strings ----

STRING_LINE = re.compile(r'(\d+)\s+"((?:[^"\\]|\\.)*)"\s*(?:#.*)?')
ESCAPE = re.compile(r'\\(u[0-9A-Fa-f]{4}|.)')
SIMPLE_ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}


def unescape(where, text):
    def replace(match):
        code = match.group(1)
        if code in SIMPLE_ESCAPES:
            return SIMPLE_ESCAPES[code]
        if code.startswith("u") and len(code) == 5:
            return chr(int(code[1:], 16))
        raise CompileError(where, f"unknown escape \\{code}")

    return ESCAPE.sub(replace, text)


def read_strings(path):
    """[(where, id, text)] of a strings file."""
    result = []
    for number, text in content_lines(path):
        where = Where(path, number)
        match = STRING_LINE.fullmatch(text.strip())
        if not match:
            raise CompileError(where, f"not a string line: {text.strip()}")
        sid = int(match.group(1))
        if sid > MAX_ID:
            raise CompileError(where, f"id {sid} out of range")
        result.append((where, sid, unescape(where, match.group(2))))
    return result


def utf16(text):
    # surrogatepass keeps lone surrogates written as \uD800..\uDFFF.
    return text.encode("utf-16-le", "surrogatepass")


# ---- the manifest ----

class Resource:
    def __init__(self, where, rtype, type_name, rid, data):
        self.where = where
        self.rtype = rtype
        self.type_name = type_name
        self.rid = rid
        self.data = data


class Compiler:
    def __init__(self, generator_dir=TOOLS_DIR):
        self.generator_dir = pathlib.Path(generator_dir)
        self.resources = {}
        self.including = []

    def add(self, resource):
        key = (resource.rtype, resource.type_name, resource.rid)
        first = self.resources.get(key)
        if first:
            raise CompileError(resource.where, f"duplicate id {resource.rid} (first at {first.where})")
        self.resources[key] = resource

    def compile_manifest(self, path, where=None):
        path = path.resolve()
        if path in self.including:
            raise CompileError(where, f"{path} includes itself")
        self.including.append(path)
        for number, text in content_lines(path):
            self.compile_line(Where(path, number), path.parent, text.split())
        self.including.pop()

    def compile_line(self, where, folder, words):
        if words[0] == "include":
            if len(words) != 2:
                raise CompileError(where, "include takes one path")
            target = folder / words[1]
            if not target.is_file():
                raise CompileError(where, f"no such file {target}")
            self.compile_manifest(target, where)
            return
        if words[0] not in TYPES:
            raise CompileError(where, f"unknown resource type {words[0]}")
        if len(words) < 3:
            raise CompileError(where, "want TYPE ID SOURCE")
        kind, id_text, source = words[0], words[1], words[2]
        if not id_text.isdigit() or int(id_text) > MAX_ID:
            raise CompileError(where, f"bad id {id_text}")
        rid = int(id_text)
        params = {}
        for item in words[3:]:
            key, sep, value = item.partition("=")
            if not sep or not key:
                raise CompileError(where, f"bad parameter {item}")
            params[key] = value
        rtype, type_name = TYPES[kind]
        if kind == "STRINGS":
            require_no_params(where, params)
            for swhere, sid, text in read_strings(self.source_file(where, folder, source)):
                self.add(Resource(swhere, rtype, None, sid, utf16(text)))
            return
        data = self.convert(where, folder, kind, rid, source, params)
        self.add(Resource(where, rtype, type_name, rid, self.finish(where, kind, data)))

    def source_file(self, where, folder, source):
        path = folder / source
        if not path.is_file():
            raise CompileError(where, f"no such file {path}")
        return path

    def convert(self, where, folder, kind, rid, source, params):
        if source.startswith("@"):
            return run_generator(where, self.generator_dir, kind, rid, source, params)
        converter = CONVERTERS.get(pathlib.Path(source).suffix.lower())
        if converter is None:
            raise CompileError(where, f"no converter for {source}")
        return converter(where, kind, rid, self.source_file(where, folder, source), params)

    @staticmethod
    def finish(where, kind, data):
        if kind == "BITMAP":
            if data[:2] != b"BM" or len(data) < bmp.FILE_HEADER_SIZE + bmp.INFO_HEADER_SIZE:
                raise CompileError(where, "not a BMP file")
            return data[bmp.FILE_HEADER_SIZE:]
        if kind == "WAVE" and (data[:4] != b"RIFF" or data[8:12] != b"WAVE"):
            raise CompileError(where, "not a RIFF wave file")
        return data


# ---- output ----

BYTES_PER_LINE = 32


def cxx_bytes(data):
    """A string literal of the bytes, which compilers read far faster than a brace list."""
    lines = []
    for start in range(0, len(data), BYTES_PER_LINE):
        chunk = data[start:start + BYTES_PER_LINE]
        lines.append('    "' + "".join(f"\\x{b:02x}" for b in chunk) + '"')
    return "\n".join(lines) if lines else '    ""'


def generate(resources):
    ordered = sorted(resources, key=lambda r: (r.type_name or "", r.rtype, r.rid))
    out = [
        "// Generated by tools/rescomp.py from resources/manifest.txt. Do not edit.",
        '#include "ResourceStore.h"',
        "",
        "namespace {",
        "",
    ]
    for index, r in enumerate(ordered):
        out.append(f"// {r.where}")
        out.append(f"alignas(4) const char kData{index}[] =")
        out.append(cxx_bytes(r.data) + ";")
    out.append("")
    out.append("const platform::ResourceEntry kEntries[] = {")
    for index, r in enumerate(ordered):
        name = f'u"{r.type_name}"' if r.type_name else "nullptr"
        out.append(f"    {{{r.rtype}, {name}, {r.rid}, reinterpret_cast<const uint8_t*>(kData{index}), "
                   f"{len(r.data)}}},")
    if not ordered:
        out.append("    {0, nullptr, 0, nullptr, 0},")
    out += [
        "};",
        f"constexpr size_t kCount = {len(ordered)};",
        "",
        "struct Registrar {",
        "    Registrar() { platform::registerResources(kEntries, kCount); }",
        "} registrar;",
        "",
        "} // namespace",
        "",
    ]
    return "\n".join(out)


def compile_to(manifest, out):
    compiler = Compiler()
    compiler.compile_manifest(pathlib.Path(manifest))
    text = generate(compiler.resources.values())
    pathlib.Path(out).write_text(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        compile_to(args.manifest, args.out)
    except CompileError as e:
        sys.exit(f"rescomp: {e}")


if __name__ == "__main__":
    main()
