#!/usr/bin/python3
"""Writes seed inputs for the fuzz targets into OUT/<target>/.

Small drawings made with ezdxf (one per entity kind and table feature,
and one of values turned between units as they are read and written),
the small files of the shared corpus, a few JPEG and BMP pictures (plain
and run-length compressed), SHX fonts of each kind, and command scripts
on a new drawing, on the ezdxf drawings and on the smallest corpus
drawings; for the undo target, every sequence of up to three day steps,
the seeded scripts of the random form of the day's sequences, and the
long form's on every corpus drawing.
The differential test's drawings: every entity kind in each layout other
writers use (common groups before and between the markers, coordinates out
of order, numbers with blanks), twin and long names, heavy polylines with
extended data. Hand-written DXF files take the readers' paths for what
other writers leave out or get wrong: tables and records without handles,
splines without knots, circles of negative radius, attributes without the
flag that they follow, a block without ENDBLK, hatch seeds counted but not
given, paragraph font switches, and names and texts in double-byte pages
or in UTF-8 under a header naming another page; with the test fixtures of
other writers' files. Every corpus drawing, whatever its size, also gives
seeds of itself cut short: inside each of its sections, just before its
end, and where the fuzzers stop reading a longer input.
Usage: make_seeds.py OUT [CORPUS]
"""
import itertools
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile

import ezdxf

MAX_CORPUS_FILE = 256 * 1024
# The fuzzers read no more of an input than this: a longer seed reaches the
# readers cut short there.
FUZZ_MAX_LEN = 1024 * 1024
# A cut this far before a file's end stops inside its last records.
END_CUT = 200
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

    # Values the readers and writers turn from one unit or form into
    # another, at angles whose plain conversions do not come back to the
    # last digit: a hatch's elliptic and circular edges and its pattern,
    # an ellipse's parameters, turned texts, blocks and points, a leaning
    # style and a turned view.
    doc = ezdxf.new("R2000")
    doc.styles.new("Leaning", dxfattribs={"font": "txt", "oblique": 15.537602, "width": 0.85})
    doc.views.new("TURNED", dxfattribs={"view_twist": 33.537602, "height": 40, "width": 60})
    doc.header["$ANGBASE"] = 12.25
    block = doc.blocks.new("MARK")
    block.add_line((0, 0), (1, 0.5))
    msp = doc.modelspace()
    hatch = msp.add_hatch()
    hatch.set_pattern_fill("ANSI31", angle=22.537602, scale=1.7)
    path = hatch.paths.add_edge_path()
    path.add_ellipse((0, 0), (10, 0), 0.35, 100.7, 91.3)
    path.add_line((-0.0794236, 3.4998896), (-0.6598904, 3.4923712))
    path = hatch.paths.add_edge_path()
    path.add_arc((30, 0), 5, 17.3, 203.537602)
    path.add_line((25.416009, -1.996754), (34.773804, 1.486874))
    msp.add_ellipse((50, 0), (6, 2.5), 0.35, 0.7123456789, 4.1)
    msp.add_arc((70, 0), 4, 203.537602, 17.3)
    msp.add_text("Turned", dxfattribs={"rotation": 33.537602, "oblique": 12.537602, "width": 0.85,
                                       "style": "Leaning"})
    msp.add_mtext("Turned", dxfattribs={"insert": (20, 20), "rotation": 47.537602})
    msp.add_blockref("MARK", (40, 20), dxfattribs={"xscale": 1.3, "yscale": 0.7, "rotation": 203.537602})
    msp.add_point((60, 20), dxfattribs={"angle": 37.537602})
    yield "converted_values", doc


def groups(pairs):
    return "".join("%3d\n%s\n" % pair for pair in pairs)


# Each page's word and the encoding its file is written in; the last ones
# are UTF-8 under a header naming another page.
PAGE_WORDS = (("ANSI_936", "简体中文", "gbk"), ("ANSI_949", "한국어", "cp949"), ("ANSI_950", "繁體中文", "cp950"),
              ("ANSI_932", "表図面ア", "cp932"), ("ANSI_1252", "Café Ω", "utf8"), ("ANSI_936", "中文图", "utf8"))


def layout_seeds():
    """The drawings the differential test opens, as the tests' generator
    writes them: every entity kind in other writers' layouts, twin and long
    names, heavy polylines with extended data."""
    generator = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "files", "entity_layouts.py")
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([sys.executable, generator, "write", folder], check=True, stdout=subprocess.DEVNULL)
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as f:
                yield "layout_" + name, f.read()


def reader_seeds():
    """Small files, each in a page, whose records lack what other writers
    leave out; each once more without its block's ENDBLK."""
    for page, word, encoding in PAGE_WORDS:
        layer = "L_" + word
        head = [(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1015"), (9, "$DWGCODEPAGE"), (3, page),
                (0, "ENDSEC"), (0, "SECTION"), (2, "TABLES"),
                (0, "TABLE"), (2, "LTYPE"), (100, "AcDbSymbolTable"), (70, 1),
                (0, "LTYPE"), (100, "AcDbSymbolTableRecord"), (100, "AcDbLinetypeTableRecord"), (2, "Dash"),
                (70, 0), (3, ""), (72, 65), (73, 2), (40, 1.0), (49, 0.5), (74, 0), (49, -0.5), (74, 0),
                (0, "ENDTAB"), (0, "TABLE"), (2, "LAYER"), (100, "AcDbSymbolTable"), (70, 1),
                (0, "LAYER"), (100, "AcDbSymbolTableRecord"), (100, "AcDbLayerTableRecord"), (2, layer), (70, 0),
                (62, 1), (6, "Dash"), (0, "ENDTAB"), (0, "ENDSEC"),
                (0, "SECTION"), (2, "BLOCKS"), (0, "BLOCK"), (8, "0"), (2, "B"), (70, 2), (10, 0), (20, 0),
                (3, "B"), (0, "ATTDEF"), (8, "0"), (10, 0), (20, 0), (40, 1), (1, word), (3, "P"), (2, "TAG"),
                (70, 0)]
        entities = [(0, "ENDSEC"), (0, "SECTION"), (2, "ENTITIES"),
                    (0, "TEXT"), (8, layer), (10, 0), (20, 0), (40, 1), (1, word),
                    (0, "MTEXT"), (8, layer), (10, 0), (20, 5), (40, 1),
                    (1, "{\\fSimSun|b0|i1|c134|p2;" + word + "}\\P{\\Ftxt.shx;" + word + "}"),
                    (0, "CIRCLE"), (8, "0"), (10, 1), (20, 1), (40, -2),
                    (0, "ARC"), (8, "0"), (10, 1), (20, 1), (40, -1), (50, 0), (51, 90),
                    (0, "SPLINE"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbSpline"), (70, 8), (71, 3), (72, 0),
                    (73, 4), (10, 0), (20, 0), (10, 1), (20, 2), (10, 3), (20, 1), (10, 4), (20, 4),
                    (0, "INSERT"), (8, layer), (2, "B"), (10, 0), (20, 0),
                    (0, "ATTRIB"), (8, "0"), (10, 0), (20, 0), (40, 1), (1, word), (2, "TAG"), (70, 0),
                    (0, "SEQEND"),
                    (0, "HATCH"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbHatch"), (10, 0), (20, 0), (30, 0),
                    (2, "SOLID"), (70, 1), (71, 0), (91, 1), (92, 2), (72, 1), (73, 1), (93, 3), (10, 0), (20, 0),
                    (10, 1), (20, 0), (10, 1), (20, 1), (97, 0), (75, 0), (76, 1), (98, 5), (10, 0.5), (20, 0.5),
                    (0, "ENDSEC"), (0, "EOF")]
        name = "%s_%s" % (page.lower(), encoding)
        for ending, end in (("", [(0, "ENDBLK")]), ("_no_endblk", [])):
            yield name + ending + ".dxf", groups(head + end + entities).encode(encoding)


def jpeg_seeds():
    """Small colour, grey and progressive pictures, made by ImageMagick."""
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


# The targets that open their input as a drawing file of either kind.
DRAWING_TARGETS = ("insert_fuzz", "roundtrip_fuzz", "edit_fuzz", "draw_fuzz")
# The targets that take the files other writers lay out as no drawing made
# here is.
OTHER_WRITER_TARGETS = ("dxf_open_fuzz", "insert_fuzz", "roundtrip_fuzz")
# Each kind's corpus files go to these targets whole, their cuts to the
# targets that read the kind as a file.
WHOLE_FILE_TARGETS = {"dxf": ("dxf_open_fuzz", "dxf_group_fuzz") + DRAWING_TARGETS,
                      "dwg": ("dwg_open_fuzz", "dwg_bits_fuzz") + DRAWING_TARGETS}
CUT_FILE_TARGETS = {"dxf": ("dxf_open_fuzz", "dxf_group_fuzz") + DRAWING_TARGETS,
                    "dwg": ("dwg_open_fuzz",) + DRAWING_TARGETS}
# A section's start in an ASCII or a binary DXF file.
SECTION_START = re.compile(rb"(?<=[\n\0])SECTION(?=[\r\n\0])")


def cut_points(kind, data):
    """Where the file is cut: halfway through each DXF section (halfway
    through a DWG file), just before the end, and at the fuzzers' limit,
    never past it."""
    starts = [m.start() for m in SECTION_START.finditer(data)] if kind == "dxf" else []
    bounds = (starts or [0]) + [len(data)]
    points = {(a + b) // 2 for a, b in zip(bounds, bounds[1:])}
    points.add(len(data) - END_CUT)
    points.add(FUZZ_MAX_LEN)
    return sorted(p for p in points if 0 < p < len(data) and p <= FUZZ_MAX_LEN)


def corpus_drawings(corpus):
    """Each drawing of the corpus folder, DXF then DWG, by name, then those
    of the reproducers beside it: its kind, its name and its bytes."""
    for kind in ("dxf", "dwg"):
        folder = os.path.join(corpus, kind)
        if not os.path.isdir(folder):
            continue
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name), "rb") as f:
                yield kind, name, f.read()
    reproducers = os.path.join(corpus, "..", "reproducers")
    if not os.path.isdir(reproducers):
        return
    for name in sorted(os.listdir(reproducers)):
        kind = os.path.splitext(name)[1][1:].lower()
        if kind in ("dxf", "dwg"):
            with open(os.path.join(reproducers, name), "rb") as f:
                yield kind, name, f.read()


def corpus_seeds(out, corpus):
    """Each corpus drawing small enough whole, and every one cut short."""
    for kind, name, data in corpus_drawings(corpus):
        if len(data) <= MAX_CORPUS_FILE:
            for target in WHOLE_FILE_TARGETS[kind]:
                with open(os.path.join(out, target, name), "wb") as f:
                    f.write(data)
        stem, extension = os.path.splitext(name)
        for point in cut_points(kind, data):
            for target in CUT_FILE_TARGETS[kind]:
                with open(os.path.join(out, target, "%s_cut%d%s" % (stem, point, extension)), "wb") as f:
                    f.write(data[:point])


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


def day_steps():
    """The answers of each day step, in the order of the table in
    undo_steps.h, one entry a line."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "undo_steps.h")
    with open(header) as f:
        text = f.read()
    entries = re.findall(r'^ *\{"[^"]+", \{.*\}, \{([0-9a-fx, ]*)\}\},$', text, re.M)
    return [[int(value, 0) for value in answers.split(",") if value.strip()] for answers in entries]


def undo_seeds(out, corpus):
    """Every sequence of up to three day steps, as the test of every
    sequence runs them: each step's number, then its answers; the seeded
    scripts of the random form on the fixture; and the long form's on
    every drawing of other writers, the drawing after the mark."""
    steps = day_steps()
    for length in (1, 2, 3):
        for sequence in itertools.product(range(len(steps)), repeat=length):
            script = bytes(value for step in sequence for value in [step] + steps[step])
            with open(os.path.join(out, "undo_fuzz", "day_" + "_".join(map(str, sequence))), "wb") as f:
                f.write(script)
    for seed, script in random_form_scripts(long_form=False):
        with open(os.path.join(out, "undo_fuzz", "form_%d" % seed), "wb") as f:
            f.write(script)
    for _, name, drawing in corpus_drawings(corpus):
        for seed, script in random_form_scripts(long_form=True, seeds=LONG_FORM_CORPUS_SEEDS):
            with open(os.path.join(out, "undo_fuzz", "long_%s_%d" % (name.replace(".", "_"), seed)), "wb") as f:
                f.write(script + UNDO_DRAWING_MARK + drawing)


# The long form's seeds each drawing of other writers gets in the undo
# target's seeds, and the mark before the drawing (undo_script.h).
LONG_FORM_CORPUS_SEEDS = range(1, 21)
UNDO_DRAWING_MARK = b"\n--- the drawing ---\n"


def random_form_scripts(long_form, seeds=None):
    """The scripts of the random form of the day's sequences, one per seed
    (by default those of undo_random_form.h), drawn as its generator draws
    them from its table of steps, in the day's length or the long one."""
    header = os.path.join(os.path.dirname(os.path.abspath(__file__)), "undo_random_form.h")
    with open(header) as f:
        text = f.read()

    def constant(name):
        return int(re.search(r"\b%s = (\d+);" % name, text).group(1))

    days = day_steps()
    if len(days) != constant("kFormDaySteps"):
        raise SystemExit("undo_random_form.h counts another number of day steps than undo_steps.h lists")
    form = [[int(value) for value in entry.split(",")]
            for entry in re.findall(r'^ *\{"[^"]+", \{([-0-9, ]+)\}\},$', text, re.M)]
    if seeds is None:
        seeds = [int(value) for value in
                 re.search(r"kRandomFormSeeds\[\] = \{([0-9, ]+)\};", text).group(1).split(",")]
    whole_drawing = [int(value) for value in
                     re.search(r"kFormWholeDrawingSteps\[\] = \{([0-9, ]+)\};", text).group(1).split(",")]
    if not long_form:
        form = form[:constant("kFormDayLengthSteps")]
    undo, redo, save, dwg_save = (constant("kFormUndo"), constant("kFormRedo"), constant("kFormSave"),
                                  constant("kFormDwgSave"))
    for seed in seeds:
        state = seed

        def draw(bound):
            nonlocal state
            state = (state * 6364136223846793005 + 1442695040888963407) % (1 << 64)
            return (state >> 33) % bound

        def day_step(kind):
            return [kind] + days[kind]

        script = []
        steps = 6 + draw(3) if long_form else 4 + draw(2)
        whole = 1 + draw(steps - 1) if long_form else steps
        kinds = len(days) + len(form)
        for i in range(steps):
            kind = draw(kinds) if not long_form or i > 0 else kinds - 1
            if i == whole:
                script += day_step(whole_drawing[draw(len(whole_drawing))])
            elif kind < len(days):
                script += day_step(kind)
            else:
                script += [draw(256) if byte < 0 else byte for byte in form[kind - len(days)]]
            undos = draw(4)
            script += [undo] * undos + [redo] * draw(undos + 1)
            if draw(3) == 0:
                script.append(save if not long_form or draw(2) == 0 else dwg_save)
        yield seed, bytes(script)


def main():
    out = sys.argv[1]
    corpus = sys.argv[2] if len(sys.argv) > 2 else "/work/shared/corpus"
    targets = ("dxf_open_fuzz", "dwg_open_fuzz", "dxf_group_fuzz", "dwg_bits_fuzz", "jpeg_fuzz", "bmp_fuzz",
               "shx_fuzz", "command_fuzz", "undo_fuzz") + DRAWING_TARGETS
    for target in targets:
        os.makedirs(os.path.join(out, target), exist_ok=True)
    for name, doc in drawings():
        path = os.path.join(out, "dxf_open_fuzz", name + ".dxf")
        doc.saveas(path)
        for target in ("dxf_group_fuzz", "insert_fuzz", "roundtrip_fuzz"):
            shutil.copy(path, os.path.join(out, target, name + ".dxf"))
        # The binary form takes the reader's other group decoder.
        doc.saveas(os.path.join(out, "dxf_open_fuzz", name + "_bin.dxf"), fmt="bin")
    # Files laid out as other writers lay them out: whatever the readers
    # take from them must save, open and save again alike. Further
    # generators of such files add what they write here.
    for name, data in list(reader_seeds()) + list(layout_seeds()):
        for target in OTHER_WRITER_TARGETS:
            with open(os.path.join(out, target, name), "wb") as f:
                f.write(data)
    fixtures = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "files", "fixtures")
    for name in sorted(os.listdir(fixtures)):
        for target in OTHER_WRITER_TARGETS:
            shutil.copy(os.path.join(fixtures, name), os.path.join(out, target, name))
    corpus_seeds(out, corpus)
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
    undo_seeds(out, corpus)


if __name__ == "__main__":
    main()
