#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Walks a release 2000 DWG file the way a strict reader does, without the
// program's own reader: the locator table, the header variables, the
// classes, every map section and every record the map lists, and the
// second file header. Returns one line per CRC, sentinel or size that is
// wrong; empty when every check holds.
std::vector<std::string> DwgCrcFaults(std::span<const std::uint8_t> file);
