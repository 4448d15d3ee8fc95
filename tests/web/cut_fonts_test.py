#!/usr/bin/python3
"""The page's cut fonts hold every character a screen can draw, laid out as the whole fonts lay
it out; the literal reader finds the characters the sources write.

  cut_fonts_test.py [FONT_DIR]   (FONT_DIR: where the whole DejaVu fonts are)
"""
import importlib.util
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
spec = importlib.util.spec_from_file_location('cut_fonts', os.path.join(ROOT, 'web', 'cut-fonts.py'))
cut_fonts = importlib.util.module_from_spec(spec)
spec.loader.exec_module(cut_fonts)

FONT_DIR = '/usr/share/fonts/truetype/dejavu'
FONTS = ('DejaVuSans.ttf', 'DejaVuSans-Bold.ttf')


class LiteralReader(unittest.TestCase):
    def test_texts_of_literals(self):
        cases = [
            ('plain', 'label.text = "Play";', ['Play']),
            ('escaped quote and newline', r'x = "say \"hi\"\n";', ['say "hi"\n']),
            ('universal name', r'x = "\u25B2 up";', ['\u25b2 up']),
            ('long universal name', r'x = "\U0001F600";', ['\U0001f600']),
            ('utf-8 written as bytes', r'x = "\xE2\x80\xA6";', ['\u2026']),
            ('written as itself', 'x = "Caf\u00e9 \u00d7 2";', ['Caf\u00e9 \u00d7 2']),
            ('prefixed', 'x = u8"\u00b7"; y = L"w";', ['\u00b7', 'w']),
            ('raw', 'x = R"(a "q" \\n)"; y = R"xy(b)")xy";', ['a "q" \\n', 'b)"']),
            ('bytes that are no text', r'x = "\xFF\xFE";', []),
            ('comments skipped', '// "\u03a9"\n/* "\u03a3" */ x = "k";', ['k']),
            ('character literals skipped', "c = '\"'; d = \"e\"; f = '\\'';", ['e']),
            ('empty', 'x = "";', []),
        ]
        for name, source, texts in cases:
            with self.subTest(name):
                self.assertEqual([text for _, text in cut_fonts.literals(source)], texts)

    def test_lines_of_literals(self):
        self.assertEqual([line for line, _ in cut_fonts.literals('a\n"x"\n\n/*\n"no"\n*/ "y"')], [2, 6])

    def test_reach_is_ascii_and_the_drawable_characters_of_the_sources(self):
        with tempfile.TemporaryDirectory() as folder:
            os.makedirs(os.path.join(folder, 'ui'))
            with open(os.path.join(folder, 'ui', 'Screen.cpp'), 'w', encoding='utf-8') as file:
                file.write('auto a = "\u2190 Back";\nauto b = "\\xEF\\xBB\\xBF\\t";\n// "\u03a9"\n')
            with open(os.path.join(folder, 'notes.txt'), 'w', encoding='utf-8') as file:
                file.write('"\u03a3"')  # not a source
            reach = cut_fonts.characters_in_reach([folder])
        self.assertEqual(set(reach) - set(cut_fonts.PRINTABLE_ASCII), {'\u2190'})
        self.assertTrue(reach['\u2190'].endswith(os.path.join('ui', 'Screen.cpp') + ':1'))
        self.assertEqual(len(cut_fonts.PRINTABLE_ASCII), 95)


class CutFonts(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory()
        cls.whole = [os.path.join(FONT_DIR, name) for name in FONTS]
        cls.reach = cut_fonts.characters_in_reach(cut_fonts.GAME_SOURCES)
        for path in cls.whole:
            cut_fonts.cut(path, os.path.join(cls.folder.name, os.path.basename(path)), sorted(cls.reach))
        cls.cuts = [os.path.join(cls.folder.name, name) for name in FONTS]

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_every_character_a_screen_can_draw_is_in_the_cut_fonts(self):
        for path in self.cuts:
            with self.subTest(os.path.basename(path)):
                lacking = cut_fonts.missing(path, sorted(self.reach))
                self.assertEqual([f'U+{ord(c):04X} {c!r} written at {self.reach[c]}' for c in lacking], [])

    def test_the_cut_lays_text_out_as_the_whole_font(self):
        from fontTools.ttLib import TTFont
        for whole_path, cut_path in zip(self.whole, self.cuts):
            with self.subTest(os.path.basename(cut_path)), TTFont(whole_path) as whole, TTFont(cut_path) as cut:
                whole_map, cut_map = whole.getBestCmap(), cut.getBestCmap()
                for char in self.reach:
                    self.assertEqual(cut['hmtx'][cut_map[ord(char)]], whole['hmtx'][whole_map[ord(char)]], repr(char))
                # FreeType kerns from the kern table: the pairs between kept characters stay.
                names = {whole_map[ord(c)]: cut_map[ord(c)] for c in self.reach}
                pairs = {(names[a], names[b]): value for (a, b), value in whole['kern'].kernTables[0].kernTable.items()
                         if a in names and b in names}
                self.assertTrue(pairs, 'the whole font kerns some kept pairs')
                self.assertEqual({p: v for p, v in cut['kern'].kernTables[0].kernTable.items() if p in pairs}, pairs)
                self.assertEqual(cut['head'].unitsPerEm, whole['head'].unitsPerEm)
                self.assertIn('fpgm', cut, 'hints stay: small text renders as on the desktop')

    def test_the_cut_is_a_small_part_of_the_whole(self):
        for whole_path, cut_path in zip(self.whole, self.cuts):
            with self.subTest(os.path.basename(cut_path)):
                self.assertLess(os.path.getsize(cut_path), os.path.getsize(whole_path) / 10)

    def test_check_names_what_a_font_lacks(self):
        # A text in a script the fonts never had is reported with where it is written.
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, 'Sign.cpp'), 'w', encoding='utf-8') as file:
                file.write('auto sign = "\u2603 snow";\n')
            status = cut_fonts.main(['check', '--source', folder, self.cuts[0]])
        self.assertEqual(status, 1)
        self.assertEqual(cut_fonts.main(['check', self.cuts[0]]), 0)


if __name__ == '__main__':
    if len(sys.argv) > 1 and not sys.argv[1].startswith('-'):
        FONT_DIR = sys.argv.pop(1)
    unittest.main()
