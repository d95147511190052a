#!/usr/bin/python3
"""Writes damaged copies of R13-R2000 DWG files whose CRCs still hold.

The DWG reader checks the CRC of every object, of the header and class
sections and of the object map before it reads any of them, so a fuzzer's
own byte changes stop at the checks and never reach the object readers.
These copies change bytes inside objects and sections and then write the
CRCs again, or point the object map at other objects (one object under
two handles, a handle on an object of another kind, an offset into the
middle of an object).
Usage: dwg_mutants.py SEEDS OUT COUNT [SEED]
then: dwg_open_fuzz OUT/* (each file is run once), or give OUT as corpus.
"""
import os
import random
import struct
import sys

OBJECT_CRC_SEED = 0xC0C1
LOCATOR_TABLE = 0x15
MAP_SECTION_LIMIT = 2020
RELEASES = (b"AC1012", b"AC1014", b"AC1015")


def crc16(seed, data):
    crc = seed
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc


def locator_crc_mask(count):
    return {3: 0xA598, 4: 0x8101, 5: 0x3CC4}.get(count, 0x8461)


def read_modular_short(data, at):
    value = 0
    for word_index in range(4):
        word = data[at] | (data[at + 1] << 8)
        at += 2
        value |= (word & 0x7FFF) << (15 * word_index)
        if not word & 0x8000:
            return value, at
    raise ValueError("modular short too long")


def read_modular_char(data, at, signed):
    value = 0
    shift = 0
    while True:
        byte = data[at]
        at += 1
        if byte & 0x80:
            value |= (byte & 0x7F) << shift
            shift += 7
            continue
        if signed:
            value |= (byte & 0x3F) << shift
            return (-value if byte & 0x40 else value), at
        return value | (byte << shift), at


def modular_char(value, signed):
    out = bytearray()
    negative = signed and value < 0
    value = abs(value)
    limit = 0x40 if signed else 0x80
    while value >= limit:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    out.append(value | (0x40 if negative else 0))
    return bytes(out)


class Drawing:
    def __init__(self, data):
        self.data = data
        self.count = struct.unpack_from("<I", data, LOCATOR_TABLE)[0]
        self.locators = [struct.unpack_from("<BII", data, LOCATOR_TABLE + 4 + 9 * i) for i in range(self.count)]
        self.entries = []
        at = self.locators[2][1]
        while True:
            size = struct.unpack_from(">H", data, at)[0]
            if size <= 2:
                break
            end = at + size
            cursor = at + 2
            handle = 0
            offset = 0
            while cursor < end:
                step, cursor = read_modular_char(data, cursor, False)
                shift, cursor = read_modular_char(data, cursor, True)
                handle += step
                offset += shift
                self.entries.append((handle, offset))
            at = end + 2


def damage_range(data, low, high, chooser):
    if high <= low:
        return
    for _ in range(chooser.choice([1, 1, 2, 3, 4])):
        at = chooser.randrange(low, high)
        kind = chooser.randrange(6)
        if kind == 0:
            data[at] ^= 1 << chooser.randrange(8)
        elif kind == 1:
            data[at:at + 4] = b"\xff" * len(data[at:min(at + 4, high)])
        elif kind == 2:
            data[at:at + 8] = bytes(len(data[at:min(at + 8, high)]))
        elif kind == 3:
            data[at] = chooser.randrange(256)
        elif kind == 4:
            # The fields after the point slip by a few bits.
            bits = chooser.randrange(1, 8)
            value = int.from_bytes(data[at:high], "big") >> bits
            data[at:high] = value.to_bytes(high - at, "big")
        else:
            source = chooser.randrange(low, high)
            length = min(chooser.randrange(1, 32), high - at, high - source)
            data[at:at + length] = data[source:source + length]


def damage_object(data, offset, chooser):
    size, start = read_modular_short(data, offset)
    end = start + size
    if end + 2 > len(data):
        return
    damage_range(data, start, end, chooser)
    struct.pack_into("<H", data, end, crc16(OBJECT_CRC_SEED, data[offset:end]))


def damage_section(data, drawing, chooser):
    address = drawing.locators[chooser.choice([0, 1])][1]
    size_at = address + 16
    end = size_at + 4 + struct.unpack_from("<I", data, size_at)[0]
    if end + 2 > len(data):
        return
    damage_range(data, size_at + 4, end, chooser)
    struct.pack_into("<H", data, end, crc16(OBJECT_CRC_SEED, data[size_at:end]))


def map_section(body):
    framed = struct.pack(">H", len(body) + 2) + body
    return framed + struct.pack(">H", crc16(OBJECT_CRC_SEED, framed))


def rewrite_map(data, drawing, chooser):
    """A new object map at the end of the file, with some entries moved."""
    entries = list(drawing.entries)
    for _ in range(chooser.choice([1, 1, 2, 4])):
        i = chooser.randrange(len(entries))
        j = chooser.randrange(len(entries))
        kind = chooser.randrange(5)
        if kind == 0:
            entries[i], entries[j] = (entries[i][0], entries[j][1]), (entries[j][0], entries[i][1])
        elif kind == 1:
            entries[i] = (entries[i][0], entries[j][1])
        elif kind == 2:
            entries.insert(i, (entries[i][0], entries[j][1]))
        elif kind == 3:
            del entries[i]
        else:
            entries[i] = (entries[i][0], chooser.randrange(1, len(data)))
    entries.sort(key=lambda entry: entry[0])
    sections = bytearray()
    body = bytearray()
    handle = offset = 0
    for entry_handle, entry_offset in entries:
        if len(body) > MAP_SECTION_LIMIT:
            sections += map_section(body)
            body = bytearray()
            handle = offset = 0
        body += modular_char(entry_handle - handle, False) + modular_char(entry_offset - offset, True)
        handle, offset = entry_handle, entry_offset
    sections += map_section(body) + map_section(b"")
    address = len(data)
    data += sections
    struct.pack_into("<II", data, LOCATOR_TABLE + 4 + 9 * 2 + 1, address, len(sections))
    crc_at = LOCATOR_TABLE + 4 + 9 * drawing.count
    struct.pack_into("<H", data, crc_at, crc16(0, data[:crc_at]) ^ locator_crc_mask(drawing.count))


def damaged_copy(drawing, chooser):
    data = bytearray(drawing.data)
    if chooser.random() < 0.3:
        rewrite_map(data, drawing, chooser)
        if chooser.random() < 0.5:
            return bytes(data)
    for _ in range(chooser.choice([1, 1, 1, 2, 3])):
        if chooser.random() < 0.85:
            damage_object(data, chooser.choice(drawing.entries)[1], chooser)
        else:
            damage_section(data, drawing, chooser)
    return bytes(data)


def main():
    seeds, out, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    chooser = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 1)
    os.makedirs(out, exist_ok=True)
    drawings = []
    for name in sorted(os.listdir(seeds)):
        with open(os.path.join(seeds, name), "rb") as f:
            data = f.read()
        if data[:6] in RELEASES:
            drawings.append((name, Drawing(data)))
    for i in range(count):
        name, drawing = chooser.choice(drawings)
        with open(os.path.join(out, "%d_%s" % (i, name)), "wb") as f:
            f.write(damaged_copy(drawing, chooser))


if __name__ == "__main__":
    main()
