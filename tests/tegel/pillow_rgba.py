"""Pillow's reading of PNG files as 8-bit RGBA, for comparing with tegel's.

For each PNG given, writes NAME.rgba into the output folder (first argument): width and height
as 32-bit big-endian words, then r, g, b, a of each pixel. A file Pillow refuses gets
NAME.refused. 16-bit grey, which Pillow keeps as 32-bit integers, keeps its high byte as Pillow
does for every other 16-bit mode.
"""
import os
import struct
import sys

from PIL import Image


def rgba(im):
    if im.mode in ("I", "I;16", "I;16B"):
        grey = Image.new("L", im.size)
        grey.putdata([v >> 8 for v in im.getdata()])
        alpha = Image.new("L", im.size, 255)
        key = im.info.get("transparency")
        if key is not None:
            alpha.putdata([0 if v == key else 255 for v in im.getdata()])
        return Image.merge("RGBA", (grey, grey, grey, alpha))
    return im.convert("RGBA")


def main():
    out = sys.argv[1]
    for path in sys.argv[2:]:
        name = os.path.basename(path)
        try:
            im = Image.open(path)
            im.load()
            data = rgba(im).tobytes()
        except Exception:  # any refusal of Pillow's
            open(os.path.join(out, name + ".refused"), "wb").close()
            continue
        with open(os.path.join(out, name + ".rgba"), "wb") as f:
            f.write(struct.pack(">II", im.size[0], im.size[1]) + data)


main()
