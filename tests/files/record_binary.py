"""The binary DXF form of records laid out as (code, value) text groups:
the sentinel, then each group as its code in two bytes and its value in
the width its code gives (little-endian throughout)."""

import struct

SENTINEL = b"AutoCAD Binary DXF\r\n\x1a\x00"

# The value each code carries, later ranges over earlier ones, as the
# format assigns them: text to its NUL, a chunk as a length byte and its
# bytes, a double, or an integer of the width given.
_RANGES = [
    ((0, 9), "text"), ((100, 100), "text"), ((102, 102), "text"), ((300, 309), "text"), ((410, 419), "text"),
    ((430, 439), "text"), ((470, 479), "text"), ((999, 1003), "text"), ((1006, 1009), "text"),
    ((310, 319), "chunk"), ((1004, 1004), "chunk"),
    ((5, 5), "text"), ((105, 105), "text"), ((320, 369), "text"), ((390, 399), "text"), ((480, 481), "text"),
    ((1005, 1005), "text"),
    ((10, 59), "<d"), ((110, 159), "<d"), ((210, 239), "<d"), ((460, 469), "<d"), ((1010, 1059), "<d"),
    ((60, 89), "<h"), ((170, 199), "<h"), ((270, 289), "<h"), ((370, 389), "<h"), ((400, 409), "<h"),
    ((1060, 1070), "<h"), ((160, 169), "<q"), ((90, 99), "<i"), ((420, 429), "<i"), ((440, 459), "<i"),
    ((1071, 1071), "<i"), ((290, 299), "<B"),
]
VALUE_FORMS = {}
for (first, last), form in _RANGES:
    for code in range(first, last + 1):
        VALUE_FORMS[code] = form


class NotBinary(ValueError):
    """A group the binary form cannot hold as the text gives it."""


def group_bytes(code, value):
    try:
        number = int(code)
    except ValueError:
        raise NotBinary(f"code {code!r} is no number") from None
    form = VALUE_FORMS.get(number)
    if form is None:
        raise NotBinary(f"group {number} has no binary form")
    head = struct.pack("<h", number)
    if form == "text":
        if "\0" in value:
            raise NotBinary(f"group {number} holds a NUL")
        return head + value.encode("latin-1") + b"\0"
    if form == "chunk":
        data = bytes.fromhex(value.strip())
        if len(data) > 255:
            raise NotBinary(f"group {number} holds {len(data)} bytes, more than a chunk's 255")
        return head + bytes([len(data)]) + data
    try:
        parsed = float(value) if form == "<d" else int(value.strip())
        return head + struct.pack(form, parsed)
    except (ValueError, struct.error) as error:
        raise NotBinary(f"group {number} value {value.strip()!r}: {error}") from None


def binary_text(records):
    """The records' binary form; NotBinary names the first group that has
    none."""
    return SENTINEL + b"".join(group_bytes(code, value) for record in records for code, value in record)
