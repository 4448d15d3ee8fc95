#!/usr/bin/env python3
"""Draws the game's desktop icons into the folder given: the page's icon (web/make-icons.py holds
the drawing: blocks, a ball, the puck) as puckbreak.svg and as puckbreak-<size>.png for each size
below. Desktop icons keep the SVG's rounded corners, transparent outside them; the page's own PNGs
are full-bleed because phones mask them themselves."""
import importlib.util
import os
import sys

SIZES = (48, 64, 128, 256)  # the hicolor theme's usual sizes; scalable/ takes the SVG


def page_icon():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'web', 'make-icons.py')
    spec = importlib.util.spec_from_file_location('page_icon', path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def main(out):
    icon = page_icon()
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, 'puckbreak.svg'), 'w') as f:
        f.write(icon.svg())
    for size in SIZES:
        with open(os.path.join(out, 'puckbreak-%d.png' % size), 'wb') as f:
            f.write(icon.png(size, rounded=True))


if __name__ == '__main__':
    main(sys.argv[1])
