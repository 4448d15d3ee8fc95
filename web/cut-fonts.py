#!/usr/bin/python3
"""The page's fonts, cut to the characters the game can draw.

The page carries its DejaVu fonts in its .data file; whole, they are most of a first visit's
bytes. The game draws printable ASCII (its texts, numbers, punctuation) and a few other
characters written into the string literals of its sources, so the cut keeps exactly those:
every printable ASCII character plus every other character found in a literal under the given
source folders. A screen that gains a new text or symbol is covered at the next build.

  cut-fonts.py cut [--source DIR...] --out DIR FONT...   write the cut fonts into DIR
  cut-fonts.py check [--source DIR...] FONT...           each font has every character
The sources are the game's own folders (game/, app/ and platform/ beside web/) unless named.

Runs with Debian's python3-fonttools (the fontTools package).
"""
import argparse
import os
import re
import sys
import unicodedata

SOURCE_SUFFIXES = ('.cpp', '.h')
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME_SOURCES = [os.path.join(ROOT, folder) for folder in ('game', 'app', 'platform')]
PRINTABLE_ASCII = [chr(c) for c in range(0x20, 0x7F)]

# A C++ string literal with its optional prefix, a raw one, a character literal, or a comment;
# comments and character literals are matched only so that what they hold is skipped.
_TOKEN = re.compile(
    r'//[^\n]*'
    r'|/\*.*?\*/'
    r'|(?:u8|u|U|L)?R"(?P<delim>[^()\\\s]{0,16})\((?P<raw>.*?)\)(?P=delim)"'
    r'|(?:u8|u|U|L)?"(?P<text>(?:[^"\\\n]|\\.)*)"'
    r"|(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*'",
    re.S)
_ESCAPE = re.compile(r'\\(?:x([0-9a-fA-F]+)|u([0-9a-fA-F]{4})|U([0-9a-fA-F]{8})|([0-7]{1,3})|(.))', re.S)
_SIMPLE = {'n': '\n', 't': '\t', 'r': '\r', 'a': '\a', 'b': '\b', 'f': '\f', 'v': '\v', '0': '\0'}


def literal_text(body):
    """The text a (non-raw) literal's body spells, or None when its bytes are not UTF-8 text
    (a byte-order mark test and the like: data, never drawn)."""
    out = bytearray()
    at = 0
    for m in _ESCAPE.finditer(body):
        out += body[at:m.start()].encode('utf-8')
        hex_bytes, u4, u8, octal, simple = m.groups()
        if hex_bytes is not None:
            out.append(int(hex_bytes, 16) & 0xFF)
        elif u4 or u8:
            out += chr(int(u4 or u8, 16)).encode('utf-8')
        elif octal is not None:
            out.append(int(octal, 8) & 0xFF)
        else:
            out += _SIMPLE.get(simple, simple).encode('utf-8')
        at = m.end()
    out += body[at:].encode('utf-8')
    try:
        return out.decode('utf-8')
    except UnicodeDecodeError:
        return None


def literals(source):
    """(line, text) of every string literal in a C++ source text."""
    for m in _TOKEN.finditer(source):
        if m.group('raw') is not None:
            text = m.group('raw')
        elif m.group('text') is not None:
            text = literal_text(m.group('text'))
        else:
            continue
        if text:
            yield source.count('\n', 0, m.start()) + 1, text


def drawable(char):
    # Line breaks, tabs, joiners and marks of byte order are layout, not glyphs.
    return unicodedata.category(char) not in ('Cc', 'Cf', 'Zl', 'Zp')


def source_files(folders):
    for folder in folders:
        for parent, dirs, files in os.walk(folder):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(parent, name)


def characters_in_reach(folders):
    """{character: first place it is written} for printable ASCII and every drawable character
    in the literals under the folders."""
    found = {c: 'printable ASCII' for c in PRINTABLE_ASCII}
    for path in source_files(folders):
        with open(path, encoding='utf-8') as file:
            text = file.read()
        for line, literal in literals(text):
            for char in literal:
                if drawable(char) and char not in found:
                    found[char] = f'{path}:{line}'
    return found


def cut(font_path, out_path, chars):
    from fontTools import subset
    options = subset.Options()
    # FreeType kerns from the old kern table when no shaper reads the layout tables: keep both.
    options.legacy_kern = True
    options.notdef_outline = True
    options.hinting = True  # small HUD text is drawn with the font's hints, as on the desktop
    options.drop_tables += ['FFTM', 'MATH']
    font = subset.load_font(font_path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    subset.save_font(font, out_path, options)


def missing(font_path, chars):
    from fontTools.ttLib import TTFont
    with TTFont(font_path, lazy=True) as font:
        cmap = font.getBestCmap()
    return [c for c in chars if ord(c) not in cmap]


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('action', choices=('cut', 'check'))
    parser.add_argument('--source', action='append', help='a folder whose C++ literals the game draws')
    parser.add_argument('--out', help='where the cut fonts go (cut)')
    parser.add_argument('fonts', nargs='+')
    args = parser.parse_args(argv)
    args.source = args.source or GAME_SOURCES
    for folder in args.source:
        if not os.path.isdir(folder):
            parser.error(f'no source folder {folder}')
    reach = characters_in_reach(args.source)
    chars = sorted(reach)
    if args.action == 'cut':
        if not args.out:
            parser.error('cut needs --out')
        os.makedirs(args.out, exist_ok=True)
        for font in args.fonts:
            cut(font, os.path.join(args.out, os.path.basename(font)), chars)
        return 0
    failed = False
    for font in args.fonts:
        for char in missing(font, chars):
            failed = True
            print(f'{font} lacks U+{ord(char):04X} {unicodedata.name(char, "?")} ({char!r}), written at {reach[char]}',
                  file=sys.stderr)
    if not failed:
        print(f'{len(chars)} characters, all in {len(args.fonts)} fonts')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
