"""The parts of a DXF record, a list of (code, value) groups from its group
0 on, that the layout scripts move about."""

# The groups every entity may carry among its own: layer, linetype,
# linetype scale, visibility, colour, space, lineweight, plot style,
# shadow mode, true colour, colour name, transparency.
COMMON_CODES = {"6", "8", "48", "60", "62", "67", "370", "390", "284", "420", "430", "440"}
# The groups written before the first subclass marker that stay there in
# every layout: the handle (105 a dimension style's), reactor and
# extension-dictionary brackets and the owner.
HEAD_CODES = {"5", "105", "102", "330", "360"}
POINT_CODES = {str(code) for code in range(10, 39)}
NUMBER_CODES = set(range(10, 60)) | set(range(60, 100)) | set(range(140, 148)) | set(range(170, 180)) | \
    set(range(210, 240)) | set(range(270, 290)) | set(range(370, 390)) | set(range(400, 410)) | \
    set(range(420, 430)) | set(range(440, 460)) | set(range(1010, 1072))
BLANKS = [" ", "\t", "  ", " \t", "\r"]


def head_and_rest(record):
    """The record's group 0 and head groups, then the rest."""
    first = 1
    while first < len(record) and record[first][0] in HEAD_CODES:
        first += 1
        # A bracket's groups stay with it.
        if record[first - 1][0] == "102" and record[first - 1][1].startswith("{"):
            while first < len(record) and record[first - 1][1] != "}":
                first += 1
    return record[:first], record[first:]


def split_xdata(groups):
    for i, (code, _) in enumerate(groups):
        if code == "1001":
            return groups[:i], groups[i:]
    return groups, []
