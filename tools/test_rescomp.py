"""Tests of the resource compiler on small manifests in a temporary folder."""
import pathlib
import struct
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import bmp  # noqa: E402
import rescomp  # noqa: E402


class ManifestTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = pathlib.Path(self.dir.name)

    def tearDown(self):
        self.dir.cleanup()

    def write(self, name, text):
        path = self.root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(textwrap.dedent(text).lstrip("\n"), encoding="utf-8")
        return path

    def compile(self, manifest="manifest.txt"):
        compiler = rescomp.Compiler(generator_dir=self.root)
        compiler.compile_manifest(self.root / manifest)
        return {(r.type_name or r.rtype, r.rid): r.data for r in compiler.resources.values()}

    def assert_error(self, fragment):
        with self.assertRaises(rescomp.CompileError) as caught:
            self.compile()
        self.assertIn(fragment, str(caught.exception))
        return str(caught.exception)


class ErrorTest(ManifestTest):
    def test_a_repeated_bitmap_id_names_the_second_line(self):
        self.write("a.bin", "x")
        self.write("manifest.txt", """
            # comment
            RCDATA 7 a.bin
            BITMAP 7 a.pix
            RCDATA 7 a.bin
            """)
        self.write("a.pix", "size 1 1\nbpp 24\npalette\nx #000000\nrows\nx\n")
        message = self.assert_error("manifest.txt:4: duplicate id 7")
        self.assertIn("manifest.txt:2", message)

    def test_a_string_id_given_in_two_files_is_an_error(self):
        self.write("one.txt", '5 "a"\n')
        self.write("two.txt", '# second\n5 "b"\n')
        self.write("manifest.txt", "STRINGS 0 one.txt\nSTRINGS 0 two.txt\n")
        self.assert_error("two.txt:2: duplicate id 5")

    def test_malformed_lines_are_errors_with_their_place(self):
        cases = [
            ("SOUND 1 a.bin\n", "manifest.txt:1: unknown resource type SOUND"),
            ("RCDATA seven a.bin\n", "manifest.txt:1: bad id seven"),
            ("RCDATA 70000 a.bin\n", "manifest.txt:1: bad id 70000"),
            ("RCDATA 1\n", "manifest.txt:1: want TYPE ID SOURCE"),
            ("# first\nRCDATA 1 missing.bin\n", "manifest.txt:2: no such file"),
            ("RCDATA 1 a.xyz\n", "no converter for a.xyz"),
            ("RCDATA 1 a.bin size=3\n", "takes no parameters"),
            ("include\n", "include takes one path"),
        ]
        self.write("a.bin", "x")
        self.write("a.xyz", "x")
        for manifest, fragment in cases:
            with self.subTest(manifest=manifest):
                self.write("manifest.txt", manifest)
                self.assert_error(fragment)

    def test_malformed_strings_are_errors_with_their_place(self):
        cases = [
            ('1 unquoted\n', "s.txt:1: not a string line"),
            ('1 "bad \\q escape"\n', "s.txt:1: unknown escape"),
            ('70000 "big"\n', "s.txt:1: id 70000 out of range"),
        ]
        self.write("manifest.txt", "STRINGS 0 s.txt\n")
        for strings, fragment in cases:
            with self.subTest(strings=strings):
                self.write("s.txt", strings)
                self.assert_error(fragment)

    def test_a_bitmap_generator_must_answer_a_bmp_file(self):
        self.write("manifest.txt", "BITMAP 1 @gen/picture\n")
        self.write("gen/picture.py", "def make(rtype, rid, params):\n    return b'not a picture'\n")
        self.assert_error("manifest.txt:1: not a BMP file")

    def test_a_level_map_with_a_stray_letter_is_an_error(self):
        rows = ["X" * 20] * 19
        rows[3] = "X" * 19 + "Q"
        self.write("bad.lvl", "\n".join(rows) + "\n")
        self.write("manifest.txt", "BITMAP 500 bad.lvl\n")
        self.assert_error("bad.lvl:4: unknown letter 'Q'")


class ConversionTest(ManifestTest):
    def test_includes_resolve_paths_from_the_including_file(self):
        self.write("art/one.bin", "1")
        self.write("art/art.manifest", "RCDATA 1 one.bin\n")
        self.write("manifest.txt", "include art/art.manifest\n")
        self.assertEqual(self.compile(), {(rescomp.RT_RCDATA, 1): b"1"})

    def test_strings_become_utf16_without_terminator_and_keep_their_blanks(self):
        self.write("s.txt", r'''
            # comment
            1 "E P I S O D E  II"
            2 "\n  line\tend \"q\" back\\slash"
            3 "\u00e9\uD83D\uDE00"  # trailing comment
            4 ""
            ''')
        self.write("manifest.txt", "STRINGS 0 s.txt\n")
        got = self.compile()
        self.assertEqual(got[(rescomp.RT_STRING, 1)], "E P I S O D E  II".encode("utf-16-le"))
        self.assertEqual(got[(rescomp.RT_STRING, 2)], '\n  line\tend "q" back\\slash'.encode("utf-16-le"))
        self.assertEqual(got[(rescomp.RT_STRING, 3)], "\u00e9\U0001F600".encode("utf-16-le"))
        self.assertEqual(got[(rescomp.RT_STRING, 4)], b"")

    def test_a_text_picture_becomes_a_bitmap_without_file_header(self):
        self.write("p.pix", """
            # two by three
            size 2 3
            bpp 4
            palette
            . #000000
            r #FF0000
            rows
            r.
            .r
            rr
            """)
        self.write("manifest.txt", "BITMAP 9 p.pix\n")
        data = self.compile()[(rescomp.RT_BITMAP, 9)]
        width, height, rows = bmp.decode_bmp(b"BM" + bytes(8) + (14 + 40 + 64).to_bytes(4, "little") + data)
        self.assertEqual((width, height), (2, 3))
        black, red = (0, 0, 0), (255, 0, 0)
        self.assertEqual(rows, [[red, black], [black, red], [red, red]])
        self.assertEqual(data[14], 4)  # bits per pixel

    def test_a_text_picture_with_a_short_row_is_an_error(self):
        self.write("p.pix", "size 2 2\nbpp 24\npalette\nx #000000\nrows\nxx\nx\n")
        self.write("manifest.txt", "BITMAP 9 p.pix\n")
        self.assert_error("p.pix:7: 1 characters, want 2")

    def test_a_generator_gets_its_type_id_and_parameters(self):
        self.write("gen/echo.py", "def make(rtype, rid, params):\n"
                   "    return f'{rtype} {rid} {sorted(params.items())}'.encode()\n")
        self.write("manifest.txt", "RCDATA 12 @gen/echo colour=red size=3\n")
        got = self.compile()
        self.assertEqual(got[(rescomp.RT_RCDATA, 12)], b"RCDATA 12 [('colour', 'red'), ('size', '3')]")

    def test_waves_are_a_named_type(self):
        self.write("s.wav", "RIFF\0\0\0\0WAVEdata")
        self.write("manifest.txt", "WAVE 5001 s.wav\n")
        self.assertEqual(self.compile(), {("WAVE", 5001): b"RIFF\0\0\0\0WAVEdata"})


class DialogTest(ManifestTest):
    DIALOG = """
        # a prompt
        dialog  28 15 106 50
        style   WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER
        exstyle WS_EX_CAPTIONOKBTN
        caption "Na\\u00efve"
        font    8 "MS Sans Serif"
        control 62146 STATIC 5 5 130 75 "#13022" WS_CHILD | WS_VISIBLE | SS_BITMAP
        control 1 BUTTON 13 28 79 12 "OK" WS_CHILD | WS_VISIBLE | WS_TABSTOP | 0x1
        """

    def dialog_bytes(self, text):
        self.write("d.dlg", text)
        self.write("manifest.txt", "DIALOG 62100 d.dlg\n")
        return self.compile()[(rescomp.RT_DIALOG, 62100)]

    def test_a_template_holds_the_head_font_and_aligned_controls(self):
        data = self.dialog_bytes(self.DIALOG)
        style, exstyle, count, x, y, w, h = struct.unpack_from("<IIHhhhh", data)
        self.assertEqual((style, exstyle, count), (0x80C808C0, 0x80000000, 2))
        self.assertEqual((x, y, w, h), (28, 15, 106, 50))
        head = struct.calcsize("<IIHhhhh")
        caption = "Na\u00efve".encode("utf-16-le") + bytes(2)
        face = "MS Sans Serif".encode("utf-16-le") + bytes(2)
        expected = bytes(4) + caption + struct.pack("<H", 8) + face
        self.assertEqual(data[head:head + len(expected)], expected)
        first = head + len(expected)
        first += -first % 4
        item = struct.unpack_from("<IIhhhhHHH", data, first)
        self.assertEqual(item, (0x5000000E, 0, 5, 5, 130, 75, 62146, 0xFFFF, 0x0082))
        text = "#13022".encode("utf-16-le") + bytes(2)
        after = first + struct.calcsize("<IIhhhhHHH")
        self.assertEqual(data[after:after + len(text) + 2], text + bytes(2))
        second = after + len(text) + 2
        second += -second % 4
        self.assertEqual(struct.unpack_from("<IhhhhHHH", data, second + 4)[5:], (1, 0xFFFF, 0x0080))
        self.assertEqual(struct.unpack_from("<I", data, second)[0], 0x50010001)

    def test_faults_in_a_template_name_their_line(self):
        cases = [
            ("dialog 0 0 10 10\nstyle WS_POPUP | WS_NOSUCH\n", "d.dlg:2: unknown style 'WS_NOSUCH'"),
            ("style WS_POPUP\n", "d.dlg:1: the dialog line comes first"),
            ("dialog 0 0 10 10\nstyle WS_POPUP\nfont 8 \"X\"\n", "DS_SETFONT go together"),
            ("dialog 0 0 10 10\nstyle 0\ncontrol 70000 BUTTON 0 0 1 1 \"\" 0\n", "d.dlg:3: control id 70000"),
            ("dialog 0 0 99999 10\nstyle 0\n", "d.dlg:1: position or size out of range"),
            ("dialog 0 0 10 10\nstyle 0\nbutton 1\n", "d.dlg:3: not understood"),
        ]
        for text, fragment in cases:
            with self.subTest(text=text):
                self.write("d.dlg", text)
                self.write("manifest.txt", "DIALOG 1 d.dlg\n")
                self.assert_error(fragment)

    def test_a_template_source_makes_only_dialogs(self):
        self.write("d.dlg", "dialog 0 0 10 10\nstyle 0\n")
        self.write("manifest.txt", "RCDATA 1 d.dlg\n")
        self.assert_error("a .dlg source makes a DIALOG")


class MenuAndWordsTest(ManifestTest):
    def test_a_menu_becomes_the_classic_template_with_end_marks_on_each_level(self):
        self.write("m.menu", """
            # comment
            popup "&File"
                item 7 "&Open" checked
                separator
                popup "Mo&re"
                    item 8 "A\\u00e9" grayed
                end
            end
            popup "B"
                item 9 ""
            end
            """)
        self.write("manifest.txt", "MENU 100 m.menu\n")

        def word(value):
            return value.to_bytes(2, "little")

        def text(value):
            return (value + "\0").encode("utf-16-le")

        expected = (bytes(4)
                    + word(0x10) + text("&File")
                    + word(0x08) + word(7) + text("&Open")
                    + word(0) + word(0) + text("")
                    + word(0x90) + text("Mo&re")
                    + word(0x81) + word(8) + text("A\u00e9")
                    + word(0x90) + text("B")
                    + word(0x80) + word(9) + text(""))
        self.assertEqual(self.compile()[(rescomp.RT_MENU, 100)], expected)

    def test_malformed_menus_are_errors_with_their_place(self):
        cases = [
            ('popup "A"\nitem 1 "x"\n', "m.menu:2: popup without end"),
            ('item 1 "x"\nend\n', "m.menu:2: end without popup"),
            ('popup "A"\nend\n', "m.menu:2: empty popup"),
            ('item 1 "x" bold\n', "m.menu:1: unknown menu flag bold"),
            ('item 70000 "x"\n', "m.menu:1: id 70000 out of range"),
            ("item 1 x\n", "m.menu:1: not understood"),
            ("# nothing\n", "empty menu"),
        ]
        for source, fragment in cases:
            with self.subTest(source=source):
                self.write("m.menu", source)
                self.write("manifest.txt", "MENU 100 m.menu\n")
                self.assert_error(fragment)

    def test_words_become_little_endian_from_decimal_and_hex_with_comments(self):
        self.write("w.words", "# header\n14000, 3,  # two words\n0x18 65535\n\n1,2\n")
        self.write("manifest.txt", "RCDATA 61802 w.words\n")
        expected = b"".join(v.to_bytes(2, "little") for v in (14000, 3, 0x18, 65535, 1, 2))
        self.assertEqual(self.compile()[(rescomp.RT_RCDATA, 61802)], expected)

    def test_words_out_of_range_or_not_numbers_are_errors(self):
        for source, fragment in [("1, 65536\n", "w.words:1: 65536 does not fit"),
                                 ("1\n2 x\n", "w.words:2: not a number: x"),
                                 ("-1\n", "w.words:1: -1 does not fit")]:
            with self.subTest(source=source):
                self.write("w.words", source)
                self.write("manifest.txt", "RCDATA 1 w.words\n")
                self.assert_error(fragment)


class OutputTest(ManifestTest):
    def test_the_generated_file_registers_every_entry(self):
        self.write("s.txt", '3000 "A"\n')
        self.write("a.bin", "\x01\x02")
        self.write("manifest.txt", "STRINGS 0 s.txt\nBITMAP 3000 p.pix\nRCDATA 61802 a.bin\n")
        self.write("p.pix", "size 1 1\nbpp 1\npalette\nx #FFFFFF\nrows\nx\n")
        out = self.root / "out.cpp"
        rescomp.compile_to(self.root / "manifest.txt", out)
        text = out.read_text()
        self.assertIn("{6, nullptr, 3000,", text)
        self.assertIn("{2, nullptr, 3000,", text)
        self.assertIn('"\\x01\\x02"', text)
        self.assertIn("kCount = 3;", text)
        self.assertIn("registerResources(kEntries, kCount)", text)


if __name__ == "__main__":
    unittest.main()
