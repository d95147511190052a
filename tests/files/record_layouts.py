"""The same records laid out as other writers may lay them out.

  record_layouts.py write FOLDER FILE...
      writes into FOLDER, from each ASCII DXF file given and from the made
      drawings (when the independent DXF library is installed), one file
      per layout of LAYOUTS in ASCII and one in binary DXF, and prints one
      line per file written:
        LAYOUT_FILE<tab>CANONICAL_FILE<tab>LAYOUT<tab>COMPARISON
      where LAYOUT ends in ".binary" for the binary form and COMPARISON
      is "records" (the two saves hold the same records) or "names" (the
      same records, each name read as the place where the save first
      spells it: a name field keeps less than a long name). A layout whose
      values the binary form cannot hold gets a line "# ... has no binary
      form: why" instead of its binary file.

A layout moves groups only where a reader must take them wherever they
stand: a record's common and own groups before, between and after its
subclass markers (an object's first subclass's before its first marker,
where no code of theirs is one of the head's); the coordinate groups of
each point in another order (sampled with a fixed seed where every order
would be many), a z after the other points' x and y or after another
group of the record; the tables in another order, the applications' table
split in two; blanks around numbers. Groups of one code keep their order,
so every layout holds the records of its canonical file.
"""

import os
import random
import sys

from record_binary import NotBinary, binary_text
from record_groups import BLANKS, COMMON_CODES, HEAD_CODES, NUMBER_CODES, head_and_rest, split_xdata

# Every coordinate of a point, an x, y or z of the record's own.
COORDINATE_CODES = {str(code) for code in list(range(10, 40)) + list(range(110, 140)) + list(range(210, 240))}
XDATA_COORDINATE_CODES = {str(code) for code in range(1010, 1040)}
# The codes that carry a point's x.
POINT_X_CODES = set(range(10, 19)) | set(range(110, 119)) | set(range(210, 219)) | set(range(1010, 1014))
SEED = 90


def read_records(path):
    """The file's records, each a list of (code, value) from its group 0."""
    with open(path, "rb") as stream:
        lines = stream.read().decode("latin-1").replace("\r\n", "\n").split("\n")
    records = []
    for i in range(0, len(lines) - 1, 2):
        code = lines[i].strip()
        if code == "0" or not records:
            records.append([])
        records[-1].append((code, lines[i + 1]))
    return records


def write_records(path, records):
    with open(path, "wb") as stream:
        stream.write("".join(f"{code:>3}\n{value}\n" for record in records for code, value in record)
                     .encode("latin-1"))


def sections(records):
    """Each record with the name of the section it stands in."""
    section = ""
    for n, record in enumerate(records):
        kind = record[0][1].strip()
        if kind == "SECTION" and len(record) > 1:
            section = record[1][1].strip()
        yield section, kind, record
        if kind == "ENDSEC":
            section = ""


def markers_and_own(record):
    """The head, the subclass markers, the other groups and the extended
    data of a record whose markers all stand before its own groups."""
    head, rest = head_and_rest(record)
    body, xdata = split_xdata(rest)
    markers = [tag for tag in body if tag[0] == "100"]
    own = [tag for tag in body if tag[0] != "100"]
    return head, markers, own, xdata


def is_table_record(section, kind, record):
    return section == "TABLES" and kind not in ("TABLE", "ENDTAB") and \
        ("100", "AcDbSymbolTableRecord") in record


def is_entity(record):
    return ("100", "AcDbEntity") in record


def first_subclass_moved_before(record):
    """An object with its first subclass's own groups before that
    subclass's marker, or None where one of them has a code of the head
    (a draw-order table's sort handles are 5, its block 330): before the
    marker only its place would tell it from the head's."""
    head, rest = head_and_rest(record)
    body, xdata = split_xdata(rest)
    if not body or body[0][0] != "100":
        return None
    end = next((n for n in range(1, len(body)) if body[n][0] == "100"), len(body))
    own = body[1:end]
    if any(code in HEAD_CODES for code, _ in own):
        return None
    return head + own + body[:1] + body[end:] + xdata


def own_groups_before_markers(section, kind, record, number):
    """A table record's own groups before its markers, an object's first
    subclass's before its first marker."""
    if is_table_record(section, kind, record):
        head, markers, own, xdata = markers_and_own(record)
        return head + own + markers + xdata
    if section == "OBJECTS":
        return first_subclass_moved_before(record) or record
    return record


def own_groups_between_markers(section, kind, record, number):
    """A table record's own groups between its two markers. An object's
    first marker holds groups of its own, so the second subclass's groups
    under it would be read as the first's: no object is laid out so."""
    if not is_table_record(section, kind, record) or len(markers_and_own(record)[1]) < 2:
        return record
    head, markers, own, xdata = markers_and_own(record)
    return head + markers[:1] + own + markers[1:] + xdata


def common_groups_around_markers(section, kind, record, number):
    """An entity's common groups before its markers, between them or after
    its own groups, record by record in turn."""
    if not is_entity(record):
        return record
    head, rest = head_and_rest(record)
    body, xdata = split_xdata(rest)
    common = [tag for tag in body if tag[0] in COMMON_CODES]
    kept = [tag for tag in body if tag[0] not in COMMON_CODES]
    place = number % 3
    if place == 0:
        return head + common + kept + xdata
    if place == 2:
        return head + kept + common + xdata
    marker = kept.index(("100", "AcDbEntity")) + 1
    return head + kept[:marker] + common + kept[marker:] + xdata


def insertion_after_last_marker(section, kind, record, number):
    """A text's or an attribute's insertion point after its last subclass
    marker, before any object embedded in it."""
    if kind not in ("TEXT", "ATTRIB", "ATTDEF") or not is_entity(record):
        return record
    head, rest = head_and_rest(record)
    body, xdata = split_xdata(rest)
    embedded = next((n for n, tag in enumerate(body) if tag[0] == "101"), len(body))
    point = [tag for tag in body[:embedded] if tag[0] in ("10", "20", "30")][:3]
    kept = [tag for tag in body[:embedded] if tag not in point]
    return head + kept + point + body[embedded:] + xdata


def coordinate_chunks(record):
    """The record cut into runs of coordinate groups that name each code
    once, and the single groups between them."""
    chunks = []
    current = []
    for tag in record:
        if tag[0] not in COORDINATE_CODES or any(code == tag[0] for code, _ in current):
            if current:
                chunks.append(current)
            current = []
        if tag[0] in COORDINATE_CODES:
            current.append(tag)
        else:
            chunks.append([tag])
    if current:
        chunks.append(current)
    return chunks


def reorder_chunks(record, order):
    return [tag for chunk in coordinate_chunks(record) for tag in (order(chunk) if len(chunk) > 1 else chunk)]


def points_reversed(section, kind, record, number):
    return reorder_chunks(record, lambda chunk: chunk[::-1])


def elevation_after_extrusion(section, kind, record, number):
    """A point's z after the extrusion that follows it: 10, 20, 210, 220,
    230, 30."""
    def order(chunk):
        codes = [tag[0] for tag in chunk]
        if "30" not in codes or "230" not in codes or codes.index("30") > codes.index("210"):
            return chunk
        z = chunk[codes.index("30")]
        rest = [tag for tag in chunk if tag is not z]
        return rest[:rest.index(chunk[codes.index("230")]) + 1] + [z] + rest[rest.index(chunk[codes.index("230")]) + 1:]
    return reorder_chunks(record, order)


def point_code(code):
    code = int(code)
    return code - code % 100 + 10 + code % 10


def points_shuffled(seed):
    """The points of each run in an order of the seed's, each point's
    coordinates in an order of their own: a point's groups stay together,
    the elevation's z after the extrusion being the one split a layout
    gives."""
    def layout(section, kind, record, number):
        rng = random.Random(f"{seed}:{number}")

        def order(chunk):
            points = {}
            for tag in chunk:
                points.setdefault(point_code(tag[0]), []).append(tag)
            return [tag for point in rng.sample(list(points.values()), len(points))
                    for tag in rng.sample(point, len(point))]
        return reorder_chunks(record, order)
    return layout


def z_codes_after_points(section, kind, record, number):
    """Within each run, every point's x and y in turn, then their z's from
    the last point back: 10, 20, 11, 21, 31, 30."""
    def order(chunk):
        flat = [tag for tag in chunk if not is_z(tag[0])]
        return flat + [tag for tag in chunk if is_z(tag[0])][::-1]
    return reorder_chunks(record, order)


def is_z(code):
    number = int(code)
    return number - 20 in POINT_X_CODES and number % 100 // 10 == 3 and number not in (38, 39)


def z_after_the_next_group(section, kind, record, number):
    """Each z after the first group past it that is no coordinate, within
    the record's own groups or one application's data: a point split
    around another of the record's groups (10, 20, 40, 30)."""
    out = []
    waiting = []
    for tag in record:
        if is_z(tag[0]) and tag[0] in COORDINATE_CODES | XDATA_COORDINATE_CODES:
            waiting.append(tag)
            continue
        boundary = tag[0] in ("0", "100", "101", "102", "1001")
        if boundary:
            out += waiting
        out.append(tag)
        if not boundary and tag[0] not in COORDINATE_CODES | XDATA_COORDINATE_CODES:
            out += waiting
        if boundary or tag[0] not in COORDINATE_CODES | XDATA_COORDINATE_CODES:
            waiting = []
    return out + waiting


def blanks_around_numbers(section, kind, record, number):
    out = [record[0]]
    for n, (code, value) in enumerate(record[1:], 1):
        if int(code) in NUMBER_CODES:
            left = BLANKS[(number + n) % len(BLANKS)].replace("\r", " ")
            right = BLANKS[(number + n + 2) % len(BLANKS)]
            value = left + value.strip() + right
            code = "  " + code + BLANKS[(number + n + 1) % len(BLANKS)].replace("\r", " ")
        out.append((code, value))
    return out


def by_record(change):
    def layout(records):
        return [change(section, kind, record, number)
                for number, (section, kind, record) in enumerate(sections(records))]
    return layout


def tables(records):
    """The records before the first table, each table's records, and the
    records after the last."""
    spans = []
    start = None
    for n, (section, kind, record) in enumerate(sections(records)):
        if section == "TABLES" and kind == "TABLE":
            start = n
        elif section == "TABLES" and kind == "ENDTAB" and start is not None:
            spans.append((start, n + 1))
            start = None
    if not spans:
        return records, [], []
    return records[:spans[0][0]], [records[a:b] for a, b in spans], records[spans[-1][1]:]


def table_name(table):
    return dict(table[0][1:]).get("2", "").strip().upper()


def tables_reversed(records):
    before, found, after = tables(records)
    return before + [record for table in reversed(found) for record in table] + after


def applications_split(records):
    """The applications' table cut in two: its first half in a table before
    every other, without a handle of its own, the other half where it
    stood."""
    before, found, after = tables(records)
    out = []
    moved = []
    for table in found:
        if table_name(table) != "APPID" or len(table) < 4:
            out.append(table)
            continue
        entries = table[1:-1]
        half = len(entries) // 2
        head = [tag for tag in counted(table[0], half) if tag[0] != "5"]
        moved = [head] + entries[:half] + [table[-1]]
        out.append([counted(table[0], len(entries) - half)] + entries[half:] + [table[-1]])
    return before + moved + [record for table in out for record in table] + after


def tables_split(records):
    """Every table of records that others name but the applications' (split
    by applications_split) cut in two where it stands: its first half in a
    table without a handle of its own, the other half in one that keeps the
    table's head."""
    before, found, after = tables(records)
    out = []
    for table in found:
        if table_name(table) not in SPLIT_TABLES or len(table) < 4:
            out.append(table)
            continue
        entries = table[1:-1]
        half = len(entries) // 2
        head = [tag for tag in counted(table[0], half) if tag[0] != "5"]
        out.append([head] + entries[:half] + [table[-1]])
        out.append([counted(table[0], len(entries) - half)] + entries[half:] + [table[-1]])
    return before + [record for table in out for record in table] + after


SPLIT_TABLES = {"LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "DIMSTYLE"}


def counted(table_head, count):
    return [(code, str(count) if code == "70" else value) for code, value in table_head]


LAYOUTS = {
    "own_groups_before_markers": by_record(own_groups_before_markers),
    "own_groups_between_markers": by_record(own_groups_between_markers),
    "common_groups_around_markers": by_record(common_groups_around_markers),
    "insertion_after_last_marker": by_record(insertion_after_last_marker),
    "points_reversed": by_record(points_reversed),
    "elevation_after_extrusion": by_record(elevation_after_extrusion),
    "points_shuffled": by_record(points_shuffled(SEED)),
    "z_codes_after_points": by_record(z_codes_after_points),
    "z_after_the_next_group": by_record(z_after_the_next_group),
    "tables_reversed": tables_reversed,
    "applications_split": applications_split,
    "tables_split": tables_split,
    "blanks_around_numbers": by_record(blanks_around_numbers),
}


def write_layout(folder, stem, name, records, canonical, comparison):
    """The layout in ASCII and in binary DXF."""
    path = os.path.join(folder, f"{stem}.{name}.dxf")
    write_records(path, records)
    print(f"{path}\t{canonical}\t{name}\t{comparison}")
    binary = os.path.join(folder, f"{stem}.{name}.binary.dxf")
    try:
        text = binary_text(records)
    except NotBinary as error:
        print(f"# {stem}.{name} has no binary form: {error}")
        return
    with open(binary, "wb") as stream:
        stream.write(text)
    print(f"{binary}\t{canonical}\t{name}.binary\t{comparison}")


def write_layouts(folder, canonical, stem):
    records = read_records(canonical)
    for name, layout in LAYOUTS.items():
        write_layout(folder, stem, name, layout(records), canonical, "records")


def write(folder, files):
    for path in files:
        write_layouts(folder, path, os.path.splitext(os.path.basename(path))[0])
    try:
        import record_layout_drawings
    except ImportError as error:
        print(f"# made drawings left out: {error}")
        return
    for stem, made in record_layout_drawings.MADE_DRAWINGS.items():
        canonical = os.path.join(folder, f"{stem}.dxf")
        made(canonical)
        write_layouts(folder, canonical, stem)
    for stem, (canonical_text, layouts) in record_layout_drawings.named_drawings().items():
        canonical = os.path.join(folder, f"{stem}.dxf")
        with open(canonical, "wb") as stream:
            stream.write(canonical_text.encode("latin-1"))
        for name, text in layouts.items():
            path = os.path.join(folder, f"{stem}.{name}.dxf")
            with open(path, "wb") as stream:
                stream.write(text.encode("latin-1"))
            write_layout(folder, stem, name, read_records(path), canonical, "names")


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "write":
        write(sys.argv[2], sys.argv[3:])
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
