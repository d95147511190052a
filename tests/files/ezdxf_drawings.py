"""Drawings written by an independent DXF library, and its audit of a file.

  ezdxf_drawings.py write FOLDER   writes every drawing below into FOLDER
  ezdxf_drawings.py audit FILE     prints the audit's errors; exit 1 when any
  ezdxf_drawings.py readings FILE...  prints for each file "== FILE", then
                                   "entities " and the entities of model
                                   space and of each named block, then
                                   "error " and each of the audit's errors,
                                   or "!! " and why the file cannot be read
  ezdxf_drawings.py header_drawing FILE  writes a drawing whose header
                                   variables all differ from a new one's
  ezdxf_drawings.py header FILE    prints those header variables, after
                                   the audit's errors
  ezdxf_drawings.py curves FILE    prints the model space curves in world
                                   coordinates, after the audit's errors
  ezdxf_drawings.py texts FILE     prints the model space texts and multiline
                                   texts, after the audit's errors
  ezdxf_drawings.py text_places FILE  prints where the library's renderer
                                   puts the corner and axes of each line
                                   of the model space texts, multiline
                                   texts, attribute definitions and
                                   attributes, after the audit's errors
  ezdxf_drawings.py inserts FILE   prints the model space block references
                                   and their attributes, after the audit's
                                   errors
  ezdxf_drawings.py hatches FILE   prints the model space hatches: pattern,
                                   loops and pattern lines, after the audit's
                                   errors
  ezdxf_drawings.py dimensions FILE  prints the model space dimensions:
                                   kind, definition points, measurement and
                                   block, after the audit's errors
  ezdxf_drawings.py dimension_arrows FILE
                                   prints the block references in the blocks
                                   of the model space dimensions and the
                                   entities of the blocks they name, after
                                   the audit's errors
  ezdxf_drawings.py annotations FILE  prints the model space leaders
                                   (style, flags, vertices) and tolerances
                                   (style, insertion, direction, text),
                                   after the audit's errors
  ezdxf_drawings.py settings FILE  prints the model space splines' flags,
                                   each layer's lineweight, plot flag,
                                   table flags and plot style name, and
                                   the header's extents, limits, units and
                                   measurement, after the audit's errors
  ezdxf_drawings.py code_pages FOLDER  writes cpN.dxf into FOLDER for each
                                   code page N of CODE_PAGE_TEXTS: its text,
                                   a layer, a block, an attribute and a
                                   multiline text in that code page, and
                                   letters it lacks
  ezdxf_drawings.py utf8_drawings FOLDER  writes right_N.dxf and
                                   utf8_N.dxf into FOLDER for each code
                                   page N of UTF8_WORDS: the same names and
                                   texts in that page, and in UTF-8 under a
                                   header naming that page
  ezdxf_drawings.py write_image_paths FOLDER PICTURE  writes
                                   image_E.dxf into FOLDER for each
                                   encoding E of IMAGE_PAGES, placing the
                                   picture by its full path
  ezdxf_drawings.py image_paths FILE  prints each image definition's
                                   name and path, escapes as letters
  ezdxf_drawings.py named_drawings FOLDER  writes <name>_N.dxf into
                                   FOLDER for each code page N of
                                   NAMED_WORDS, <name> being FILE_NAME: a
                                   layer, linetype, text style, dimension
                                   style (with a suffix), UCS and block
                                   named after the page's word, current
                                   where they can be,
                                   and texts, an attribute definition, a
                                   block reference with its attribute and a
                                   dimension that hold it
  ezdxf_drawings.py trail_byte_names FOLDER  writes trail_bytes.dxf into
                                   FOLDER: a Shift-JIS drawing with a layer
                                   and a block (a circle of radius 1 and 2)
                                   for each word of TRAIL_BYTE_WORDS, and a
                                   reference to each block on its layer
  ezdxf_drawings.py truetype_texts FOLDER  writes E.dxf into FOLDER for
                                   each encoding E of TRUETYPE_TEXTS: one
                                   text of a TrueType style, the letters the
                                   page lacks written as \\U+ escapes
  ezdxf_drawings.py lineweight_drawing FOLDER  writes lineweights.dxf
                                   into FOLDER: entities of many kinds,
                                   in model space and in a block, each
                                   with a lineweight of its own, by layer,
                                   by block or the default among them
  ezdxf_drawings.py lineweights FILE  prints each entity of model space
                                   and of the named blocks with its
                                   lineweight, after the audit's errors
  ezdxf_drawings.py peer_drawings FOLDER  writes into FOLDER the drawings
                                   of entity properties and settings the
                                   library writes as other writers do:
                                   plot_styles.dxf, unlisted_styles.dxf
                                   and inch_sheet.dxf
  ezdxf_drawings.py common_groups_drawing FOLDER  writes
                                   common_groups.dxf into FOLDER: every
                                   entity kind, in model space and in a
                                   block, with every common group after
                                   the kind's own subclass marker, as
                                   dxflib writes them
  ezdxf_drawings.py common_groups FILE  prints each entity of model
                                   space and of the block FLAG, and each
                                   attribute after its reference, with
                                   its layer, colour, linetype,
                                   lineweight, linetype scale, visibility
                                   and plot style, after the audit's
                                   errors
  ezdxf_drawings.py plot_styles FILE  prints each entity of model space
                                   and of the named blocks with the name
                                   of its plot style ("-" for none), after
                                   the audit's errors
  ezdxf_drawings.py style_names FILE  prints the text style each model
                                   space text, multiline text and
                                   attribute definition names and the
                                   dimension style each dimension, leader
                                   and tolerance names, each marked
                                   "missing" where its table lacks it,
                                   after the audit's errors
  ezdxf_drawings.py paper_limits FILE  prints the header's units, limits
                                   and paper limits, after the audit's
                                   errors
  ezdxf_drawings.py strings FILE   prints the code page, the layer and block
                                   names and the model space texts,
                                   multiline texts and attribute values,
                                   after the audit's errors
  ezdxf_drawings.py counts FILE [--layouts] KIND...
                                   prints the entities of the kinds in all
                                   blocks, or in model and paper space only;
                                   VERTEX counts the polylines' own vertices
  ezdxf_drawings.py linetypes FILE  prints each linetype by name with its
                                   elements: length, flags and, for a
                                   text or a shape, its number, the style
                                   it names (by name, a shape file by its
                                   font, or "missing"), scale, rotation,
                                   offsets and text; then the linetype of
                                   each model space line; after the
                                   audit's errors
  ezdxf_drawings.py xdata FILE   prints each block and entity record that
                                   carries extended data, as the file holds
                                   it: its kind, then every block of it
                                   with the application and the values
                                   (binary chunks as hexadecimal digits)
  ezdxf_drawings.py views FILE   prints the named views with every value
                                   they hold, the named blocks with their
                                   descriptions and the text styles with
                                   their vertical flag, after the audit's
                                   errors
  ezdxf_drawings.py counts_each LIST KIND...
                                   the same for each line "all|layouts PATH"
                                   of the list, in one run: "N: " and the
                                   counts of the list's Nth file, or
                                   "N: refused" where the library fails
"""

import re
import struct
import sys

import ezdxf
from ezdxf.math import Vec3
from ezdxf.addons import r12writer
from ezdxf.lldxf.extendedtags import ExtendedTags
from ezdxf.lldxf.loader import load_dxf_structure
from ezdxf.lldxf.tagger import ascii_tags_loader, binary_tags_loader
from ezdxf.lldxf.validator import is_binary_dxf_file

# Every kind of group value, one group each: strings, points, reals, 16-,
# 32- and 64-bit integers, booleans, binary chunks, handles of each kind,
# and extended data.
XRECORD_GROUPS = [
    (1, "text"), (2, "name"), (10, (1.5, 2.5, 3.5)), (38, 0.25), (40, 4.5),
    (50, 30.0), (60, 6), (70, 7), (90, 900000), (100, "AcDbSubclass"),
    (102, "{BRACKET"), (102, "}"), (140, 14.5), (160, 2 ** 40), (170, 17),
    (210, (0.0, 0.0, 1.0)), (270, 27), (280, 28), (290, 1), (300, "three"),
    (310, b"\x01\x02\xfe"), (320, "1F"), (330, "1"), (340, "1"), (350, "1"),
    (360, "1"), (370, -3), (380, 38), (390, "1"), (400, 40), (410, "Layout1"),
    (420, 0x123456), (430, "color name"), (440, 44), (450, 45), (460, 46.5),
    (470, "four"), (480, "1"),
]
XDATA = [
    (1000, "xtext"), (1002, "{"), (1003, "0"), (1004, b"\xab\xcd"),
    (1005, "1"), (1002, "}"), (1010, (1.0, 2.0, 3.0)), (1040, 1.25),
    (1070, 17), (1071, 70000),
]


def add_every_group_xrecord(doc):
    owner = doc.rootdict.add_new_dict("KOVRA_GROUPS")
    record = owner.add_xrecord("EVERY_GROUP")
    record.extend(XRECORD_GROUPS)
    doc.appids.new("KOVRA_XDATA")
    record.set_xdata("KOVRA_XDATA", XDATA)
    owner.add_xrecord("EMPTY")


# Release 12 has no rays, construction lines, light polylines or images.
def add_entities(doc, folder):
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "Walls", "color": 1})
    msp.add_point((1, -1))
    msp.add_solid([(0, 2), (2, 2), (0, 3.5), (2.5, 3)])
    msp.add_trace([(3, 2), (5, 2), (3, 3.5), (5.5, 3)])
    msp.add_3dface([(6, 2), (8, 2), (6, 3.5), (8.5, 3)])
    msp.add_circle((5, 5), 2)
    msp.add_arc((5, 5), 3, 0, 90)
    msp.add_text("note")
    block = doc.blocks.new("FLAG")
    block.add_line((0, 0), (0, 2))
    block.add_circle((0, 2), 0.5)
    msp.add_blockref("FLAG", (7, 7))
    if doc.dxfversion == "AC1009":
        return
    msp.add_ray((-2, 0), (3, -4))
    msp.add_xline((-3, 1), (3, -4))
    msp.add_lwpolyline([(0, 0), (1, 1), (2, 0)])
    definition = doc.add_image_def(folder + "/swatch.png", (3, 2))
    msp.add_image(definition, (4, 5), (3, 2))
    add_every_group_xrecord(doc)


# Lineweights of entities, -1 by layer (the one left unset), -2 by block
# and -3 the default among them.
def write_lineweight_drawing(folder):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    block = doc.blocks.new("FLAG")
    block.add_line((0, 0), (0, 2), dxfattribs={"lineweight": 100})
    block.add_circle((0, 2), 0.5, dxfattribs={"lineweight": -2})
    msp.add_line((0, 0), (10, 5), dxfattribs={"lineweight": 50})
    msp.add_circle((5, 5), 2, dxfattribs={"lineweight": 13})
    msp.add_arc((5, 5), 3, 0, 90, dxfattribs={"lineweight": -2})
    msp.add_text("note", dxfattribs={"lineweight": -3})
    msp.add_point((1, -1), dxfattribs={"lineweight": 0})
    msp.add_solid([(0, 2), (2, 2), (0, 3.5), (2.5, 3)])
    msp.add_lwpolyline([(0, 0), (1, 1), (2, 0)], dxfattribs={"lineweight": 211})
    msp.add_polyline2d([(0, 30), (2, 31), (4, 30)], dxfattribs={"lineweight": 60})
    msp.add_polyline3d([(0, 0, 0), (1, 2, 0), (3, 1, 0)], dxfattribs={"lineweight": 40})
    msp.add_ellipse((20, 0), (4, 0), 0.5, dxfattribs={"lineweight": 25})
    msp.add_spline([(0, 10), (2, 12), (4, 10), (6, 12)], dxfattribs={"lineweight": 30})
    msp.add_mtext("paragraph", dxfattribs={"insert": (0, 20), "lineweight": 70})
    hatch = msp.add_hatch(dxfattribs={"lineweight": 9})
    hatch.paths.add_polyline_path([(30, 0), (34, 0), (34, 4), (30, 4)])
    msp.add_blockref("FLAG", (7, 7), dxfattribs={"lineweight": 35})
    msp.add_linear_dim((40, 5), (40, 0), (50, 0), dxfattribs={"lineweight": 18}).render()
    doc.saveas(f"{folder}/lineweights.dxf")


def lineweights(path):
    doc = ezdxf.readfile(path)
    status = audit(path)
    for block in doc.blocks:
        if block.name.startswith("*") and block.name != "*Model_Space":
            continue
        for entity in block:
            print(f"{block.name} {entity.dxftype()} {entity.dxf.lineweight}")
    return status


# Entities in named plot styles, as release 2000 drawings in that mode
# carry them: group 390 after the entity's layer, naming an entry of the
# plot-style dictionary. The library leaves the group out of release 2000
# files, so it is put into the file the library wrote.
PLOT_STYLE_ENTITIES = [("LINE", "Thick"), ("CIRCLE", "Thin"), ("MTEXT", "Thin"), ("INSERT", "Thick")]


def write_plot_style_drawing(folder):
    doc = ezdxf.new("R2000")
    doc.header["$PSTYLEMODE"] = 0
    plot_styles = doc.rootdict["ACAD_PLOTSTYLENAME"]
    for name in ("Thick", "Thin"):
        plot_styles[name] = doc.objects.add_placeholder(owner=plot_styles.dxf.handle)
    msp = doc.modelspace()
    block = doc.blocks.new("FLAG")
    named = {}
    named[block.add_line((0, 0), (0, 2)).dxf.handle] = "Thick"
    named[block.add_circle((0, 2), 0.5).dxf.handle] = "Thin"
    msp.add_arc((5, 5), 3, 0, 90)
    for kind, name in PLOT_STYLE_ENTITIES:
        if kind == "LINE":
            entity = msp.add_line((0, 0), (10, 5))
        elif kind == "CIRCLE":
            entity = msp.add_circle((5, 5), 2)
        elif kind == "MTEXT":
            entity = msp.add_mtext("paragraph", dxfattribs={"insert": (0, 20)})
        else:
            entity = msp.add_blockref("FLAG", (7, 7))
        named[entity.dxf.handle] = name
    path = f"{folder}/plot_styles.dxf"
    doc.saveas(path)
    handles = {name: plot_styles[name].dxf.handle for name in ("Thick", "Thin")}
    with open(path, encoding="cp1252") as stream:
        lines = stream.read().split("\n")
    tags = [(lines[i].strip(), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]
    out = []
    pending = None
    in_entity = False
    for code, value in tags:
        out.append((code, value))
        if code == "5" and value in named:
            pending = named[value]
        elif code == "100":
            in_entity = value == "AcDbEntity"
        elif code == "8" and in_entity and pending is not None:
            out.append(("390", handles[pending]))
            pending = None
    with open(path, "w", encoding="cp1252", newline="\n") as stream:
        stream.write("".join(f"{code:>3}\n{value}\n" for code, value in out))


def plot_styles(path):
    doc = ezdxf.readfile(path)
    status = audit(path)
    names = {entry.dxf.handle: name for name, entry in doc.rootdict["ACAD_PLOTSTYLENAME"].items()}
    for block in doc.blocks:
        if block.name.startswith("*") and block.name != "*Model_Space":
            continue
        for entity in block:
            print(f"{block.name} {entity.dxftype()} {names.get(entity.dxf.get('plotstyle_handle'), '-')}")
    return status


# Every entity kind, each with every common group of its own, as dxflib
# writes a record: the groups follow the kind's subclass marker, which
# follows an AcDbEntity marker that holds nothing. The library writes them
# under AcDbEntity and writes neither the visibility nor, in a release 2000
# file, the plot style, so the groups are moved, and 60 and 390 put in, in
# the file it wrote.
COMMON_GROUP_CODES = ("8", "62", "6", "370", "48", "60", "390")
COMMON_GROUP_KINDS = {
    "LINE", "POINT", "SOLID", "TRACE", "3DFACE", "RAY", "XLINE", "CIRCLE", "ARC", "ELLIPSE", "SPLINE",
    "LWPOLYLINE", "POLYLINE", "INSERT", "ATTRIB", "ATTDEF", "TEXT", "MTEXT", "HATCH", "IMAGE", "DIMENSION",
    "LEADER", "TOLERANCE",
}
COMMON_LINEWEIGHTS = [0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158,
                      200, 211, -2, -3]


def add_flag_and_common_group_entities(doc):
    """The block FLAG (a line and an attribute definition) and the common
    group entities in model space; every entity of both, the attributes of
    model space's references among them."""
    block = doc.blocks.new("FLAG")
    block.add_line((0, 0), (0, 2))
    block.add_attdef("TAG", (0, 1))
    add_common_group_entities(doc, doc.modelspace(), "FLAG")
    entities = list(block) + list(doc.modelspace())
    entities += [attrib for entity in doc.modelspace() if entity.dxftype() == "INSERT" for attrib in entity.attribs]
    return entities


def add_common_group_entities(doc, layout, block):
    layout.add_line((0, 0), (10, 5))
    layout.add_point((1, -1))
    layout.add_solid([(0, 2), (2, 2), (0, 3.5), (2.5, 3)])
    layout.add_trace([(3, 2), (5, 2), (3, 3.5), (5.5, 3)])
    layout.add_3dface([(6, 2), (8, 2), (6, 3.5), (8.5, 3)])
    layout.add_ray((-2, 0), (3, -4))
    layout.add_xline((-3, 1), (3, -4))
    layout.add_circle((5, 5), 2)
    layout.add_arc((5, 5), 3, 0, 90)
    layout.add_ellipse((20, 0), (4, 0), 0.5)
    layout.add_spline([(0, 10), (2, 12), (4, 10), (6, 12)])
    layout.add_lwpolyline([(0, 0), (1, 1), (2, 0)])
    layout.add_polyline2d([(0, 30), (2, 31), (4, 30)])
    layout.add_polyline3d([(0, 0, 0), (1, 2, 0), (3, 1, 0)])
    mesh = layout.add_polymesh(size=(2, 2))
    for m, n, corner in [(0, 0, (40, 0)), (0, 1, (41, 0)), (1, 0, (40, 1)), (1, 1, (41, 1))]:
        mesh.set_mesh_vertex((m, n), corner)
    layout.add_polyface().append_face([(50, 0), (51, 0), (51, 1)])
    layout.add_text("note", dxfattribs={"insert": (0, 40)})
    layout.add_mtext("paragraph", dxfattribs={"insert": (0, 20)})
    hatch = layout.add_hatch()
    hatch.paths.add_polyline_path([(30, 0), (34, 0), (34, 4), (30, 4)])
    definition = doc.add_image_def("swatch.png", (3, 2))
    layout.add_image(definition, (4, 5), (3, 2))
    layout.add_blockref(block, (7, 7)).add_attrib("TAG", "value", (7, 8))
    layout.add_linear_dim((40, 5), (40, 0), (50, 0)).render()
    layout.add_aligned_dim((40, 10), (50, 14), 2).render()
    layout.add_radius_dim((60, 0), radius=3, angle=45).render()
    layout.add_diameter_dim((70, 0), radius=3, angle=45).render()
    layout.add_angular_dim_3p((80, 5), (80, 0), (84, 0), (80, 4)).render()
    layout.add_ordinate_x_dim((90, 0), (92, 4)).render()
    layout.add_leader([(0, 50), (5, 55), (10, 55)])
    layout.new_entity("TOLERANCE", dxfattribs={"content": "{\\Fgdt;j}%%v0.1", "insert": (0, 60)})


def add_draw_order_pairs(layout):
    """Lines drawn in the order of a draw-order table that pairs them with
    handles other than their own, as other writers' tables do: the handle
    of another line, of an object that is no entity, of an erased entity,
    of no object, 0 (drawn after every other) and one two lines share; a
    pair whose entity was erased; and lines the table leaves out. The
    first three lines are drawn C, A, B."""
    lines = [layout.add_line((0, n), (10, n), dxfattribs={"color": 1 + n}) for n in range(9)]
    erased = [layout.add_circle((20, n), 1) for n in range(2)]
    handles = [line.dxf.handle for line in lines]
    gone = [circle.dxf.handle for circle in erased]
    for circle in erased:
        layout.delete_entity(circle)
    object_handle = layout.doc.layers.head.dxf.handle
    layout.set_redraw_order([
        (handles[2], handles[0]), (handles[0], handles[1]), (handles[1], handles[2]),
        (handles[3], object_handle), (handles[4], gone[0]), (handles[5], "FFFFFF0"),
        (handles[6], "0"), (handles[7], handles[4]), (handles[8], handles[4]), (gone[1], handles[3]),
    ])


def write_common_groups_drawing(folder):
    doc = ezdxf.new("R2000", setup=True)
    doc.header["$PSTYLEMODE"] = 0
    plot_styles = doc.rootdict["ACAD_PLOTSTYLENAME"]
    for name in ("Thick", "Thin"):
        plot_styles[name] = doc.objects.add_placeholder(owner=plot_styles.dxf.handle)
    for name in ("Walls", "Doors"):
        doc.layers.add(name)
    entities = add_flag_and_common_group_entities(doc)
    named = {}
    for number, entity in enumerate(entities):
        entity.dxf.layer = ("Walls", "Doors")[number % 2]
        entity.dxf.color = 1 + number
        entity.dxf.linetype = ("DASHED", "CENTER", "DOT")[number % 3]
        entity.dxf.lineweight = COMMON_LINEWEIGHTS[number % len(COMMON_LINEWEIGHTS)]
        entity.dxf.ltscale = 0.5 + number * 0.25
        named[entity.dxf.handle] = [("60", str(number % 2)), ("390", ("Thick", "Thin")[number % 2])]
    path = f"{folder}/common_groups.dxf"
    doc.saveas(path)
    handles = {name: plot_styles[name].dxf.handle for name in ("Thick", "Thin")}
    with open(path, encoding="cp1252") as stream:
        lines = stream.read().split("\n")
    out = []
    for record in dxf_records(lines):
        if not record or record[0][1] not in COMMON_GROUP_KINDS or ("100", "AcDbEntity") not in record:
            out += record
            continue
        added = [(code, handles.get(value, value)) for code, value in named.get(dict(record).get("5"), [])]
        moved = [tag for tag in record if tag[0] in COMMON_GROUP_CODES] + added
        kept = [tag for tag in record if tag[0] not in COMMON_GROUP_CODES]
        own = kept.index(("100", "AcDbEntity")) + 1
        out += kept[:own + 1] + moved + kept[own + 1:]
    with open(path, "w", encoding="cp1252", newline="\n") as stream:
        stream.write("".join(f"{code:>3}\n{value}\n" for code, value in out))


# The records of a DXF file's lines, each a list of its (code, value)
# groups from its group 0 on.
def dxf_records(lines):
    records = [[]]
    for i in range(0, len(lines) - 1, 2):
        if lines[i].strip() == "0":
            records.append([])
        records[-1].append((lines[i].strip(), lines[i + 1]))
    return records


def common_groups(path):
    doc = ezdxf.readfile(path)
    status = audit(path)
    names = {entry.dxf.handle: name for name, entry in doc.rootdict["ACAD_PLOTSTYLENAME"].items()}
    for block in doc.blocks:
        if block.name not in ("*Model_Space", "FLAG"):
            continue
        for entity in block:
            for each in [entity] + (list(entity.attribs) if entity.dxftype() == "INSERT" else []):
                dxf = each.dxf
                print(f"{block.name} {each.dxftype()} {dxf.layer} {dxf.color} {dxf.linetype} {dxf.lineweight} "
                      f"{dxf.ltscale:g} {dxf.invisible} {names.get(dxf.get('plotstyle_handle'), '-')}")
    return status


# Texts and annotations that name styles the file's tables do not hold, as
# the library writes them when told a style's name only: a text style for
# a Unicode font, and a dimension style.
def write_unlisted_styles_drawing(folder):
    doc = ezdxf.new("R2000")
    doc.styles.add("Notes", font="simplex.shx").dxf.width = 0.8
    msp = doc.modelspace()
    msp.add_text("plain", dxfattribs={"style": "Notes", "height": 2.5})
    msp.add_text("unicode", dxfattribs={"style": "Unicode", "height": 2.5, "insert": (0, 10)})
    msp.add_mtext("paragraph", dxfattribs={"style": "Unicode", "insert": (0, 20)})
    msp.add_attdef("TAG", (0, 30), dxfattribs={"style": "Arial Unicode"})
    dimension = msp.add_linear_dim((40, 5), (40, 0), (50, 0))
    dimension.render()
    dimension.dimension.dxf.dimstyle = "Mechanical"
    leader = msp.add_leader([(0, 40), (5, 45), (10, 45)])
    leader.dxf.dimstyle = "Mechanical"
    doc.saveas(f"{folder}/unlisted_styles.dxf")


def style_names(path):
    doc = ezdxf.readfile(path)
    status = audit(path)
    for entity in doc.modelspace():
        if entity.dxftype() in ("TEXT", "MTEXT", "ATTDEF"):
            name, table = entity.dxf.style, doc.styles
        elif entity.dxftype() in ("DIMENSION", "LEADER", "TOLERANCE"):
            name, table = entity.dxf.dimstyle, doc.dimstyles
        else:
            continue
        print(f"{entity.dxftype()} {name}" + ("" if name in table else " missing"))
    return status


# A drawing in inches whose paper limits give the sheet it is printed on,
# 17 x 11 inches, apart from the limits of model space.
def write_inch_sheet_drawing(folder):
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 1
    doc.header["$MEASUREMENT"] = 0
    msp = doc.modelspace()
    msp.dxf.limmin = (-1, -1)
    msp.dxf.limmax = (12, 9)
    sheet = doc.layout()
    sheet.dxf.limmin = (0, 0)
    sheet.dxf.limmax = (17, 11)
    msp.add_line((0, 0), (10, 5))
    doc.saveas(f"{folder}/inch_sheet.dxf")


def write_peer_drawings(folder):
    write_plot_style_drawing(folder)
    write_unlisted_styles_drawing(folder)
    write_inch_sheet_drawing(folder)


def paper_limits(path):
    doc = ezdxf.readfile(path)
    status = audit(path)
    h = doc.header
    paper = " ".join(point(Vec3(h[name])) if name in h else "-" for name in ("$PLIMMIN", "$PLIMMAX"))
    print(f"units {h['$INSUNITS']} limits {point(Vec3(h['$LIMMIN']))} {point(Vec3(h['$LIMMAX']))} paper {paper}")
    return status


def write_full(folder, name, version, setup):
    doc = ezdxf.new(version, setup=setup)
    add_entities(doc, folder)
    doc.saveas(f"{folder}/{name}.dxf")
    doc.saveas(f"{folder}/{name}_bin.dxf", fmt="bin")


# What small programs write: ENTITIES alone, no handles, no subclass
# markers.
def write_simple(folder, name, fmt):
    with r12writer(f"{folder}/{name}.dxf", fmt=fmt) as dxf:
        dxf.add_line((0, 0), (4, 3), layer="Survey")
        dxf.add_point((1, 1))
        dxf.add_solid([(0, 0), (1, 0), (0, 1)])
        dxf.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
        dxf.add_circle((2, 2), 1)
        dxf.add_arc((2, 2), 2, 0, 45)
        dxf.add_text("simple", (0, 5))


# Curves drawn seen from below: their own x axis is world -x.
def write_reversed(folder):
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    below = {"extrusion": (0, 0, -1)}
    msp.add_circle((2, 1), 3, dxfattribs=below)
    msp.add_arc((2, 1), 3, 0, 90, dxfattribs=below)
    doc.saveas(f"{folder}/reversed.dxf")


# Texts, attribute definitions and attributes of every justification,
# rotation and flag, and multiline texts of every attachment and some
# directions, once seen from below as other programs write mirrored ones
# (texts_below.dxf) and once with the same values seen from above
# (texts_above.dxf).
def write_reversed_texts(folder):
    from ezdxf.enums import TextEntityAlignment as A
    justifications = [A.LEFT, A.BOTTOM_LEFT, A.CENTER, A.RIGHT, A.TOP_RIGHT, A.MIDDLE, A.MIDDLE_CENTER,
                      A.BOTTOM_CENTER, A.ALIGNED, A.FIT]
    for name, z in (("above", 1), ("below", -1)):
        doc = ezdxf.new("R2000")
        msp = doc.modelspace()
        block = doc.blocks.new("TAG")
        block.add_attdef("ROOM", (0, 0), dxfattribs={"height": 1})
        y = 0
        for justification in justifications:
            for rotation in (0, 30, 200):
                for flags in (0, 2, 4, 6):
                    y += 4
                    attribs = {"height": 2, "rotation": rotation, "text_generation_flag": flags,
                               "extrusion": (0, 0, z)}
                    text = msp.add_text("%%uFg%%u x", dxfattribs=attribs)
                    stretched = justification in (A.ALIGNED, A.FIT)
                    text.set_placement((3, y), (12, y + 2) if stretched else None, align=justification)
            definition = msp.add_attdef("NAME", (5, y), dxfattribs={"height": 2, "rotation": 30,
                                                                    "text_generation_flag": 2,
                                                                    "extrusion": (0, 0, z)})
            definition.set_placement((5, y), (14, y + 1) if justification in (A.ALIGNED, A.FIT) else None,
                                     align=justification)
        for attachment in range(1, 10):
            for direction in ((1, 0), (1, 1), (-0.5, 1)):
                y += 6
                msp.add_mtext("Fg\\Pxy{\\H2x;z} w", dxfattribs={
                    "insert": (20, y), "char_height": 1.5, "attachment_point": attachment,
                    "text_direction": (direction[0], direction[1], 0), "width": 4 if attachment % 2 else 0,
                    "extrusion": (0, 0, z)})
        ref = msp.add_blockref("TAG", (0, -5))
        attrib = ref.add_attrib("ROOM", "Hall", (7, -5), dxfattribs={"height": 1.5, "rotation": 45,
                                                                      "extrusion": (0, 0, z)})
        attrib.set_placement((7, -5), align=A.TOP_RIGHT)
        doc.saveas(f"{folder}/texts_{name}.dxf")


# Dimensions whose geometry block is missing: one names none, the other
# a block the file does not have.
def write_dimensions_without_blocks(folder):
    doc = ezdxf.new("R2000", setup=True)
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0))
    msp.add_line((0, 0), (8, 6))
    linear = msp.add_linear_dim(base=(5, 3), p1=(0, 0), p2=(10, 0)).render().dimension
    angular = msp.add_angular_dim_2l(base=(4, 4), line1=((0, 0), (10, 0)),
                                     line2=((0, 0), (8, 6))).render().dimension
    for dim in (linear, angular):
        doc.blocks.delete_block(dim.dxf.geometry, safe=False)
    linear.dxf.discard("geometry")
    angular.dxf.geometry = "*D99"
    doc.saveas(f"{folder}/dimensions_without_blocks.dxf")


# A line whose extended data holds an item of every kind, a binary chunk
# among them.
def write_extended_data(folder):
    doc = ezdxf.new("R2000")
    doc.appids.new("KOVRA_XDATA")
    doc.modelspace().add_line((0, 0), (1, 1)).set_xdata("KOVRA_XDATA", XDATA)
    doc.saveas(f"{folder}/extended_data.dxf")


# Two named views, one with a UCS of its own, a block with a description
# and a vertical text style.
def write_named_views(folder):
    doc = ezdxf.new("R2000")
    tilted = doc.ucs.new("Tilted", dxfattribs={"origin": (1, 2, 0), "xaxis": (0, 1, 0), "yaxis": (-1, 0, 0)})
    doc.views.new("Front", dxfattribs={
        "height": 12.5, "width": 20.25, "center": (3.5, -4.25), "direction": (0, -1, 0.5),
        "target": (1, 2, 3), "focal_length": 35, "front_clipping": 1.5, "back_clipping": -2.5,
        "view_twist": 15, "view_mode": 22, "render_mode": 2, "ucs": 1, "ucs_origin": (1, 2, 0),
        "ucs_xaxis": (0, 1, 0), "ucs_yaxis": (-1, 0, 0), "ucs_ortho_type": 3, "elevation": 4.5,
        "ucs_handle": tilted.dxf.handle})
    doc.views.new("Plan", dxfattribs={"flags": 1, "height": 300, "width": 400, "center": (150, 200)})
    door = doc.blocks.new("DOOR", dxfattribs={"description": "Swing door, 900 mm"})
    door.add_line((0, 0), (0.9, 0))
    doc.blocks.new("PLAIN").add_line((0, 0), (1, 1))
    doc.modelspace().add_blockref("DOOR", (5, 5))
    doc.styles.new("Upright", dxfattribs={"font": "txt.shx", "flags": 4})
    doc.saveas(f"{folder}/views.dxf")
    doc.saveas(f"{folder}/views_bin.dxf", fmt="bin")


# Linetypes that carry texts (of two styles) and a shape of a shape file,
# and lines drawn with them.
def write_complex_linetypes(folder):
    doc = ezdxf.new("R2000")
    doc.styles.add_shx("ltypeshp.shx")
    doc.styles.new("Letters", dxfattribs={"font": "romans.shx"})
    linetypes = [
        ("GAS_LINE", "Gas line ----GAS----GAS----", 0.95, 'A,.5,-.2,["GAS",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-.25'),
        ("HOT_WATER", "Hot water ---- HW ---- HW", 0.7,
         'A,.5,-.1,["HW",Letters,S=.1,R=30.0,X=-0.1,Y=-.05],-.1,["H",Letters,S=.2,X=0.1],0'),
        ("BOXES", "Boxes [] [] []", 0.45, 'A,.25,-.1,[132,ltypeshp.shx,x=-.1,s=.1],-.1,1'),
    ]
    msp = doc.modelspace()
    for row, (name, description, length, pattern) in enumerate(linetypes):
        doc.linetypes.new(name, dxfattribs={"description": description, "length": length, "pattern": pattern})
        msp.add_line((0, row), (10, row), dxfattribs={"linetype": name})
    doc.saveas(f"{folder}/complex_linetypes.dxf")


# A multiline style whose elements draw with "ByBlock" and a linetype of
# the drawing's own, in a table that lists "ByBlock" first.
def write_mline_styles(path):
    doc = ezdxf.new("R2000")
    doc.linetypes.add("DASHED", [0.6, 0.5, -0.1], description="Dashed __ __")
    style = doc.mline_styles.new("EDGES")
    style.elements.append(0.5, 1, "BYBLOCK")
    style.elements.append(-0.5, 2, "DASHED")
    doc.saveas(path)


# Each multiline style with its elements' offsets, colours and linetypes.
def mline_styles(path):
    doc = ezdxf.readfile(path)
    for name, style in doc.mline_styles:
        elements = " ".join(f"{fmt(e.offset)}/{e.color}/{e.linetype.upper()}" for e in style.elements)
        print(f"{name}: {elements}")
    return 0


def write_rational_splines(folder):
    """Rational splines as other writers write them: weights all 1, and
    weights of which some are not."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    control = [(0, 0), (20, 35), (45, -10), (70, 40), (90, 5)]
    msp.add_rational_spline(control, [1.0] * len(control), degree=3)
    msp.add_rational_spline([(x, y + 60) for x, y in control], [1.0, 1.0, 2.5, 1.0, 1.0], degree=3)
    doc.saveas(f"{folder}/rational_splines.dxf")


def write(folder):
    write_rational_splines(folder)
    write_reversed(folder)
    write_named_views(folder)
    write_complex_linetypes(folder)
    write_extended_data(folder)
    write_reversed_texts(folder)
    write_dimensions_without_blocks(folder)
    write_full(folder, "r2000", "R2000", False)
    write_full(folder, "r2000_setup", "R2000", True)
    write_full(folder, "r12", "R12", False)
    write_simple(folder, "simple", "asc")
    write_simple(folder, "simple_bin", "bin")


# Each code page's own letters; the library writes those the page lacks
# as \U+ escapes.
CODE_PAGE_TEXTS = {
    "1250": "Żółć łódź", "1251": "Привет мир", "1252": "Café ñ €", "1253": "Γειά σου",
    "932": "日本語テキスト", "936": "简体中文", "949": "한국어", "950": "繁體中文",
}


def write_code_pages(folder):
    for page, letters in CODE_PAGE_TEXTS.items():
        doc = ezdxf.new("R2000")
        # The library names the Chinese page only by this name.
        doc.encoding = "gbk" if page == "936" else "cp" + page
        name = letters.replace(" ", "_")
        doc.layers.new("L_" + name)
        block = doc.blocks.new("B_" + name)
        block.add_line((0, 0), (1, 1))
        block.add_attdef("TAG", (0, 0), text="d")
        msp = doc.modelspace()
        msp.add_text(letters + " %%c %%d \u0416\u4e2d\u20ac", dxfattribs={"layer": "L_" + name})
        msp.add_mtext(letters + "\\P{\\H2x;" + letters + "}\u0416")
        msp.add_blockref("B_" + name, (5, 5)).add_attrib("TAG", letters, (5, 5))
        doc.saveas(f"{folder}/cp{page}.dxf")


# Letters of each page next to letters it lacks: an accented Latin letter
# in a Cyrillic page, and a Korean one in a Chinese page, where the
# escape's first byte is a lead byte of the page.
TRUETYPE_TEXTS = {"cp1251": "é Жü€中", "cp1252": "é Ж", "gbk": "é中한"}


# The library's own replacement writes a letter below U+0100 as "\xNN".
def escaped(letters, encoding):
    return "".join(c if c.encode(encoding, "ignore") else "\\U+%04X" % ord(c) for c in letters)


def write_truetype_texts(folder):
    for encoding, letters in TRUETYPE_TEXTS.items():
        doc = ezdxf.new("R2000")
        doc.encoding = encoding
        doc.styles.new("TRUE", dxfattribs={"font": "DejaVuSans.ttf"})
        doc.modelspace().add_text(escaped(letters, encoding), dxfattribs={"style": "TRUE"})
        doc.saveas(f"{folder}/{encoding}.dxf")


# A word of each page in every name and text of a named drawing; the
# Japanese one has a second byte that is a backslash in the page, and the
# Western one letters the page lacks, which the library writes as \U+
# escapes, beside one it holds. The file name is UTF-8 on the disk,
# whatever the page.
NAMED_WORDS = {"1251": "Стена", "932": "表図面", "1252": "éΩł"}
FILE_NAME = "Чертёж"


def write_named_drawings(folder):
    for page, word in NAMED_WORDS.items():
        doc = ezdxf.new("R2000")
        doc.encoding = "cp" + page
        doc.layers.new("L_" + word)
        doc.linetypes.add("T_" + word, [0.75, 0.5, -0.25], description="D_" + word)
        doc.styles.new("S_" + word, dxfattribs={"font": "txt.shx"})
        doc.dimstyles.new("M_" + word, dxfattribs={"dimpost": "<> K_" + word})
        doc.ucs.new("U_" + word)
        block = doc.blocks.new("B_" + word)
        block.add_line((0, 0), (1, 1))
        block.add_attdef("TAG", (0, 0), text="V_" + word, dxfattribs={"prompt": "P_" + word})
        msp = doc.modelspace()
        msp.add_text("X_" + word, dxfattribs={"layer": "L_" + word, "style": "S_" + word, "linetype": "T_" + word})
        msp.add_mtext("W_" + word, dxfattribs={"style": "S_" + word})
        msp.add_attdef("G_" + word, (0, 9), text="E_" + word, dxfattribs={"prompt": "Q_" + word})
        msp.add_blockref("B_" + word, (5, 5)).add_attrib("TAG", "A_" + word, (5, 5))
        msp.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(3, 0), text="N_" + word, dimstyle="M_" + word).render()
        doc.header["$CLAYER"] = "L_" + word
        doc.header["$CELTYPE"] = "T_" + word
        doc.header["$TEXTSTYLE"] = "S_" + word
        doc.header["$DIMSTYLE"] = "M_" + word
        doc.saveas(f"{folder}/{FILE_NAME}_{page}.dxf")


# Shift-JIS names whose characters share their first byte and differ in a
# second byte that reads as "A" in one and "a" in the other.
TRAIL_BYTE_WORDS = ("ア", "ヂ")


def write_trail_byte_names(folder):
    doc = ezdxf.new("R2000")
    doc.encoding = "cp932"
    msp = doc.modelspace()
    for word, radius in zip(TRAIL_BYTE_WORDS, (1, 2)):
        doc.layers.new("L_" + word)
        block = doc.blocks.new("B_" + word)
        block.add_circle((0, 0), radius)
        msp.add_blockref("B_" + word, (radius * 10, 0), dxfattribs={"layer": "L_" + word})
    doc.saveas(f"{folder}/trail_bytes.dxf")


# Words of each page, one with a letter the page lacks.
UTF8_WORDS = {"1252": "Café Ω", "1251": "Стена", "936": "中文图"}


def write_utf8_drawings(folder):
    """For each page a drawing whose names and texts hold the page's word,
    written rightly in the page (right_<page>.dxf) and written in UTF-8
    under a header naming the page (utf8_<page>.dxf), as some writers do."""
    for page, word in UTF8_WORDS.items():
        for encoding, name in (("cp" + page, "right"), ("utf8", "utf8")):
            doc = ezdxf.new("R2000")
            doc.encoding = encoding
            doc.layers.new("L_" + word)
            block = doc.blocks.new("B_" + word)
            block.add_line((0, 0), (1, 1))
            block.add_attdef("TAG", (0, 0), text="d")
            msp = doc.modelspace()
            msp.add_text(escaped(word, "cp" + page), dxfattribs={"layer": "L_" + word})
            msp.add_mtext(escaped(word, "cp" + page) + "\\P" + escaped(word, "cp" + page))
            msp.add_blockref("B_" + word, (5, 5)).add_attrib("TAG", escaped(word, "cp" + page), (5, 5))
            doc.header["$CLAYER"] = "L_" + word
            path = f"{folder}/{name}_{page}.dxf"
            doc.saveas(path)
            with open(path, "rb") as file:
                data = file.read()
            data = data.replace(b"$DWGCODEPAGE\n  3\nANSI_1252", b"$DWGCODEPAGE\n  3\nANSI_" + page.encode())
            with open(path, "wb") as file:
                file.write(data)


UNICODE_ESCAPE = re.compile(r"\\U\+([0-9A-Fa-f]{4})")


# A drawing of each code page placing the picture file by its full path,
# whose folder and file names hold letters beyond ASCII.
IMAGE_PAGES = ("cp1252", "gbk")


def write_image_paths(folder, picture):
    for encoding in IMAGE_PAGES:
        doc = ezdxf.new("R2000")
        doc.encoding = encoding
        definition = doc.add_image_def(filename=picture, size_in_pixel=(4, 2), name="pic")
        doc.modelspace().add_image(definition, (0, 0), (1, 1))
        doc.saveas(f"{folder}/image_{encoding}.dxf")


def image_paths(path):
    """Each image definition's entry name and path, escapes read as the
    letters they stand for."""
    doc = ezdxf.readfile(path)

    def show(text):
        return UNICODE_ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), text)

    for name, definition in doc.rootdict["ACAD_IMAGE_DICT"].items():
        print(show(name), show(definition.dxf.filename))
    return 0


def strings(path, letters=False):
    """The code page, names and texts; with letters, each \\U+XXXX escape
    as the letter it stands for and no audit (an escape in a name is a
    character names may not hold)."""
    doc = ezdxf.readfile(path)
    status = 0 if letters else audit(path)

    def show(text):
        return UNICODE_ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), text) if letters else text

    print("codepage", doc.header.get("$DWGCODEPAGE"))
    print("layers", sorted(show(layer.dxf.name) for layer in doc.layers))
    print("blocks", sorted(show(block.name) for block in doc.blocks if not block.name.startswith("*")))
    for entity in doc.modelspace():
        kind = entity.dxftype()
        if kind == "TEXT":
            print("TEXT", show(entity.dxf.text))
        elif kind == "MTEXT":
            print("MTEXT", show(entity.text))
        elif kind == "INSERT":
            for attrib in entity.attribs:
                print("ATTRIB", attrib.dxf.tag, show(attrib.dxf.text))
    return status


def audit(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    for error in auditor.errors:
        print(error.message)
    return 1 if auditor.has_errors else 0


def entities_by_block(doc):
    """Model space's entities, then each named block's, by record name, a
    block reference's attributes and their SEQEND after it."""
    def listed(entity):
        kinds = [entity.dxftype()]
        if kinds[0] == "INSERT" and entity.attribs:
            kinds += [attribute.dxftype() for attribute in entity.attribs] + ["SEQEND"]
        return kinds
    return " ".join(block.name + ":" + ",".join(kind for entity in block for kind in listed(entity))
                    for block in doc.blocks if not block.name.startswith("*") or block.name == "*Model_Space")


def readings(paths):
    """Each file read in one process: starting one per file took longer
    than reading the file."""
    for path in paths:
        print(f"== {path}")
        try:
            doc = ezdxf.readfile(path)
            # Listed before the audit, which may mend what it lists.
            print(f"entities {entities_by_block(doc)}")
            for error in doc.audit().errors:
                print(f"error {error.message}")
        except Exception as error:
            print(f"!! {type(error).__name__}: {error}")
    return 0


def fmt(value):
    # Only a value that rounds to zero loses its sign: "-0" is "0", "-0.5" stays.
    text = f"{value:.6f}".rstrip("0").rstrip(".")
    return "0" if abs(value) <= 5e-7 or text == "-0" else text


def point(vector):
    return f"{fmt(vector.x)},{fmt(vector.y)}"


def curves(path):
    doc = ezdxf.readfile(path)
    status = audit(path)
    for entity in doc.modelspace():
        kind = entity.dxftype()
        if kind == "CIRCLE":
            centre = entity.ocs().to_wcs(entity.dxf.center)
            print(f"CIRCLE {point(centre)} r {fmt(entity.dxf.radius)}")
        elif kind == "ARC":
            centre = entity.ocs().to_wcs(entity.dxf.center)
            print(f"ARC {point(centre)} r {fmt(entity.dxf.radius)} "
                  f"from {point(entity.start_point)} to {point(entity.end_point)}")
        elif kind == "ELLIPSE":
            print(f"ELLIPSE {point(entity.dxf.center)} axis {point(entity.dxf.major_axis)} "
                  f"ratio {fmt(entity.dxf.ratio)} from {fmt(entity.dxf.start_param)} "
                  f"to {fmt(entity.dxf.end_param)}")
        elif kind == "SPLINE":
            print(spline_text(entity))
    return status


def texts(path):
    doc = ezdxf.readfile(path)
    status = audit(path)
    for entity in doc.modelspace():
        kind = entity.dxftype()
        if kind == "TEXT":
            align = point(entity.dxf.align_point) if entity.dxf.hasattr("align_point") else "-"
            print(f"TEXT {point(entity.dxf.insert)} align {align} "
                  f"justify {entity.dxf.halign}/{entity.dxf.valign} height {fmt(entity.dxf.height)} "
                  f"width {fmt(entity.dxf.width)} style {entity.dxf.style} text {entity.dxf.text}")
        elif kind == "MTEXT":
            print(f"MTEXT {point(entity.dxf.insert)} attach {entity.dxf.attachment_point} "
                  f"height {fmt(entity.dxf.char_height)} width {fmt(entity.dxf.width)} "
                  f"direction {point(entity.dxf.text_direction)} text {entity.text}")
    return status



# Where the library's renderer puts each text: the images of its text
# origin and of its axes as long as its height (which an aligned text
# settles), with a line width of its own making for the fonts.
def text_places(path):
    from ezdxf.addons.drawing.text import simplified_text_chunks
    from ezdxf.tools.fonts import FontMeasurements

    class Measures:
        def get_text_line_width(self, text, cap_height, font=None):
            return len(text) * cap_height * 0.7

        def get_font_measurements(self, cap_height, font=None):
            return FontMeasurements(baseline=0, cap_height=cap_height, x_height=cap_height * 0.6,
                                    descender_height=cap_height * 0.2)

    doc = ezdxf.readfile(path)
    status = audit(path)
    found = []
    for entity in doc.modelspace():
        if entity.dxftype() in ("TEXT", "ATTDEF", "MTEXT"):
            found.append(entity)
        elif entity.dxftype() == "INSERT":
            found.extend(entity.attribs)
    for entity in found:
        for _, matrix, h in simplified_text_chunks(entity, Measures()):
            corners = [matrix.transform(Vec3(x, y, 0)) for x, y in ((0, 0), (h, 0), (0, h))]
            print(entity.dxftype(), " ".join(point(c) for c in corners))
    return status


def inserts(path):
    doc = ezdxf.readfile(path)
    status = audit(path)
    for ref in doc.modelspace().query("INSERT"):
        d = ref.dxf
        print(f"INSERT {d.name} at {point(d.insert)} scale {fmt(d.xscale)},{fmt(d.yscale)} "
              f"rotation {fmt(d.rotation)} columns {d.column_count} x {fmt(d.column_spacing)} "
              f"rows {d.row_count} x {fmt(d.row_spacing)}")
        for attrib in ref.attribs:
            print(f"  ATTRIB {attrib.dxf.tag} = {attrib.dxf.text}")
    return status


# Entities of the kinds in every block, model and paper space included.

def spline_text(spline):
    text = f"SPLINE degree {spline.dxf.degree} control"
    text += "".join(f" {point(Vec3(p))}" for p in spline.control_points)
    if len(spline.weights):
        text += " weights" + "".join(f" {fmt(w)}" for w in spline.weights)
    text += " knots" + "".join(f" {fmt(k)}" for k in spline.knots)
    if len(spline.fit_points):
        text += " fit" + "".join(f" {point(Vec3(p))}" for p in spline.fit_points)
    return text


def file_tags(path):
    if is_binary_dxf_file(path):
        with open(path, "rb") as stream:
            return list(binary_tags_loader(stream.read()))
    with open(path, encoding="cp1252", errors="ignore") as stream:
        return list(ascii_tags_loader(stream))


# A binary chunk as an ASCII file holds it, whichever form it was read from.
def shown_value(value):
    return value.hex().upper() if isinstance(value, bytes) else value


# Read from the file's records rather than from the library's entities,
# which keep one block per application and so would hide a repeated one.
def xdata(path):
    sections = load_dxf_structure(iter(file_tags(path)))
    for section in ("BLOCKS", "ENTITIES"):
        for record in sections.get(section, []):
            blocks = ExtendedTags(record).xdata
            if not blocks:
                continue
            texts = [" ".join(f"{tag.code}={shown_value(tag.value)}" for tag in block) for block in blocks]
            print(record[0].value + ": " + " | ".join(texts))
    return 0


# Names of the blocks the file itself defines.
def file_block_names(path):
    tags = file_tags(path)
    names = set()
    record = None
    for tag in tags:
        if tag.code == 0:
            record = tag.value
        elif record == "BLOCK" and tag.code == 2:
            names.add(tag.value.upper())
    return names


# Entities of the kinds in every block, model and paper space included.
# The library adds arrow blocks of its own to a release 13 or 14 file it
# reads; those are not the file's and are left out.
def counts(path, kinds):
    print(count_text(path, kinds))
    return 0


def count_text(path, kinds):
    layouts_only = kinds[:1] == ["--layouts"]
    kinds = kinds[1:] if layouts_only else kinds
    doc = ezdxf.readfile(path)
    defined = file_block_names(path)
    found = {kind: 0 for kind in kinds}
    for block in doc.blocks:
        layout = block.block_record.is_any_layout
        if not layout and (layouts_only or block.name.upper() not in defined):
            continue
        for entity in block:
            kind = entity.dxftype()
            if kind == "LWPOLYLINE":
                found["VERTEX"] = found.get("VERTEX", 0) + len(entity)
            elif kind == "POLYLINE":
                kind = count_polyline(found, entity)
            # The library keeps attributes with their reference.
            if kind == "INSERT" and "ATTRIB" in found:
                found["ATTRIB"] += len(entity.attribs)
            # The library folds the columns of a multiline text into it;
            # the file holds each as a record of its own.
            if kind == "MTEXT" and entity.has_columns:
                found["MTEXT"] = found.get("MTEXT", 0) + len(entity.columns.linked_columns)
            if kind in found:
                found[kind] += 1
    return " ".join(f"{kind}:{found[kind]}" for kind in kinds)


def counts_each(list_path, kinds):
    with open(list_path) as listed:
        for number, line in enumerate(listed):
            scope, path = line.rstrip("\n").split(" ", 1)
            try:
                text = count_text(path, (["--layouts"] if scope == "layouts" else []) + kinds)
            except Exception:
                text = "refused"
            print(f"{number}: {text}", flush=True)
    return 0


# A heavy polyline whose vertices are all its own reads as a light one; its
# generated fit or spline vertices are not counted.
def count_polyline(found, polyline):
    flags = polyline.dxf.flags
    vertices = [v.dxf.flags for v in polyline.vertices]
    if flags & (8 | 16 | 64):
        found["VERTEX"] = found.get("VERTEX", 0) + len(vertices)
        return "POLYLINE"
    generated = 8 if flags & 4 else (1 if flags & 2 else 0)
    own = [v for v in vertices if not v & generated]
    found["VERTEX"] = found.get("VERTEX", 0) + len(own)
    return "POLYLINE" if len(own) < len(vertices) else "LWPOLYLINE"


def edge_text(edge):
    kind = type(edge).__name__
    if kind == "LineEdge":
        return f"line {point(Vec3(edge.start))} {point(Vec3(edge.end))}"
    if kind == "ArcEdge":
        return (f"arc {point(Vec3(edge.center))} r {fmt(edge.radius)} {fmt(edge.start_angle)} "
                f"{fmt(edge.end_angle)} ccw {int(edge.ccw)}")
    if kind == "EllipseEdge":
        return (f"ellipse {point(Vec3(edge.center))} axis {point(Vec3(edge.major_axis))} "
                f"ratio {fmt(edge.ratio)} {fmt(edge.start_angle)} {fmt(edge.end_angle)} "
                f"ccw {int(edge.ccw)}")
    return kind


def path_text(path):
    if hasattr(path, "vertices"):
        vertices = " ".join(f"{fmt(v[0])},{fmt(v[1])},{fmt(v[2])}" for v in path.vertices)
        return f"polyline closed {int(path.is_closed)}: {vertices}"
    return "edges: " + "; ".join(edge_text(edge) for edge in path.edges)


def hatches(path):
    doc = ezdxf.readfile(path)
    status = audit(path)
    for entity in doc.modelspace():
        if entity.dxftype() != "HATCH":
            continue
        print(f"HATCH {entity.dxf.pattern_name} solid {entity.dxf.solid_fill}")
        for boundary in entity.paths:
            print(path_text(boundary))
        lines = entity.pattern.lines if entity.pattern else []
        for line in lines:
            dashes = " ".join(fmt(d) for d in line.dash_length_items)
            print(f"line {fmt(line.angle)} {point(Vec3(line.base_point))} "
                  f"{point(Vec3(line.offset))} {dashes}".rstrip())
        seeds = " ".join(point(Vec3(s)) for s in entity.seeds)
        print(f"seeds {seeds}".rstrip())
    return status


def dimensions(path):
    doc = ezdxf.readfile(path)
    status = audit(path)
    for dim in doc.modelspace().query("DIMENSION"):
        points = " ".join(point(Vec3(dim.dxf.get(name, (0, 0, 0))))
                          for name in ("defpoint", "defpoint2", "defpoint3", "defpoint4"))
        block = doc.blocks.get(dim.dxf.geometry)
        size = len(block) if block is not None else -1
        arc = f" {point(Vec3(dim.dxf.defpoint5))}" if dim.dimtype == 2 else ""
        print(f"{dim.dimtype} {points} {fmt(dim.dxf.actual_measurement)} {size}{arc}")
    return status


def dimension_arrows(path):
    doc = ezdxf.readfile(path)
    status = audit(path)
    named = []
    for dim in doc.modelspace().query("DIMENSION"):
        for ref in doc.blocks.get(dim.dxf.geometry).query("INSERT"):
            d = ref.dxf
            print(f"INSERT {d.name} at {point(d.insert)} scale {fmt(d.xscale)},{fmt(d.yscale)} "
                  f"rotation {fmt(d.rotation)} color {d.color}")
            if d.name not in named:
                named.append(d.name)
    for name in named:
        kinds = " ".join(entity.dxftype() for entity in doc.blocks.get(name))
        print(f"BLOCK {name}: {kinds}")
    return status


def annotations(path):
    doc = ezdxf.readfile(path)
    status = audit(path)
    for entity in doc.modelspace():
        kind = entity.dxftype()
        if kind == "LEADER":
            d = entity.dxf
            vertices = " ".join(point(Vec3(v)) for v in entity.vertices)
            named = doc.entitydb.get(d.get("annotation_handle", "0"))
            names = f" names {named.dxftype()}" if named is not None else ""
            print(f"LEADER {d.dimstyle} path {d.path_type} hook {d.has_hookline} "
                  f"direction {d.hookline_direction} arrow {d.has_arrowhead} "
                  f"along {point(d.horizontal_direction)} vertices {vertices}{names}")
        elif kind == "TOLERANCE":
            d = entity.dxf
            # The library hands a row break back as a line break from a
            # binary file; the text's own form is "^J".
            text = d.content.replace("\n", "^J")
            print(f"TOLERANCE {d.dimstyle} at {point(d.insert)} "
                  f"direction {point(d.x_axis_vector)} text {text}")
    return status


def linetypes(path):
    doc = ezdxf.readfile(path)
    status = audit(path)
    styles = {style.dxf.handle: style for style in doc.styles}
    for linetype in sorted(doc.linetypes, key=lambda each: each.dxf.name.lower()):
        print(f"LTYPE {linetype.dxf.name} {linetype.dxf.description}")
        element = None
        for tag in linetype.pattern_tags.tags:
            if tag.code == 49:
                if element is not None:
                    print(" ".join(element))
                element = [f"  {fmt(tag.value)}"]
            elif element is None:
                continue
            elif tag.code == 340:
                style = styles.get(tag.value)
                if style is None:
                    element.append("style missing")
                elif style.dxf.name:
                    element.append(f"style {style.dxf.name}")
                else:
                    element.append(f"shapes {style.dxf.font}")
            elif tag.code == 9:
                element.append(f"text {tag.value}")
            elif tag.code in (44, 45, 46, 50):
                element.append(f"{tag.code}={fmt(tag.value)}")
            else:
                element.append(f"{tag.code}={tag.value}")
        if element is not None:
            print(" ".join(element))
    for line in doc.modelspace().query("LINE"):
        print(f"LINE {line.dxf.linetype}")
    return status


def settings(path):
    doc = ezdxf.readfile(path)
    status = audit(path)
    for spline in doc.modelspace().query("SPLINE"):
        print(f"SPLINE flags {spline.dxf.flags}")
    plot_styles = {entry.dxf.handle: name for name, entry in doc.rootdict["ACAD_PLOTSTYLENAME"].items()}
    for layer in doc.layers:
        d = layer.dxf
        style = plot_styles.get(d.get("plotstyle_handle"), "-")
        print(f"LAYER {d.name} lineweight {d.lineweight} plot {d.plot} flags {d.flags} style {style}")
    h = doc.header
    print(f"HEADER extents {point(Vec3(h['$EXTMIN']))} {point(Vec3(h['$EXTMAX']))} "
          f"limits {point(Vec3(h['$LIMMIN']))} {point(Vec3(h['$LIMMAX']))} "
          f"units {h['$INSUNITS']} measurement {h['$MEASUREMENT']}")
    return status


def space_point(vector):
    return f"{fmt(vector.x)},{fmt(vector.y)},{fmt(vector.z)}"


def views(path):
    doc = ezdxf.readfile(path)
    status = audit(path)
    for view in doc.views:
        d = view.dxf
        text = (f"VIEW {d.name} flags {d.flags} size {fmt(d.width)}x{fmt(d.height)} centre {point(Vec3(d.center))} "
                f"direction {space_point(Vec3(d.direction))} target {space_point(Vec3(d.target))} "
                f"lens {fmt(d.focal_length)} clip {fmt(d.front_clipping)},{fmt(d.back_clipping)} "
                f"twist {fmt(d.view_twist)} mode {d.view_mode} render {d.render_mode} ucs {d.ucs}")
        if d.ucs:
            named = doc.entitydb.get(d.get("ucs_handle", "0"))
            text += (f" {space_point(Vec3(d.ucs_origin))} {space_point(Vec3(d.ucs_xaxis))} "
                     f"{space_point(Vec3(d.ucs_yaxis))} ortho {d.ucs_ortho_type} elevation {fmt(d.elevation)} "
                     f"named {named.dxf.name if named is not None else '-'}")
        print(text)
    for block in doc.blocks:
        if not block.name.startswith("*"):
            print(f"BLOCK {block.name} description {block.block.dxf.get('description', '')}")
    for style in doc.styles:
        print(f"STYLE {style.dxf.name} vertical {1 if style.dxf.flags & 4 else 0}")
    return status


# Header variables that a drafting program keeps with the drawing, each set
# to a value a new drawing does not have but its variable allows.
HEADER_VALUES = {
    "$ANGBASE": 30.0, "$ANGDIR": 1, "$ATTMODE": 0, "$AUNITS": 4, "$AUPREC": 7, "$CECOLOR": 0,
    "$CELTSCALE": 0.125, "$CELTYPE": "ByBlock", "$CHAMFERA": 0.0, "$CHAMFERB": 12.75, "$CHAMFERC": 3.5,
    "$CHAMFERD": 6.25, "$CLAYER": "Walls", "$CMLJUST": 2, "$CMLSCALE": -20.0, "$FILLETRAD": 0.0,
    "$INSBASE": (12.5, -7.25, 0), "$INSUNITS": 20, "$LTSCALE": 0.001, "$LUNITS": 5, "$LUPREC": 0,
    "$MEASUREMENT": 0, "$MIRRTEXT": 0, "$ORTHOMODE": 1, "$PDMODE": 98, "$PDSIZE": -5.0, "$PLINEGEN": 1,
    "$PLINEWID": 0.35, "$QTEXTMODE": 1, "$SKETCHINC": 0.0, "$SKPOLY": 1, "$SPLFRAME": 1, "$SPLINESEGS": 32767,
    "$SPLINETYPE": 5, "$TEXTSIZE": 0.0001, "$TEXTSTYLE": "Notes", "$TRACEWID": 0.0, "$UCSORG": (100, -50, 0),
    "$UCSXDIR": (0, -1, 0), "$UCSYDIR": (1, 0, 0), "$USERI1": -32768, "$USERI5": 32767, "$USERR1": -1e10,
    "$USERR5": 1e-10,
}


def write_header_drawing(path):
    doc = ezdxf.new("R2000")
    doc.layers.add("Walls")
    doc.styles.add("Notes", font="txt.shx")
    for name, value in HEADER_VALUES.items():
        doc.header[name] = value
    doc.modelspace().add_line((0, 0), (10, 5), dxfattribs={"layer": "Walls"})
    doc.saveas(path)


def header_value(value):
    if isinstance(value, str):
        return value
    if isinstance(value, float):
        return f"{value:.10g}"
    if isinstance(value, int):
        return str(value)
    return ",".join(f"{c:.10g}" for c in Vec3(value))


def header(path):
    doc = ezdxf.readfile(path)
    status = audit(path)
    for name in HEADER_VALUES:
        print(f"{name} {header_value(doc.header.get(name, '-'))}")
    return status


if __name__ == "__main__":
    if sys.argv[1] == "views":
        sys.exit(views(sys.argv[2]))
    if sys.argv[1] == "header_drawing":
        write_header_drawing(sys.argv[2])
        sys.exit(0)
    if sys.argv[1] == "header":
        sys.exit(header(sys.argv[2]))
    if sys.argv[1] == "curves":
        sys.exit(curves(sys.argv[2]))
    if sys.argv[1] == "code_pages":
        sys.exit(write_code_pages(sys.argv[2]))
    if sys.argv[1] == "named_drawings":
        sys.exit(write_named_drawings(sys.argv[2]))
    if sys.argv[1] == "trail_byte_names":
        sys.exit(write_trail_byte_names(sys.argv[2]))
    if sys.argv[1] == "truetype_texts":
        sys.exit(write_truetype_texts(sys.argv[2]))
    if sys.argv[1] == "image_paths":
        sys.exit(image_paths(sys.argv[2]))
    if sys.argv[1] == "write_image_paths":
        sys.exit(write_image_paths(sys.argv[2], sys.argv[3]))
    if sys.argv[1] == "utf8_drawings":
        sys.exit(write_utf8_drawings(sys.argv[2]))
    if sys.argv[1] == "strings":
        sys.exit(strings(sys.argv[2]))
    if sys.argv[1] == "letters":
        sys.exit(strings(sys.argv[2], letters=True))
    if sys.argv[1] == "texts":
        sys.exit(texts(sys.argv[2]))
    if sys.argv[1] == "text_places":
        sys.exit(text_places(sys.argv[2]))
    if sys.argv[1] == "inserts":
        sys.exit(inserts(sys.argv[2]))
    if sys.argv[1] == "hatches":
        sys.exit(hatches(sys.argv[2]))
    if sys.argv[1] == "dimensions":
        sys.exit(dimensions(sys.argv[2]))
    if sys.argv[1] == "dimension_arrows":
        sys.exit(dimension_arrows(sys.argv[2]))
    if sys.argv[1] == "annotations":
        sys.exit(annotations(sys.argv[2]))
    if sys.argv[1] == "lineweight_drawing":
        write_lineweight_drawing(sys.argv[2])
        sys.exit(0)
    if sys.argv[1] == "lineweights":
        sys.exit(lineweights(sys.argv[2]))
    if sys.argv[1] == "peer_drawings":
        write_peer_drawings(sys.argv[2])
        sys.exit(0)
    if sys.argv[1] == "common_groups_drawing":
        write_common_groups_drawing(sys.argv[2])
        sys.exit(0)
    if sys.argv[1] == "common_groups":
        sys.exit(common_groups(sys.argv[2]))
    if sys.argv[1] == "plot_styles":
        sys.exit(plot_styles(sys.argv[2]))
    if sys.argv[1] == "style_names":
        sys.exit(style_names(sys.argv[2]))
    if sys.argv[1] == "paper_limits":
        sys.exit(paper_limits(sys.argv[2]))
    if sys.argv[1] == "settings":
        sys.exit(settings(sys.argv[2]))
    if sys.argv[1] == "counts":
        sys.exit(counts(sys.argv[2], sys.argv[3:]))
    if sys.argv[1] == "linetypes":
        sys.exit(linetypes(sys.argv[2]))
    if sys.argv[1] == "mline_style_drawing":
        write_mline_styles(sys.argv[2])
        sys.exit(0)
    if sys.argv[1] == "mline_styles":
        sys.exit(mline_styles(sys.argv[2]))
    if sys.argv[1] == "xdata":
        sys.exit(xdata(sys.argv[2]))
    if sys.argv[1] == "counts_each":
        sys.exit(counts_each(sys.argv[2], sys.argv[3:]))
    if sys.argv[1] == "write":
        write(sys.argv[2])
        sys.exit(0)
    if sys.argv[1] == "readings":
        sys.exit(readings(sys.argv[2:]))
    sys.exit(audit(sys.argv[2]))
