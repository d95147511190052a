#!/usr/bin/python3
"""Writes seed inputs for the fuzz targets into OUT/<target>/.

Small drawings made with ezdxf (one per entity kind and table feature),
the small files of the shared corpus, a few JPEG and BMP pictures (plain
and run-length compressed), SHX fonts of each kind, and command scripts
on a new drawing, on the ezdxf drawings and on the smallest corpus
drawings.
Usage: make_seeds.py OUT [CORPUS]
"""
import os
import random
import shutil
import struct
import sys

import ezdxf

MAX_CORPUS_FILE = 256 * 1024
# The command scripts start from the smallest corpus drawings: each step
# of a script saves its drawing.
MAX_COMMAND_DRAWING = 24 * 1024
COMMAND_SCRIPT_END = 0xFF


def drawings():
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "Walls"})
    msp.add_circle((1, 1), 2)
    msp.add_arc((0, 0), 3, 10, 200)
    msp.add_text("Hello", dxfattribs={"height": 2.5})
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (5, 0), (5, 5)], close=True)
    msp.add_ellipse((0, 0), (4, 1), 0.5)
    msp.add_point((3, 3))
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
    msp.add_spline([(0, 0), (1, 2), (3, 1), (4, 4)])
    yield "entities", doc

    doc = ezdxf.new("R2000")
    block = doc.blocks.new("Door", base_point=(1, 1))
    block.add_line((0, 0), (1, 0))
    block.add_attdef("TAG", (0, 0))
    inner = doc.blocks.new("Frame")
    inner.add_blockref("Door", (2, 2))
    for i in range(20):
        doc.blocks.new("Empty%d" % i)
    msp = doc.modelspace()
    msp.add_blockref("Frame", (5, 5), dxfattribs={"xscale": 2, "rotation": 30})
    for i in range(20):
        msp.add_line((i, 0), (i, 1), dxfattribs={"layer": "Undeclared%d" % i})
    yield "blocks_layers", doc

    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    msp.add_polyline2d([(0, 0), (1, 1), (2, 0)])
    msp.add_line((0, 0), (1, 1))
    yield "r12", doc


def jpeg_seeds():
    """Small colour, grey and progressive pictures, made by ImageMagick."""
    import subprocess
    import tempfile
    convert = shutil.which("convert")
    if convert is None:
        return
    recipes = (("colour.jpg", ["-size", "5x3", "gradient:red-blue"]),
               ("grey.jpg", ["-size", "7x4", "gradient:", "-colorspace", "Gray"]),
               ("progressive.jpg", ["-size", "16x16", "plasma:", "-interlace", "JPEG"]))
    with tempfile.TemporaryDirectory() as folder:
        for name, args in recipes:
            path = os.path.join(folder, name)
            if subprocess.run([convert] + args + [path], capture_output=True).returncode != 0:
                continue
            with open(path, "rb") as f:
                yield name, f.read()


def bmp_file(width, height, bit_count, compression, pixels, colours=0):
    table = b"".join(struct.pack("<BBBB", 16 * i, 255 - 16 * i, 7 * i, 0) for i in range(colours))
    offset = 54 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bit_count, compression, len(pixels), 2835, 2835,
                       colours, 0)
    return header + info + table + pixels


def bmp_seeds():
    """A plain picture, and run-length streams with every escape code:
    ends of line, a move, absolute runs with and without padding, the end
    mark, and rows stored top down."""
    row = b"\x00\x00\xff\xff\x00\x00" + b"\x00\x00"
    yield "small.bmp", bmp_file(2, 2, 24, 0, row * 2)
    rle8 = bytes([3, 1, 1, 2, 0, 0, 0, 3, 6, 7, 8, 0, 0, 2, 0, 1, 1, 9, 0, 1])
    yield "rle8.bmp", bmp_file(4, 3, 8, 1, rle8, 16)
    yield "rle8_top_down.bmp", bmp_file(4, -3, 8, 1, rle8, 16)
    rle4 = bytes([5, 0x12, 0, 0, 0, 5, 0x12, 0x34, 0x50, 0, 0, 0, 0, 2, 1, 0, 3, 0x67, 0, 1])
    yield "rle4.bmp", bmp_file(5, 3, 4, 2, rle4, 16)


def shx_seeds():
    """The program's own fonts and small fonts of the other two kinds whose
    shapes use every shape code."""
    fonts = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Fonts")
    for name in ("txt.shx", "simplex.shx"):
        with open(os.path.join(fonts, name), "rb") as f:
            yield name, f.read()
    info = b"seed\0" + bytes([10, 2, 0, 0])
    shapes = {
        65: bytes([2, 8, 5, 0, 1, 10, 5, 0x00, 2, 14, 0x40, 1, 0x44, 0]),
        66: bytes([1, 12, 10, 0, 127, 13, 5, 5, 0x81, 0, 0, 11, 10, 20, 0, 5, 0x93, 0]),
        67: bytes([3, 2, 4, 2, 5, 9, 1, 1, 2, 3, 0, 0, 6, 7, 65, 7, 0, 66, 0]),
    }
    entries = sorted((number, b"\0" + data) for number, data in shapes.items())
    unicode_font = bytearray(b"seed unicode".ljust(25, b"\0"))
    unicode_font += struct.pack("<hHH", len(entries) + 1, 0, len(info)) + info
    for number, data in entries:
        unicode_font += struct.pack("<HH", number, len(data)) + data
    yield "unicode.shx", bytes(unicode_font)
    big = bytearray(b"seed big".ljust(27, b"\0"))
    big += struct.pack("<HH", len(entries) + 1, 1) + struct.pack("<BBBB", 0x81, 0, 0xFE, 0)
    offset = len(big) + 8 * (len(entries) + 1)
    index = bytearray()
    for number, data in [(0, info)] + entries:
        index += struct.pack("<HHI", number, len(data), offset)
        offset += len(data)
    big += index + info + b"".join(data for _, data in entries)
    yield "big.shx", bytes(big)


def command_scripts(count):
    """Scripts of command steps as the command driver reads them: bytes
    short of its end mark, the same on every run."""
    chooser = random.Random(2)
    for _ in range(count):
        yield bytes(chooser.randrange(COMMAND_SCRIPT_END) for _ in range(chooser.randrange(24, 96)))


def command_seeds(out, corpus):
    """Scripts alone (a new drawing), and scripts followed by the end mark
    and the drawing to start from."""
    starts = [("new", b"")]
    for name, _ in drawings():
        with open(os.path.join(out, "dxf_open_fuzz", name + ".dxf"), "rb") as f:
            starts.append((name, f.read()))
    folder = os.path.join(corpus, "dxf")
    if os.path.isdir(folder):
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if os.path.getsize(path) <= MAX_COMMAND_DRAWING:
                with open(path, "rb") as f:
                    starts.append((os.path.splitext(name)[0], f.read()))
    scripts = command_scripts(4 * len(starts))
    for name, drawing in starts:
        for i in range(4):
            tail = bytes([COMMAND_SCRIPT_END]) + drawing if drawing else b""
            with open(os.path.join(out, "command_fuzz", "%s_%d" % (name, i)), "wb") as f:
                f.write(next(scripts) + tail)


def main():
    out = sys.argv[1]
    corpus = sys.argv[2] if len(sys.argv) > 2 else "/work/shared/corpus"
    targets = ("dxf_open_fuzz", "dwg_open_fuzz", "dxf_group_fuzz", "dwg_bits_fuzz", "jpeg_fuzz", "bmp_fuzz",
               "shx_fuzz", "command_fuzz", "insert_fuzz")
    for target in targets:
        os.makedirs(os.path.join(out, target), exist_ok=True)
    for name, doc in drawings():
        path = os.path.join(out, "dxf_open_fuzz", name + ".dxf")
        doc.saveas(path)
        shutil.copy(path, os.path.join(out, "dxf_group_fuzz", name + ".dxf"))
        shutil.copy(path, os.path.join(out, "insert_fuzz", name + ".dxf"))
        # The binary form takes the reader's other group decoder.
        doc.saveas(os.path.join(out, "dxf_open_fuzz", name + "_bin.dxf"), fmt="bin")
    for kind, targets_of_kind in (("dxf", ("dxf_open_fuzz", "dxf_group_fuzz", "insert_fuzz")),
                                  ("dwg", ("dwg_open_fuzz", "dwg_bits_fuzz", "insert_fuzz"))):
        folder = os.path.join(corpus, kind)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if os.path.getsize(path) > MAX_CORPUS_FILE:
                continue
            for target in targets_of_kind:
                shutil.copy(path, os.path.join(out, target, name))
    for name, data in jpeg_seeds():
        with open(os.path.join(out, "jpeg_fuzz", name), "wb") as f:
            f.write(data)
    for name, data in bmp_seeds():
        with open(os.path.join(out, "bmp_fuzz", name), "wb") as f:
            f.write(data)
    for name, data in shx_seeds():
        with open(os.path.join(out, "shx_fuzz", name), "wb") as f:
            f.write(data)
    command_seeds(out, corpus)


if __name__ == "__main__":
    main()
