"""The made drawings whose records record_layouts.py lays out: every entity
kind in model space and in a block, every table record kind, every object
kind and every hatch edge type; lines a draw-order table pairs with
handles other than their own; and drawings of names at the edge of a
name field, each written once with short names and once per layout with
the long ones in their place."""

import io

import ezdxf

from ezdxf_drawings import add_common_group_entities, add_draw_order_pairs

# A name field keeps this many bytes; a numbered name keeps room for its
# number within it.
NAME_FIELD = 511
NUMBERED_BASE = NAME_FIELD - 11


def add_hatch_of_every_edge(layout):
    hatch = layout.add_hatch(color=3)
    hatch.set_pattern_fill("ANSI31", scale=0.5)
    edges = hatch.paths.add_edge_path()
    edges.add_line((0, 0), (10, 0))
    edges.add_arc((10, 5), 5, -90, 90)
    edges.add_ellipse((5, 10), (5, 0), 0.4, 0, 180)
    edges.add_spline(control_points=[(0, 10), (-2, 6), (-2, 3), (0, 0)], degree=3)
    hatch.paths.add_polyline_path([(2, 2, 0.5), (4, 2, 0), (4, 4, 0), (2, 4, 0)], is_closed=True)
    hatch.dxf.elevation = (0, 0, 2.5)
    hatch.set_seed_points([(1, 1)])


def every_kind(path):
    doc = ezdxf.new("R2000", setup=True)
    doc.appids.new("FIRST")
    doc.layers.add("Walls", color=2, linetype="DASHED")
    doc.views.new("FRONT", dxfattribs={"height": 20, "width": 30, "center": (5, 5)})
    doc.ucs.new("TILTED", dxfattribs={"origin": (1, 2, 0), "xaxis": (0, 1, 0), "yaxis": (-1, 0, 0)})
    doc.mline_styles.new("TWIN")
    doc.objects.add_xrecord(doc.rootdict.dxf.handle).reset([(1, "kept"), (40, 2.5), (10, (1, 2, 3))])
    doc.objects.add_dictionary_var(doc.rootdict.dxf.handle, "value")
    block = doc.blocks.new("EVERY")
    add_common_group_entities(doc, block, "FLAG")
    add_hatch_of_every_edge(block)
    doc.blocks.new("FLAG").add_attdef("TAG", (0, 1))
    msp = doc.modelspace()
    add_common_group_entities(doc, msp, "FLAG")
    add_hatch_of_every_edge(msp)
    msp.add_blockref("EVERY", (100, 100))
    msp.set_redraw_order([(entity.dxf.handle, format(n + 1, "X")) for n, entity in enumerate(list(msp)[:3])])
    for record in [doc.layers.get("Walls"), doc.styles.get("Standard"), doc.views.get("FRONT")] + list(msp)[:5]:
        record.set_xdata("FIRST", [(1000, "held"), (1070, 7)])
    doc.saveas(path)


def draw_order(path):
    doc = ezdxf.new("R2000")
    add_draw_order_pairs(doc.modelspace())
    doc.saveas(path)


MADE_DRAWINGS = {"every_kind": every_kind, "draw_order": draw_order}


def drawing_text(doc):
    stream = io.StringIO()
    doc.write(stream)
    return stream.getvalue()


def with_names(text, names):
    """The drawing with each stand-in name, a whole group value, spelled as
    the map gives."""
    lines = text.split("\n")
    return "\n".join(names.get(line, line) if n % 2 else line for n, line in enumerate(lines))


def names_drawing():
    """Blocks, layers and applications standing in for the long names; each
    block holds a line on the layer of its number and is inserted, each
    line carries data of the application of its number."""
    doc = ezdxf.new("R2000")
    msp = doc.modelspace()
    for n in range(1, 6):
        doc.appids.new(f"APPNAME{n}")
        doc.layers.add(f"LAYERNAME{n}", color=n)
        block = doc.blocks.new(f"BLOCKNAME{n}")
        block.add_line((0, 0), (n, 1), dxfattribs={"layer": f"LAYERNAME{n}"})
        msp.add_blockref(f"BLOCKNAME{n}", (10 * n, 0), dxfattribs={"layer": f"LAYERNAME{n}"})
        line = msp.add_line((0, n), (5, n), dxfattribs={"layer": f"LAYERNAME{n}"})
        line.set_xdata(f"APPNAME{n}", [(1000, f"held by {n}"), (1070, n)])
    return drawing_text(doc)


def at_the_field_edge(letter):
    """Five names about the field's length: 509 to 511 bytes, which fit,
    and 512 and 513, whose cut is the 511 one."""
    base = letter * 509
    return [base, base + "b", base + "bc", base + "bcd", base + "bcde"]


def cut_and_numbered(letter):
    """A name of the field's length, one 15 bytes longer whose cut it is,
    another alike in the field's bytes, the name its numbered cut would
    take, and a twin in case of a short name."""
    fitting = letter * NAME_FIELD
    return [fitting, fitting + "-longer-by-15-b", fitting + "-another-one-15", fitting[:NUMBERED_BASE] + "0",
            letter.lower() * 3]


def renamed(kinds, names):
    return {f"{kind}{n}": name for kind in kinds for n, name in enumerate(names, 1)}


def named_drawings():
    """Each drawing of stand-in names and its layouts with the long names,
    in the file's order and reversed (a cut met before the name it equals,
    and after)."""
    text = names_drawing()
    layouts = {}
    for family, names in (("field_edge", at_the_field_edge), ("cut_and_numbered", cut_and_numbered)):
        spelled = {"BLOCKNAME": names("B"), "LAYERNAME": names("L"), "APPNAME": names("A")}
        for order, arranged in (("in_order", list), ("reversed", lambda names: names[::-1])):
            mapping = {}
            for kind, kind_names in spelled.items():
                mapping.update(renamed([kind], arranged(kind_names)))
            layouts[f"{family}_{order}"] = with_names(text, mapping)
    layouts["twins_in_case"] = with_names(
        text, {"LAYERNAME1": "Walls", "LAYERNAME2": "WALLS", "BLOCKNAME1": "Door", "BLOCKNAME2": "DOOR",
               "APPNAME1": "MyApp", "APPNAME2": "MYAPP"})
    return {"names": (text, layouts)}
