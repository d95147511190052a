#!/usr/bin/python3
"""Writes undo_drawing.dxf, the drawing the undo fuzz target starts from,
and undo_steps_drawing.dxf, the small one the test of every sequence of
steps starts from.

Every entity kind on layers with linetypes of their own; a line with
extended data of an application of its own; dimensions of a style of
their own, one with a style override in its extended data, the second
drawing the first one's block as other programs write them, and a
reference of that block; a tolerance with a style override; extension
dictionaries on a line, the hatch, the reference, a dimension, a layer, a
text style and a dimension style, which every undo copy must keep.

The small drawing has a few entities of the kinds that point at records
(a line, a text, a reference with an attribute, a dimension) on the same
layers, styles and block; every table record, block record, dictionary
and entity of it carries extended data of two applications and an
extension dictionary, so that whatever a step keeps of it names
applications and owns objects. Its test reads and writes it thousands of
times, so it keeps none of the named objects that ezdxf writes for later
releases and no step touches: ezdxf adds them back on every save, hence
they are cut from the written text.
Usage: make_undo_drawing.py OUT SMALL_OUT
"""
import io
import sys

import ezdxf

UNNEEDED_NAMED_OBJECTS = ("ACAD_COLOR", "ACAD_MATERIAL", "ACAD_MLEADERSTYLE", "ACAD_PLOTSETTINGS",
                          "ACAD_SCALELIST", "ACAD_TABLESTYLE", "ACAD_VISUALSTYLE", "EZDXF_META")


def main():
    doc = ezdxf.new("R2000", setup=True)
    doc.layers.add("Walls", color=3, linetype="DASHED")
    doc.layers.add("Notes", color=5)
    doc.layers.add("Dims", color=1, linetype="CENTER")
    doc.appids.add("SURVEY")
    doc.styles.add("Notes", font="txt")
    msp = doc.modelspace()
    line = msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "Walls"})
    line.set_xdata("SURVEY", [(1000, "kerb"), (1040, 2.5), (1070, 7)])
    msp.add_circle((1, 1), 2, dxfattribs={"layer": "Walls", "linetype": "HIDDEN"})
    msp.add_arc((0, 0), 3, 10, 200)
    msp.add_text("Hello", dxfattribs={"height": 2.5, "style": "Notes", "layer": "Notes"})
    msp.add_mtext("Two\\Plines", dxfattribs={"style": "Notes", "insert": (5, 20), "char_height": 1})
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (5, 0), (5, 5)], close=True)
    msp.add_polyline2d([(20, 0), (21, 1), (22, 0)])
    msp.add_polyline3d([(30, 0, 0), (31, 1, 1), (32, 0, 2)])
    msp.add_ellipse((40, 0), (4, 1), 0.5)
    msp.add_point((3, 3))
    msp.add_solid([(0, 10), (1, 10), (0, 11), (1, 11)])
    msp.add_trace([(2, 10), (3, 10), (2, 11), (3, 11)])
    msp.add_3dface([(4, 10), (5, 10), (5, 11), (4, 11)])
    msp.add_spline([(0, 30), (1, 32), (3, 31), (4, 34)])
    msp.add_ray((0, -5), (1, 1))
    msp.add_xline((0, -6), (1, 0))
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(50, 0), (55, 0), (55, 5), (50, 5)], is_closed=True)
    hatch.set_pattern_fill("ANSI31", scale=0.5)
    door = doc.blocks.new("Door", base_point=(0, 0))
    door.add_line((0, 0), (1, 0), dxfattribs={"layer": "Walls"})
    door.add_arc((0, 0), 1, 0, 90)
    door.add_attdef("TAG", (0, 0), dxfattribs={"height": 0.5})
    reference = msp.add_blockref("Door", (60, 0), dxfattribs={"rotation": 30})
    reference.add_auto_attribs({"TAG": "D1"})
    doc.dimstyles.new("Plans", dxfattribs={"dimtxt": 1.5, "dimasz": 1})
    first = msp.add_linear_dim(base=(100, 150), p1=(100, 100), p2=(200, 100), dimstyle="Plans",
                               dxfattribs={"layer": "Dims"})
    first.render()
    other = msp.add_linear_dim(base=(100, 250), p1=(100, 200), p2=(200, 200), dimstyle="Plans",
                               override={"dimtxt": 3}, dxfattribs={"layer": "Dims"})
    other.render()
    shared = first.dimension.dxf.geometry
    other.dimension.dxf.geometry = shared
    msp.add_blockref(shared, (0, 300))
    msp.add_radius_dim(center=(80, 80), radius=5, angle=45).render()
    msp.add_leader([(70, 40), (75, 45), (80, 45)], dimstyle="Plans")
    tolerance = msp.new_entity("TOLERANCE", {"dimstyle": "Plans", "insert": (90, 40),
                                             "content": "{\\Fgdt;j}%%v0.5%%v"})
    tolerance.set_xdata("ACAD", [(1000, "DSTYLE"), (1002, "{"), (1070, 140), (1040, 2.0), (1002, "}")])
    for owner in (line, hatch, reference, first.dimension, doc.layers.get("Walls"), doc.styles.get("Notes"),
                  doc.dimstyles.get("Plans")):
        owner.new_extension_dict().add_dictionary_var("NOTE", "kept")
    doc.saveas(sys.argv[1])
    small = small_drawing()
    written = io.StringIO()
    small.write(written)
    with open(sys.argv[2], "wt", encoding=small.output_encoding, errors="dxfreplace") as out:
        out.write(without_named_objects(written.getvalue(), UNNEEDED_NAMED_OBJECTS))


def decorate(doc):
    for name in ("SURVEY", "KOVRA_NOTES"):
        if name not in doc.appids:
            doc.appids.add(name)
    owners = []
    for table in (doc.layers, doc.linetypes, doc.styles, doc.dimstyles, doc.appids, doc.ucs, doc.views,
                  doc.viewports, doc.block_records):
        owners.extend(table)
    for block in doc.blocks:
        for entity in block:
            owners.append(entity)
            owners.extend(getattr(entity, "attribs", []))
    owners.extend(entity for entity in doc.objects if entity.dxftype() == "DICTIONARY")
    for number, owner in enumerate(owners):
        extension = owner.new_extension_dict()
        extension.add_dictionary_var("NOTE", "kept")
        for each in (owner, extension.dictionary):
            each.set_xdata("SURVEY", [(1000, "kerb"), (1070, number)])
            each.set_xdata("KOVRA_NOTES", [(1000, "checked"), (1040, 0.5)])


def records_of(text):
    """The DXF text as records, each the list of its (code, value) pairs
    from its group 0 on."""
    lines = text.split("\n")
    records = []
    for code, value in zip(lines[0::2], lines[1::2]):
        if code.strip() == "0" or not records:
            records.append([])
        records[-1].append((code, value))
    return records


def owner_of(record):
    """The handle of the record's owner: its group 330 outside the groups
    that 102 brackets (those are its reactors)."""
    bracketed = False
    for code, value in record:
        if code.strip() == "102":
            bracketed = value.startswith("{")
        elif code.strip() == "330" and not bracketed:
            return value
    return None


def handle_of(record):
    return next((value for code, value in record if code.strip() in ("5", "105")), None)


def without_named_objects(text, names):
    """The DXF text without the named objects of these names and
    everything they own, in turn, with their extension dictionaries."""
    records = records_of(text)
    root = next(record for record in records if record[0][1] == "DICTIONARY")
    gone = set()
    kept = []
    pairs = iter(root)
    for code, value in pairs:
        if code.strip() == "3" and value in names:
            gone.add(next(pairs)[1])
            continue
        kept.append((code, value))
    root[:] = kept
    while True:
        owned = {handle_of(record) for record in records if owner_of(record) in gone} - gone
        if not owned:
            break
        gone |= owned
    left = [record for record in records if handle_of(record) not in gone]
    return "".join(code + "\n" + value + "\n" for record in left for code, value in record)


def small_drawing():
    doc = ezdxf.new("R2000")
    doc.linetypes.add("DASHED", pattern=[0.75, 0.5, -0.25], description="Dashed __ __ __")
    doc.layers.add("Walls", color=3, linetype="DASHED")
    doc.layers.add("Notes", color=5)
    doc.styles.add("Notes", font="txt")
    doc.dimstyles.new("Plans", dxfattribs={"dimtxt": 1.5, "dimasz": 1})
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 5), dxfattribs={"layer": "Walls"})
    msp.add_text("Hello", dxfattribs={"height": 2.5, "style": "Notes", "layer": "Notes", "insert": (20, 0)})
    door = doc.blocks.new("Door", base_point=(0, 0))
    door.add_line((0, 0), (1, 0), dxfattribs={"layer": "Walls"})
    door.add_attdef("TAG", (0, 0), dxfattribs={"height": 0.5})
    msp.add_blockref("Door", (60, 0), dxfattribs={"rotation": 30}).add_auto_attribs({"TAG": "D1"})
    msp.add_linear_dim(base=(100, 150), p1=(100, 100), p2=(200, 100), dimstyle="Plans",
                       dxfattribs={"layer": "Walls"}).render()
    decorate(doc)
    return doc


if __name__ == "__main__":
    main()
