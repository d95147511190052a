"""Drawings of every entity kind laid out as other writers lay them out, and
what the independent DXF library reads of each entity of a file.

  entity_layouts.py write FOLDER    writes the drawing of every kind as the
                                    library writes it (as_written.dxf),
                                    once in each layout of LAYOUTS
                                    (LAYOUT.dxf) and each drawing of
                                    NAMED_DRAWINGS (NAME.dxf) into FOLDER,
                                    and prints one line per drawing: its
                                    file and the file the library reads
                                    the same entities from
  entity_layouts.py read FILE... [--curves A B...]
                                    prints, for each file, a line "== FILE",
                                    then one line per entity of model space
                                    and of each named block (by block name),
                                    per table record (by "TABLE") and per
                                    object that holds extended data (by
                                    "OBJECTS"), then the entity lines of
                                    each block again in the order the
                                    library draws them, each after
                                    "DRAWN" and a tab; or one line "!! reason"
                                    when the library cannot read the file
                                    or passes over a group that an
                                    entity line shows
  entity_layouts.py drawn FILE...   prints, for each file, a line "== FILE",
                                    then the handle of each entity of
                                    model space, one a line, in the order
                                    the library draws them, or one line
                                    "!! reason" when it cannot read the file
                                    and after them, for each pair of
                                    files given after --curves (each among
                                    the files read), a line "== curves B",
                                    then one line per spline of file A
                                    that file B draws elsewhere (the
                                    curves sampled along their whole span
                                    lie apart by more than a billionth of
                                    the drawing's size) or lacks

Each entity line holds the block (a tab after it), the record name, layer,
colour, lineweight, linetype, linetype scale, the entity's points (x and y),
the block an insert names and its extended data. Points are world
points: those an entity gives in its own plane are turned. Names are
shown in capitals, as the format compares them; a name longer than
LONG_NAME bytes, and each of layers, blocks or applications alike but for
case, is shown by its table and its place among that table's long names or
its twins. Text
escapes of Unicode letters are shown as the letters, as one reading mode
decodes them and the other not. The library reads an ASCII file in its
recovering mode, which reads more of what other writers write; that mode
reads no binary file, and where it stops, or where its audit drops a
dimension whose block the file lacks, the plain mode reads.
"""

import io
import itertools
import logging
import math
import re
import sys

import ezdxf
from ezdxf import recover
from ezdxf.audit import AuditError
from ezdxf.entities import Polyline
from ezdxf.lldxf.tagger import ascii_tags_loader, binary_tags_loader
from ezdxf.math import OCS, Vec3

from ezdxf_drawings import COMMON_LINEWEIGHTS, add_draw_order_pairs, add_flag_and_common_group_entities, dxf_records
from record_groups import BLANKS, COMMON_CODES, NUMBER_CODES, POINT_CODES, head_and_rest, split_xdata

LAYOUT_KINDS = {
    "LINE", "POINT", "SOLID", "TRACE", "3DFACE", "RAY", "XLINE", "CIRCLE", "ARC", "ELLIPSE", "SPLINE",
    "LWPOLYLINE", "POLYLINE", "VERTEX", "INSERT", "ATTRIB", "ATTDEF", "TEXT", "MTEXT", "HATCH", "IMAGE",
    "DIMENSION", "LEADER", "TOLERANCE",
}
# A name field keeps this many bytes; the drawing cuts a longer name there
# and numbers the second of two names alike that far.
CUT_NAME = 511
LONG_NAME_LENGTH = 526
# No writer's ordinary name comes near this; the drawing's cut and
# numbered names of the long ones stay above it.
LONG_NAME = 255
# A polyline vertex that a curve or spline fit made.
FIT_VERTEX = ezdxf.const.VTX_EXTRA_VERTEX_CREATED | ezdxf.const.VTX_SPLINE_VERTEX_CREATED
# The second twin application's name while the library writes the drawing.
TWIN_STAND_IN = "QQAPP"


def common_before(record):
    head, rest = head_and_rest(record)
    common = [tag for tag in rest if tag[0] in COMMON_CODES]
    return head + common + [tag for tag in rest if tag[0] not in COMMON_CODES]


def common_after(record):
    own, xdata = split_xdata(record)
    common = [tag for tag in own if tag[0] in COMMON_CODES]
    return [tag for tag in own if tag[0] not in COMMON_CODES] + common + xdata


def common_spread(record):
    """Layer and colour before the markers, linetype and lineweight between
    them, the linetype scale and the rest after the kind's own groups."""
    head, rest = head_and_rest(record)
    own, xdata = split_xdata(rest)
    common = {tag[0]: tag for tag in own if tag[0] in COMMON_CODES}
    kept = [tag for tag in own if tag[0] not in COMMON_CODES]
    before = [common.pop(code) for code in ("8", "62") if code in common]
    between = [common.pop(code) for code in ("6", "370") if code in common]
    marker = kept.index(("100", "AcDbEntity")) + 1 if ("100", "AcDbEntity") in kept else 0
    return head + before + kept[:marker] + between + kept[marker:] + list(common.values()) + xdata


def reorder_points(record, key):
    """Each run of coordinate groups that names every coordinate once comes
    in the order the key gives."""
    out = []
    i = 0
    while i < len(record):
        j = i
        while j < len(record) and record[j][0] in POINT_CODES:
            j += 1
        run = record[i:j]
        codes = [tag[0] for tag in run]
        if len(run) > 1 and len(set(codes)) == len(codes):
            run = sorted(run, key=lambda tag: key(int(tag[0])))
        out += run if run else [record[i]]
        i = max(j, i + 1)
    return out


def points_by_axis(record):
    return reorder_points(record, lambda code: (code // 10, code % 10))


def points_reversed(record):
    return reorder_points(record, lambda code: (-(code // 10), -(code % 10)))


def blank_numbers(record):
    out = []
    for n, (code, value) in enumerate(record):
        if int(code) in NUMBER_CODES and n > 0:
            left = BLANKS[n % len(BLANKS)] if BLANKS[n % len(BLANKS)] != "\r" else " "
            right = BLANKS[(n + 2) % len(BLANKS)]
            value = left + value.strip() + right
            code = "  " + code + BLANKS[(n + 1) % len(BLANKS)].replace("\r", " ")
        out.append((code, value))
    return out


LAYOUTS = {
    "common_before": common_before,
    "common_after": common_after,
    "common_spread": common_spread,
    "points_by_axis": points_by_axis,
    "points_reversed": points_reversed,
    "blank_numbers": blank_numbers,
}


def every_kind_drawing():
    """Every kind the layouts reshape, each entity with values of its own
    and extended data of two applications."""
    doc = ezdxf.new("R2000", setup=True)
    for name in ("Walls", "Doors"):
        doc.layers.add(name)
    for name in ("FIRST", "SECOND"):
        doc.appids.new(name)
    entities = add_flag_and_common_group_entities(doc)
    for number, entity in enumerate(entities):
        entity.dxf.layer = ("Walls", "Doors")[number % 2]
        entity.dxf.color = 1 + number
        entity.dxf.linetype = ("DASHED", "CENTER", "DOT")[number % 3]
        entity.dxf.lineweight = COMMON_LINEWEIGHTS[number % len(COMMON_LINEWEIGHTS)]
        entity.dxf.ltscale = 0.5 + number * 0.25
        entity.set_xdata("FIRST", [(1000, f"entity {number}"), (1040, number * 1.5), (1010, (number, -number, 0))])
        entity.set_xdata("SECOND", [(1070, number)])
    return drawing_text(doc)


def drawing_text(doc, spelled=None):
    """The drawing as the library writes it, each name of the spelled map
    then spelled as it maps: the library's tables take no two names alike
    but for case."""
    stream = io.StringIO()
    doc.write(stream)
    text = stream.getvalue()
    for name, spelling in (spelled or {}).items():
        text = text.replace(name, spelling)
    return text


def twin_applications_drawing():
    """Extended data of two applications whose names differ in case only,
    on entities of several kinds, on a block's entity and on the layer and
    the style the entities name, which the file gives before its
    applications."""
    doc = ezdxf.new("R2000", setup=True)
    apps = {"MyApp": "held by MyApp", TWIN_STAND_IN: "held by MYAPP"}
    for app in apps:
        doc.appids.new(app)
    layer = doc.layers.add("Walls")
    style = doc.styles.new("Notes", dxfattribs={"font": "txt"})
    block = doc.blocks.new("MARK")
    block.add_line((0, 0), (1, 1))
    msp = doc.modelspace()
    msp.add_line((0, 0), (5, 0))
    msp.add_circle((2, 2), 1)
    msp.add_text("note", dxfattribs={"style": "Notes", "insert": (0, 4)})
    msp.add_lwpolyline([(0, 6), (3, 7), (6, 6)])
    msp.add_blockref("MARK", (8, 8))
    for number, record in enumerate([layer, style] + list(block) + list(msp)):
        if record.dxftype() not in ("LAYER", "STYLE"):
            record.dxf.layer = "Walls"
        for app, text in apps.items():
            record.set_xdata(app, [(1000, text), (1070, number)])
    return drawing_text(doc, {TWIN_STAND_IN: "MYAPP"})


def long_names_drawing():
    """Two blocks, two layers and two applications whose names are alike in
    their first CUT_NAME bytes and longer, each block inserted, entities on
    each layer and extended data of each application."""
    doc = ezdxf.new("R2000")

    def twins(letter):
        return [letter * CUT_NAME + ending.ljust(LONG_NAME_LENGTH - CUT_NAME, "-") for ending in ("first", "second")]

    msp = doc.modelspace()
    both = msp.add_point((3, 3))
    for number, (block_name, layer, app) in enumerate(zip(twins("B"), twins("L"), twins("A"))):
        doc.appids.new(app)
        doc.layers.add(layer, color=1 + number)
        block = doc.blocks.new(block_name)
        block.add_circle((0, 0), 1 + number)
        block.add_line((0, 0), (number, 1), dxfattribs={"layer": layer})
        msp.add_blockref(block_name, (10 * number, 0), dxfattribs={"layer": layer})
        line = msp.add_line((0, number), (5, number), dxfattribs={"layer": layer})
        line.set_xdata(app, [(1000, f"held by the {('first', 'second')[number]}"), (1070, number)])
        both.set_xdata(app, [(1071, number)])
    return drawing_text(doc)


def heavy_polylines_drawing():
    """Polylines that stay polylines, a spline-fit 2D one, a 3D one and a
    mesh, each with extended data, and extended data on each one's end of
    sequence."""
    doc = ezdxf.new("R2000")
    doc.appids.new("SHAPES")
    msp = doc.modelspace()
    fitted = msp.add_polyline2d([(0, 0), (2, 3), (4, 1), (6, 4)])
    fitted.dxf.flags |= Polyline.SPLINE_FIT_VERTICES_ADDED
    fitted.dxf.smooth_type = Polyline.CUBIC_BSPLINE
    fitted.append_vertices([(1, 1), (3, 2), (5, 3)], dxfattribs={"flags": ezdxf.const.VTX_SPLINE_VERTEX_CREATED})
    for vertex in list(fitted.vertices)[:4]:
        vertex.dxf.flags = ezdxf.const.VTX_SPLINE_FRAME_CONTROL_POINT
    spatial = msp.add_polyline3d([(0, 10, 0), (2, 12, 1), (5, 11, 2)])
    mesh = msp.add_polymesh((3, 2))
    for m in range(3):
        for n in range(2):
            mesh.set_mesh_vertex((m, n), (20 + m, n, m * n))
    for number, polyline in enumerate((fitted, spatial, mesh)):
        polyline.set_xdata("SHAPES", [(1000, f"polyline {number}"), (1040, number + 0.5)])
        polyline.seqend.set_xdata("SHAPES", [(1000, f"end of polyline {number}")])
    return drawing_text(doc)


# Planes of their own: tilted towards world x and seen from above, tilted
# towards world -y and seen from below, and seen from below upright.
TILTED_PLANES = ((0.6, 0, 0.8), (0, -0.6, -0.8), (0, 0, -1))


def tilted_planes_drawing():
    """Every kind that gives its points in a plane of its own, in each of
    TILTED_PLANES at an elevation: texts, a block's attribute definition,
    references to the block with attributes, an array of references,
    polylines light and heavy with an arc, a hatch and points."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    for number, extrusion in enumerate(TILTED_PLANES):
        plane = {"extrusion": extrusion}
        x = 20 * number
        block = doc.blocks.new(f"PLATE{number}")
        block.add_line((0, 0), (2, 1))
        block.add_attdef("TAG", (1, 2), dxfattribs={"height": 0.5, "rotation": 20, **plane})
        msp.add_text("tilted", dxfattribs={"insert": (x, 3, 2), "rotation": 30, "height": 1, **plane})
        centred = msp.add_text("centred", dxfattribs={"rotation": 120, "height": 1, "halign": 1, **plane})
        centred.dxf.insert = (x + 1, 5, 2)
        centred.dxf.align_point = (x + 2, 6, 2)
        reference = msp.add_blockref(block.name, (x + 4, 7, 3), dxfattribs={
            "rotation": 40, "xscale": 2, "yscale": 1.5, **plane})
        reference.add_attrib("TAG", "value", (x + 5, 9, 3), dxfattribs={"height": 0.5, "rotation": 60, **plane})
        msp.add_blockref(block.name, (x + 6, -4, 1), dxfattribs={
            "rotation": 15, "column_count": 3, "row_count": 2, "column_spacing": 4, "row_spacing": 3, **plane})
        light = msp.add_lwpolyline([(x, 10, 0, 0, 0.5), (x + 3, 11), (x + 5, 10)], format="xyseb",
                                   dxfattribs=plane)
        light.dxf.elevation = 4
        heavy = msp.add_polyline2d([(x, 14), (x + 2, 15), (x + 4, 14)], dxfattribs=plane)
        heavy.dxf.elevation = (0, 0, -2)
        hatch = msp.add_hatch(dxfattribs=plane)
        hatch.dxf.elevation = (0, 0, 3)
        hatch.paths.add_polyline_path([(x, 20), (x + 4, 20), (x + 4, 23), (x, 23)])
        msp.add_point((x + 1, -1, 2), dxfattribs=plane)
        msp.add_mtext("tilted", dxfattribs={"insert": (x, 30, 1), "text_direction": (0, 1, 0), **plane})
    return drawing_text(doc)


# The second twin layer's and block's names while the library writes the
# drawing.
TWIN_LAYER_STAND_IN = "QQLAYER"
TWIN_BLOCK_STAND_IN = "QQBLOCK"


def twin_layers_and_blocks_drawing():
    """Two layers and two blocks whose names differ in case only, each block
    inserted and holding an entity on each layer, entities on each layer in
    model space; and a hatch with a spline edge beside a plain one, which
    the drawing passes over and tells the user so."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    for number, (layer, block_name) in enumerate((("Walls", "Door"), (TWIN_LAYER_STAND_IN, TWIN_BLOCK_STAND_IN))):
        doc.layers.add(layer, color=1 + number)
        block = doc.blocks.new(block_name)
        block.add_line((0, 0), (1 + number, 1), dxfattribs={"layer": layer})
        block.add_circle((0, 0), 1 + number, dxfattribs={"layer": "Walls"})
        msp.add_blockref(block_name, (10 * number, 0), dxfattribs={"layer": layer})
        msp.add_line((0, number), (5, number), dxfattribs={"layer": layer})
    plain = msp.add_hatch(color=2)
    plain.paths.add_polyline_path([(0, 10), (4, 10), (4, 14)], is_closed=True)
    curved = msp.add_hatch(color=3)
    edges = curved.paths.add_edge_path()
    edges.add_line((10, 10), (14, 10))
    edges.add_spline(control_points=[(14, 10), (15, 12), (12, 14), (10, 10)], degree=3)
    return drawing_text(doc, {TWIN_LAYER_STAND_IN: "WALLS", TWIN_BLOCK_STAND_IN: "DOOR"})


def draw_order_drawing():
    """Lines a draw-order table pairs with handles other than their own."""
    doc = ezdxf.new("R2000")
    add_draw_order_pairs(doc.modelspace())
    return drawing_text(doc)


# The normal the library writes for the splines of zero_normal_drawing,
# then written as the zero vector: the library writes no zero normal.
ZERO_NORMAL_STAND_IN = "\n230\n0.25\n"


def zero_normal_drawing():
    """Splines whose normal is the zero vector, one by control points and
    one by fit points, as some writers give them."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    plane = {"extrusion": (0, 0, 0.25)}
    msp.add_open_spline([(0, 0), (2, 3), (5, 1), (7, 4)], dxfattribs=plane)
    msp.add_spline([(10, 0), (12, 3), (15, 1)], dxfattribs=plane)
    return drawing_text(doc, {ZERO_NORMAL_STAND_IN: ZERO_NORMAL_STAND_IN.replace("0.25", "0.0")})


NAMED_DRAWINGS = {
    "twin_applications": twin_applications_drawing,
    "twin_layers_and_blocks": twin_layers_and_blocks_drawing,
    "long_names": long_names_drawing,
    "heavy_polylines": heavy_polylines_drawing,
    "tilted_planes": tilted_planes_drawing,
    "draw_order": draw_order_drawing,
    "zero_normal": zero_normal_drawing,
}


def write(folder):
    written = every_kind_drawing()
    with open(f"{folder}/as_written.dxf", "w", encoding="cp1252", newline="\n") as stream:
        stream.write(written)
    print("as_written.dxf as_written.dxf")
    records = dxf_records(written.split("\n"))
    for name, layout in LAYOUTS.items():
        out = []
        for record in records:
            if record and record[0][1] in LAYOUT_KINDS and ("100", "AcDbEntity") in record:
                record = layout(record)
            out += record
        with open(f"{folder}/{name}.dxf", "w", encoding="cp1252", newline="\n") as stream:
            stream.write("".join(f"{code:>3}\n{value}\n" for code, value in out))
        # The library reorders the coordinates of lines only, and takes
        # common groups after a hatch's or a dimension's own groups as
        # theirs: it reads the drawing as it wrote it instead.
        print(f"{name}.dxf as_written.dxf")
    for name, drawing in NAMED_DRAWINGS.items():
        with open(f"{folder}/{name}.dxf", "w", encoding="cp1252", newline="\n") as stream:
            stream.write(drawing())
        print(f"{name}.dxf {name}.dxf")
    # The library reads a binary file in its plain mode only, which keeps
    # a zero normal as the file gives it.
    ezdxf.readfile(f"{folder}/zero_normal.dxf").saveas(f"{folder}/zero_normal_binary.dxf", fmt="bin")
    print("zero_normal_binary.dxf zero_normal_binary.dxf")


def number(value):
    # Nine digits, and none for what is zero but for rounding (the sine
    # of a right angle's cosine).
    text = f"{value:.9g}" if abs(value) > 1e-12 else "0"
    return "0" if text == "-0" else text


def xy(vector):
    return number(vector[0]) + "," + number(vector[1])


def hatch_points(hatch):
    points = []
    for path in hatch.paths:
        if hasattr(path, "vertices"):
            points += [vertex[:2] for vertex in path.vertices]
            continue
        for edge in path.edges:
            for name in ("start", "center"):
                if hasattr(edge, name):
                    points.append(getattr(edge, name))
    return points


KIND_POINTS = {
    "LINE": ("start", "end"),
    "POINT": ("location",),
    "CIRCLE": ("center",),
    "ARC": ("center",),
    "ELLIPSE": ("center", "major_axis"),
    "SOLID": ("vtx0", "vtx1", "vtx2", "vtx3"),
    "TRACE": ("vtx0", "vtx1", "vtx2", "vtx3"),
    "3DFACE": ("vtx0", "vtx1", "vtx2", "vtx3"),
    "RAY": ("start", "unit_vector"),
    "XLINE": ("start", "unit_vector"),
    "TEXT": ("insert",),
    "ATTRIB": ("insert",),
    "ATTDEF": ("insert",),
    "MTEXT": ("insert",),
    "INSERT": ("insert",),
    "IMAGE": ("insert", "u_pixel", "v_pixel"),
    "TOLERANCE": ("insert",),
    "DIMENSION": ("defpoint", "text_midpoint"),
}


# The points each kind gives in its own plane (the rest are world points).
PLANE_POINTS = {
    "CIRCLE": {"center"},
    "ARC": {"center"},
    "SOLID": {"vtx0", "vtx1", "vtx2", "vtx3"},
    "TRACE": {"vtx0", "vtx1", "vtx2", "vtx3"},
    "TEXT": {"insert"},
    "ATTRIB": {"insert"},
    "ATTDEF": {"insert"},
    "INSERT": {"insert"},
    "DIMENSION": {"text_midpoint"},
}


def plane_of(entity):
    """The entity's plane as the turn to world points, or None for the
    plane of the drawing itself."""
    if not entity.dxf.is_supported("extrusion"):
        return None
    extrusion = Vec3(entity.dxf.get("extrusion", (0, 0, 1)))
    # A zero normal gives no plane to turn into, and the drawing reads it
    # as the drawing's own plane.
    return None if extrusion.is_null or extrusion.isclose((0, 0, 1)) else OCS(extrusion)


def in_world(plane, point, elevation=0.0):
    if plane is None:
        return point
    vector = Vec3(point)
    return plane.to_wcs(Vec3(vector.x, vector.y, elevation if len(point) < 3 else vector.z))


def named_points(entity, kind, plane):
    points = []
    for name in KIND_POINTS[kind]:
        point = entity.dxf.get(name)
        if point is not None:
            points.append(in_world(plane, point) if name in PLANE_POINTS.get(kind, ()) else point)
    return points


def entity_points(entity):
    kind = entity.dxftype()
    plane = plane_of(entity)
    if kind in KIND_POINTS:
        return named_points(entity, kind, plane)
    if kind == "LWPOLYLINE":
        elevation = entity.dxf.get("elevation", 0.0)
        return [in_world(plane, point, elevation) for point in entity.get_points("xy")]
    if kind == "POLYLINE":
        # The vertices a fit made are the writer's own evaluation of the
        # frame; the drawing fits the frame again by its own settings.
        # A flat one's plane lies at the polyline's elevation, whatever
        # its vertices' z.
        kept = [vertex.dxf.location for vertex in entity.vertices if not vertex.dxf.flags & FIT_VERTEX]
        if not entity.is_2d_polyline:
            return kept
        elevation = Vec3(entity.dxf.get("elevation", (0, 0, 0))).z
        return [in_world(plane, (location.x, location.y), elevation) for location in kept]
    if kind == "SPLINE":
        # A spline given by its fit points alone is written with the
        # control points they make as well.
        return list(entity.fit_points) or list(entity.control_points)
    if kind == "LEADER":
        return list(entity.vertices)
    if kind == "HATCH":
        elevation = Vec3(entity.dxf.get("elevation", (0, 0, 0))).z
        return [in_world(plane, point, elevation) for point in hatch_points(entity)]
    return []


UNICODE_ESCAPE = re.compile(r"\\U\+([0-9A-Fa-f]{4})")


def letters(text):
    """The text with its escapes of Unicode letters as the letters, a pair
    of halves as the one letter they make."""
    decoded = UNICODE_ESCAPE.sub(lambda match: chr(int(match.group(1), 16)), text)
    return decoded.encode("utf-16", "surrogatepass").decode("utf-16", "replace")


def capitals(name):
    return letters(name).upper()


def xdata_value(value):
    if isinstance(value, float):
        return number(value)
    if isinstance(value, (tuple, list)) or hasattr(value, "x"):
        return xy(value)
    return letters(str(value))


def entity_xdata(entity, shown):
    if entity.xdata is None:
        return ""
    apps = []
    for app, tags in sorted((capitals(shown(app)), tags) for app, tags in entity.xdata.data.items()):
        values = (capitals(shown(tag.value)) if tag.code == 1001 else xdata_value(tag.value) for tag in tags)
        apps.append(app + "[" + ",".join(f"{tag.code}={value}" for tag, value in zip(tags, values)) + "]")
    return " ".join(apps)




def kind_of(entity):
    """A plain 2D polyline is the same entity written either way, and the
    drawing saves it light; a fitted one stays heavy."""
    kind = entity.dxftype()
    if kind != "POLYLINE" or not entity.is_2d_polyline:
        return kind
    fitted = entity.dxf.flags & (Polyline.CURVE_FIT_VERTICES_ADDED | Polyline.SPLINE_FIT_VERTICES_ADDED)
    return kind if fitted else "LWPOLYLINE"


def attribute(entity, name, default):
    """The attribute, or its default where the kind has no such attribute."""
    return entity.dxf.get(name, default) if entity.dxf.is_supported(name) else default


def entity_line(block, entity, shown):
    points = ";".join(xy(point) for point in entity_points(entity))
    inserted = f" name={capitals(shown(entity.dxf.name))}" if entity.dxftype() == "INSERT" else ""
    return (f"{capitals(shown(block))}\t{kind_of(entity)} layer={capitals(shown(attribute(entity, 'layer', '0')))} "
            f"color={attribute(entity, 'color', 256)} lineweight={attribute(entity, 'lineweight', -1)} "
            f"linetype={capitals(attribute(entity, 'linetype', 'BYLAYER'))} "
            f"ltscale={number(attribute(entity, 'ltscale', 1.0))} points={points}{inserted} "
            f"xdata={entity_xdata(entity, shown)}")


def kept_block(doc, name):
    """Model space and the named blocks that are no references to other
    drawings: anonymous blocks are made again, paper space and references
    to other drawings are not kept."""
    if name.upper() == "*MODEL_SPACE":
        return True
    block = doc.blocks.get(name)
    return not name.startswith("*") and block is not None and not block.block.is_xref and \
        not block.block.is_xref_overlay


def table_lines(doc, shown):
    """Each table record by its table, name and extended data, a layer with
    its colour and linetype too; the head of each table that holds
    extended data, by its data."""
    lines = []
    tables = (("LAYER", doc.layers), ("LTYPE", doc.linetypes), ("STYLE", doc.styles), ("DIMSTYLE", doc.dimstyles),
              ("VIEW", doc.views), ("UCS", doc.ucs), ("APPID", doc.appids), ("BLOCK_RECORD", doc.block_records))
    for kind, table in tables:
        for record in table:
            if kind == "BLOCK_RECORD" and not kept_block(doc, record.dxf.name):
                continue
            line = f"TABLE\t{kind} name={capitals(shown(record.dxf.name))}"
            if kind == "LAYER":
                # A layer that names no linetype draws continuous.
                linetype = record.dxf.get("linetype", "") or "CONTINUOUS"
                line += f" color={abs(record.dxf.get('color', 7))} linetype={capitals(linetype)}"
            lines.append(f"{line} xdata={entity_xdata(record, shown)}")
    # The drawing keeps the first view of the active viewport, and each
    # table's head.
    active = doc.viewports.get("*ACTIVE")
    if active:
        lines.append(f"TABLE\tVPORT name=*ACTIVE xdata={entity_xdata(active[0], shown)}")
    for kind, table in tables + (("VPORT", doc.viewports),):
        if table.head.xdata is not None and table.head.xdata.data:
            lines.append(f"TABLE\tHEAD {kind} xdata={entity_xdata(table.head, shown)}")
    return lines


# The entries of the root dictionary the drawing keeps; it passes over the
# others, with all they hold.
KEPT_ROOT_ENTRIES = {"ACAD_GROUP", "ACAD_LAYOUT", "ACAD_MLINESTYLE", "ACAD_PLOTSETTINGS", "ACAD_IMAGE_DICT",
                     "ACAD_PLOTSTYLENAME", "ACAD_IMAGE_VARS", "ACDBVARIABLEDICTIONARY"}
TABLE_RECORDS = {"LAYER", "LTYPE", "STYLE", "DIMSTYLE", "VIEW", "UCS", "APPID", "VPORT"}


def object_kept(doc, record, walked=0):
    """Whether the drawing keeps the object by where it stands: under a kept
    entry of the root dictionary, or in the extension dictionary of a table
    record, of a kept block or of an entity in one, through dictionaries
    only."""
    owner = doc.entitydb.get(record.dxf.get("owner", "0"))
    root = doc.rootdict
    if owner is None or walked > 64:
        return record is root
    if owner is root:
        return any(value is record and name.upper() in KEPT_ROOT_ENTRIES for name, value in root.items())
    kind = owner.dxftype()
    if kind == "DICTIONARY":
        return object_kept(doc, owner, walked + 1)
    if kind in TABLE_RECORDS:
        return True
    if kind == "BLOCK_RECORD":
        return kept_block(doc, owner.dxf.name)
    if owner.is_virtual or not hasattr(owner, "get_layout"):
        return False
    layout = owner.get_layout()
    return layout is not None and kept_block(doc, layout.name)


def object_lines(doc, shown):
    """Each object the drawing keeps that holds extended data, by its kind
    and that data."""
    return [f"OBJECTS\t{record.dxftype()} xdata={entity_xdata(record, shown)}" for record in doc.objects
            if record.xdata is not None and record.xdata.data and object_kept(doc, record)]


def twin_groups(names):
    """Each name's group of names the drawing tells apart by a name of its
    own: the names alike but for case, with the name the drawing gives the
    later one (the same with a number after)."""
    folded = {name.upper() for name in names}
    groups = {}
    for name in names:
        stem = name.rstrip("0123456789")
        numbered = stem != name and stem.upper() in folded
        groups[name] = stem.upper() if numbered else name.upper()
    return groups


def renamed_names(doc):
    """Each name longer than LONG_NAME bytes, and each of twin layers, blocks
    and applications, as its table and its place among that table's long
    names or its twins:
    a name the drawing cut or numbered reads as the file's name it stands
    for, and two such names stay apart."""
    shown = {}
    for table, kind in (("layer", "LAYER"), ("block", "BLOCK_RECORD"), ("application", "APPID")):
        # The records as the file gives them: the library's tables keep one
        # of twins.
        names = [record.dxf.name for record in doc.entitydb.values() if record.dxftype() == kind]
        long = [name for name in names if len(name.encode("utf-8")) > LONG_NAME]
        for place, name in enumerate(long, 1):
            shown[name] = f"<long {table} {place}>"
        # Arrowhead blocks such as _Open and _OPEN30 are names of their own,
        # and blocks of spaces and anonymous ones are made again.
        groups = twin_groups([name for name in names if name not in long and
                              not (kind == "BLOCK_RECORD" and name.startswith(("_", "*")))])
        for group in set(groups.values()):
            twins = [name for name in groups if groups[name] == group]
            if len(twins) > 1:
                shown.update((name, f"<{table} {group} {place}>") for place, name in enumerate(twins, 1))
    return lambda name: shown.get(name, name)


def shown_blocks(doc):
    yield doc.modelspace().block_record.dxf.name, doc.modelspace()
    records = [record for record in doc.entitydb.values() if record.dxftype() == "BLOCK_RECORD"]
    for block in sorted(doc.blocks, key=lambda block: block.name):
        if block.name.startswith("*") or not kept_block(doc, block.name):
            continue
        twins = [record for record in records if record.dxf.name.upper() == block.name.upper()]
        if len(twins) < 2:
            yield block.name, block
            continue
        # The library keeps one block of twins alike but for case, holding
        # the entities of both as its own: each twin's are those the file
        # gives it.
        owners = getattr(doc, "file_owners", {})
        for twin in twins:
            yield twin.dxf.name, [entity for entity in block
                                  if owners.get(entity.dxf.handle, entity.dxf.get("owner")) == twin.dxf.handle]


# The groups an entity line shows: the common groups, the points and the
# plane, and the block an insert names.
SHOWN_CODES = {int(code) for code in COMMON_CODES | POINT_CODES} | set(range(210, 240)) | {2}
# What the library says of a group it passes over: the recovering mode
# drops a coordinate that stands apart from the rest of its point, and
# either mode leaves groups it finds in another subclass than its own
# (an attribute's insertion point after the attribute's marker).
PASSED_OVER = re.compile(r"^(?:remove misplaced [xyz]-axis tag: \(|ignored DXF\w*\()(\d+),")


class PassedOverGroups(logging.Handler):
    """The library's words on each group it passed over that an entity line
    shows: the line would then show the library's loss as a difference."""

    def __init__(self):
        super().__init__(logging.INFO)
        self.messages = []

    def emit(self, record):
        message = record.getMessage()
        found = PASSED_OVER.match(message)
        if found and int(found.group(1)) in SHOWN_CODES:
            self.messages.append(message)


def read_document(path):
    """The library's reading of the file; one in which the library passed
    over a group an entity line shows is refused, as the library's failure
    to read it."""
    passed_over = PassedOverGroups()
    logger = logging.getLogger("ezdxf")
    logger.addHandler(passed_over)
    logger.setLevel(logging.INFO)
    ezdxf.options.log_unprocessed_tags = True
    try:
        doc = read_library_document(path)
    finally:
        logger.removeHandler(passed_over)
    if passed_over.messages:
        raise ezdxf.DXFStructureError(f"the library passes over what the file gives: {passed_over.messages[0]}")
    records = raw_records(path)
    lost = first_common_group_lost(records, doc)
    if lost:
        raise ezdxf.DXFStructureError(f"the library passes over what the file gives: {lost}")
    doc.file_owners = file_owners(records)
    return doc


# The common groups an entity line shows, by the library's name for each,
# and how a value of each compares.
COMMON_ATTRIBUTES = {8: ("layer", lambda value: str(value).upper()),
                     6: ("linetype", lambda value: str(value).upper()),
                     62: ("color", lambda value: int(float(value))),
                     370: ("lineweight", lambda value: int(float(value))),
                     48: ("ltscale", float)}


def raw_records(path):
    """The file's records as groups, each from its group 0, values as
    written; none where the library's tagger cannot split the file, and
    then the library's reading stands unchecked."""
    with open(path, "rb") as stream:
        data = stream.read()
    records = []
    try:
        if data.startswith(b"AutoCAD Binary DXF"):
            tags = binary_tags_loader(data)
        else:
            tags = ascii_tags_loader(io.StringIO(data.decode("latin-1"), newline=None))
        for tag in tags:
            if tag.code == 0 or not records:
                records.append([])
            records[-1].append(tag)
    except Exception:  # the tagger's failure is the library's, told where it reads the file
        return []
    return records


def record_handle(record):
    handles = [tag.value for tag in record if tag.code == 5]
    return handles[0] if len(handles) == 1 else None


def first_common_group_lost(records, doc):
    """A common group of an entity that the file gives once, outside the
    extended data, and the library reads otherwise, said as the library
    took it; None when the library took every one as given. The library
    reads a dimension's common groups only where its own subclass ends and
    passes over, without a word, those a writer gives after the kind's
    subclass."""
    for record in records:
        if record[0].value not in LAYOUT_KINDS:
            continue
        own = list(itertools.takewhile(lambda tag: tag.code != 1001, record))
        entity = doc.entitydb.get(record_handle(own))
        if entity is None:
            continue
        for code, (name, value_of) in COMMON_ATTRIBUTES.items():
            given = [str(tag.value) for tag in own if tag.code == code]
            if len(given) != 1 or not entity.dxf.is_supported(name) or not given[0].isascii():
                continue
            read = entity.dxf.get(name)
            try:
                expected = value_of(given[0])
            except ValueError:  # a value that is no number is the reader's to repair
                continue
            if read is None or value_of(read) != expected:
                return f"group {code} of {record[0].value} #{entity.dxf.handle} is {given[0]}, read as {read}"
    return None


def file_owners(records):
    """Each record's owner by the record's handle, as the file gives them:
    the library gives the entities of twin blocks to one of them."""
    owners = {}
    for record in records:
        handle = record_handle(record)
        bracket = False
        for tag in record:
            if tag.code == 102:
                bracket = str(tag.value).startswith("{")
            elif tag.code == 330 and not bracket and handle is not None:
                owners[handle] = tag.value
                break
    return owners


def read_library_document(path):
    """The recovering mode reads ASCII files only; where it stops, the plain
    mode may go on."""
    with open(path, "rb") as stream:
        binary = stream.read(22).startswith(b"AutoCAD Binary DXF")
    if binary:
        return ezdxf.readfile(path)
    try:
        doc, auditor = recover.readfile(path)
    except Exception:  # the plain mode's failure is the one reported
        return ezdxf.readfile(path)
    # The recovering mode's audit drops a dimension whose block the file
    # lacks, which the drawing makes anew; the plain mode keeps it.
    if any(fix.code == AuditError.UNDEFINED_BLOCK and "DIMENSION" in fix.message for fix in auditor.fixes):
        try:
            return ezdxf.readfile(path)
        except Exception:  # the recovering mode's reading stands
            pass
    return doc


def read(path, kept):
    """The lines of the file; its reading is kept in kept, where the curves
    look at it again, when the path is one of kept's keys."""
    try:
        doc = read_document(path)
    except Exception as error:  # every failure of the library is reported, not raised
        return [f"!! {type(error).__name__}: {error}".replace("\n", " ")]
    if path in kept:
        kept[path] = doc
    lines = []
    drawn = []
    shown = renamed_names(doc)
    for name, block in shown_blocks(doc):
        for entity in block:
            lines.append(entity_line(name, entity, shown))
            if entity.dxftype() == "INSERT":
                lines += [entity_line(name, attrib, shown) for attrib in entity.attribs]
        drawn += [f"DRAWN\t{entity_line(name, entity, shown)}" for entity in in_draw_order(block)]
    return lines + table_lines(doc, shown) + object_lines(doc, shown) + drawn


def in_draw_order(block):
    """A block's entities in the order the library draws them: by the sort
    handle its draw-order table pairs each with, or its own; twin blocks'
    entities, taken apart from the library's one block, as the file gives
    them."""
    return block.entities_in_redraw_order() if hasattr(block, "entities_in_redraw_order") else block


def drawn(path):
    print(f"== {path}")
    try:
        doc = ezdxf.readfile(path)
    except Exception as error:  # every failure of the library is reported, not raised
        print(f"!! {type(error).__name__}: {error}".replace("\n", " "))
        return
    for entity in doc.modelspace().entities_in_redraw_order():
        print(entity.dxf.handle)


# Points taken along each spline's span, and how far apart two drawings
# of one spline may lie, in parts of the drawing's size.
CURVE_SAMPLES = 64
CURVE_TOLERANCE = 1e-9


def spline_curves(doc):
    """Each spline of model space and of the named blocks, by handle, as
    points taken along its span: over the knots' range less the degree's
    at each end, where the curve runs whether its knots are clamped or
    not. The library takes every knot range as 0 to 1."""
    curves = {}
    for _, block in shown_blocks(doc):
        for entity in block:
            if entity.dxftype() != "SPLINE":
                continue
            tool = entity.construction_tool()
            knots = tool.knots()
            start, end = knots[tool.degree], knots[tool.count]
            steps = [start + (end - start) * i / CURVE_SAMPLES for i in range(CURVE_SAMPLES + 1)]
            curves[entity.dxf.handle] = [Vec3(point) for point in tool.points(steps)]
    return curves


def drawing_size(doc, curves):
    """The diagonal of the box round every point the entity lines show
    and every curve's samples."""
    points = [Vec3(point) for curve in curves.values() for point in curve]
    for _, block in shown_blocks(doc):
        points += [Vec3(point) for entity in block for point in entity_points(entity)]
    if not points:
        return 0.0
    low = Vec3(min(p.x for p in points), min(p.y for p in points))
    high = Vec3(max(p.x for p in points), max(p.y for p in points))
    return low.distance(high)


def kept_or_read(kept, path):
    doc = kept.get(path)
    return doc if doc is not None else read_document(path)


def curves_apart(first, other, kept):
    print(f"== curves {other}")
    doc = kept_or_read(kept, first)
    drawn = spline_curves(doc)
    allowed = CURVE_TOLERANCE * drawing_size(doc, drawn)
    theirs = spline_curves(kept_or_read(kept, other))
    for handle, points in drawn.items():
        if handle not in theirs:
            print(f"SPLINE {handle} missing")
            continue
        apart = max(p.distance(q) for p, q in zip(points, theirs[handle]))
        if apart > allowed:
            print(f"SPLINE {handle} drawn {apart:.3g} apart, {allowed:.3g} allowed")


def main():
    sys.stdout.reconfigure(errors="backslashreplace")
    if len(sys.argv) >= 2 and sys.argv[1] == "drawn":
        for path in sys.argv[2:]:
            drawn(path)
        return 0
    if len(sys.argv) >= 3 and sys.argv[1] == "write":
        write(sys.argv[2])
        return 0
    if len(sys.argv) >= 2 and sys.argv[1] == "read":
        paths = sys.argv[2:]
        pairs = []
        if "--curves" in paths:
            paths, pairs = paths[:paths.index("--curves")], paths[paths.index("--curves") + 1:]
        if len(pairs) % 2 != 0:
            print(__doc__)
            return 2
        # The files whose curves are compared are read once, for both, and
        # compared as soon as both are read: a drawing's reading takes
        # many times the file's size.
        kept = dict.fromkeys(pairs)
        waiting = list(zip(pairs[::2], pairs[1::2]))
        read_paths = set()
        for path in paths:
            print(f"== {path}")
            for line in read(path, kept):
                print(line)
            read_paths.add(path)
            for first, other in [pair for pair in waiting if read_paths.issuperset(pair)]:
                curves_apart(first, other, kept)
                waiting.remove((first, other))
                for done in (first, other):
                    if not any(done in pair for pair in waiting):
                        kept[done] = None
        for first, other in waiting:
            curves_apart(first, other, kept)
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
