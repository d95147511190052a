"""Writes the office drawing the large-drawing benchmarks read.

A release-2000 DXF laid out like a drafting office's sheet rather than a
grid of simple shapes: many dimensions (each with its own block), TEXT and
MTEXT in a shape-font style and a TrueType style, solid and ANSI31 hatches
(some with islands), block references with attributes, and lines of which
a third are dashed. The full drawing is about 148,000 entities: 20,000
dimensions, 50,000 TEXT, 5,000 MTEXT, 3,000 hatches, 2,000 attributed block
references, 66,000 lines and 2,000 circles; the quarter drawing holds a
quarter of each. Cell numbers in the texts are four digits wide, so that
the quarter's texts are as long as the full drawing's.

usage: make_office_drawing.py OUTPUT.dxf [full|quarter]
"""
import sys

import ezdxf

CELL = 40.0
FULL_CELLS = 5000


def add_styles(doc):
    doc.styles.new("SHAPES", dxfattribs={"font": "simplex.shx"})
    doc.styles.new("TRUETYPE", dxfattribs={"font": "DejaVuSans.ttf"})
    for index in range(8):
        doc.layers.add("L%d" % index, color=index + 1)
    tag = doc.blocks.new(name="TAG")
    tag.add_circle((0, 0), 1.5)
    tag.add_line((-1.5, 0), (1.5, 0))
    tag.add_attdef("NUMBER", (-1.0, 0.3), dxfattribs={"height": 0.8, "style": "SHAPES"})
    tag.add_attdef("ROOM", (-1.0, -1.1), dxfattribs={"height": 0.6, "style": "TRUETYPE"})


def add_lines(space, x, y, number):
    count = 14 if number % 5 == 0 else 13
    for k in range(count):
        attribs = {"layer": "L%d" % (k % 8)}
        if k % 3 == 0:
            attribs["linetype"] = "DASHED"
        offset = 1.0 + k * 2.8
        if k % 2 == 0:
            space.add_line((x + 1.0, y + offset), (x + 39.0, y + offset), dxfattribs=attribs)
        else:
            space.add_line((x + offset, y + 1.0), (x + offset, y + 12.0), dxfattribs=attribs)


def add_dimensions(space, x, y):
    for k in range(4):
        top = y + 14.0 + k * 3.0
        space.add_linear_dim(base=(x + 2.0, top + 1.5), p1=(x + 2.0 + k, top), p2=(x + 20.0 + 4 * k, top),
                             dimstyle="EZDXF", dxfattribs={"layer": "L%d" % k}).render()


def add_texts(space, x, y, number):
    for k in range(10):
        style = "SHAPES" if k % 2 == 0 else "TRUETYPE"
        space.add_text("Room %04d.%d wall W%d" % (number, k, k), dxfattribs={
            "style": style, "height": 0.7, "insert": (x + 22.0 + (k % 2) * 9.0, y + 14.0 + (k // 2) * 2.0),
            "layer": "L%d" % (k % 8)})
    mtext = space.add_mtext("Note %04d:\\PCheck the finish\\Pbefore the handover." % number,
                            dxfattribs={"style": "TRUETYPE" if number % 2 else "SHAPES", "char_height": 0.6,
                                        "width": 14.0, "layer": "L7"})
    mtext.set_location((x + 22.0, y + 38.0))


def add_hatch(space, x, y, number):
    hatch = space.add_hatch(color=number % 7 + 1)
    if number % 5 != 0:
        hatch.set_pattern_fill("ANSI31", scale=0.5)
    hatch.paths.add_polyline_path([(x + 2, y + 28), (x + 18, y + 28), (x + 18, y + 38), (x + 2, y + 38)],
                                  is_closed=True, flags=ezdxf.const.BOUNDARY_PATH_EXTERNAL)
    if number % 10 == 1:
        hatch.paths.add_polyline_path([(x + 6, y + 31), (x + 14, y + 31), (x + 14, y + 35), (x + 6, y + 35)],
                                      is_closed=True, flags=ezdxf.const.BOUNDARY_PATH_OUTERMOST)


def add_cell(space, column, row, number):
    x = column * CELL
    y = row * CELL
    add_lines(space, x, y, number)
    add_dimensions(space, x, y)
    add_texts(space, x, y, number)
    if number % 5 in (0, 1, 2):
        add_hatch(space, x, y, number)
    if number % 5 in (1, 2):
        space.add_circle((x + 10.0, y + 24.0), 2.0, dxfattribs={"layer": "L3"})
    if number % 5 in (3, 4):
        reference = space.add_blockref("TAG", (x + 10.0, y + 33.0), dxfattribs={"layer": "L2"})
        reference.add_auto_attribs({"NUMBER": "D%04d" % number, "ROOM": "R%03d" % (number // 5)})


def main():
    output = sys.argv[1]
    size = sys.argv[2] if len(sys.argv) > 2 else "full"
    if size not in ("full", "quarter"):
        sys.exit("the size is full or quarter")
    cells = FULL_CELLS if size == "full" else FULL_CELLS // 4
    columns = int(cells ** 0.5) + 1
    doc = ezdxf.new("R2000", setup=True)
    add_styles(doc)
    space = doc.modelspace()
    for number in range(cells):
        add_cell(space, number % columns, number // columns, number)
    doc.saveas(output)


if __name__ == "__main__":
    main()
