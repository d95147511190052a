#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/hex_bytes.h"
#include "filers/dxf_group_codes.h"
#include "filers/little_endian.h"

// DXF groups as a test writes them down: code and value.
using GroupList = std::vector<std::pair<int, std::string>>;

// ASCII DXF groups as the writer puts them: " code\r\nvalue\r\n".
inline std::string Groups(const GroupList& groups) {
  std::string text;
  for (const auto& [code, value] : groups) text += " " + std::to_string(code) + "\r\n" + value + "\r\n";
  return text;
}

// As other programs write them: the code unpadded, each line ended by CR LF.
inline std::string CrLfGroups(const GroupList& groups) {
  std::string text;
  for (const auto& [code, value] : groups) text += std::to_string(code) + "\r\n" + value + "\r\n";
  return text;
}

// The same with each line ended by a line feed alone.
inline std::string LfGroups(const GroupList& groups) {
  std::string text;
  for (const auto& [code, value] : groups) text += std::to_string(code) + "\n" + value + "\n";
  return text;
}

// The groups in binary form, after the sentinel: each code in two bytes,
// then its value in the width its code gives (a byte run behind its
// length).
inline std::string BinaryGroups(const GroupList& groups) {
  std::string data;
  for (const auto& [code, value] : groups) {
    char bytes[8];
    StoreLittleEndian(bytes, static_cast<std::uint16_t>(code), 2);
    data.append(bytes, 2);
    const DxfGroupClass group_class = ClassifyGroupCode(code);
    switch (group_class) {
      case DxfGroupClass::kString:
      case DxfGroupClass::kHandle:
        data += value;
        data += '\0';
        break;
      case DxfGroupClass::kInt16:
      case DxfGroupClass::kInt32:
      case DxfGroupClass::kInt64:
      case DxfGroupClass::kByte: {
        const std::size_t width = BinaryIntegerWidth(group_class);
        StoreLittleEndian(bytes, static_cast<std::uint64_t>(std::stoll(value)), width);
        data.append(bytes, width);
        break;
      }
      case DxfGroupClass::kChunk: {
        const std::string chunk = BytesOfHex(value, 255);
        data += static_cast<char>(chunk.size());
        data += chunk;
        break;
      }
      default:
        StoreLittleEndianDouble(bytes, std::stod(value));
        data.append(bytes, 8);
        break;
    }
  }
  return data;
}

// The shortest text that reads back as the very real.
inline std::string ExactReal(double value) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// One group as LfGroups writes it, a real to its last digit.
inline std::string LfGroup(int code, const std::string& value) { return std::to_string(code) + "\n" + value + "\n"; }
inline std::string LfGroup(int code, double value) { return LfGroup(code, ExactReal(value)); }

// A section of the named kind around the records, as LfGroups writes them.
inline std::string LfSection(const std::string& name, const std::string& records) {
  return LfGroups({{0, "SECTION"}, {2, name}}) + records + LfGroups({{0, "ENDSEC"}});
}

inline const std::string kLfEof = LfGroups({{0, "EOF"}});

// An application table record of the name, as LfGroups writes it.
inline std::string AppRecord(const std::string& handle, const std::string& name) {
  return LfGroups({{0, "APPID"},
                   {5, handle},
                   {100, "AcDbSymbolTableRecord"},
                   {100, "AcDbRegAppTableRecord"},
                   {2, name},
                   {70, "0"}});
}
