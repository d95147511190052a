#include "filers/filer.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/code_pages.h"
#include "core/hex_bytes.h"
#include "core/resbuf.h"
#include "filers/dxf_angles.h"
#include "filers/dxf_group_codes.h"
#include "filers/dxf_values.h"
#include "filers/little_endian.h"

namespace {

// A code line: blanks around it allowed, the rest a decimal integer that
// fits the node's 16-bit type field.
bool ParseCodeLine(std::string_view line, int& code) {
  // Nearly every code line is up to four digits after blanks; those are
  // read here without the general parse.
  std::size_t first = 0;
  while (first < line.size() && line[first] == ' ') {
    ++first;
  }
  if (first < line.size() && line.size() - first <= 4) {
    int digits = 0;
    std::size_t at = first;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at) {
      digits = digits * 10 + (line[at] - '0');
    }
    if (at == line.size()) {
      code = digits;
      return true;
    }
  }
  std::int32_t value = 0;
  const std::string_view text = TrimDxfBlanks(line);
  if (!ParseDxfInteger(text, value) || value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    return false;
  }
  code = value;
  return true;
}

// The bytes are copied from the file's memory in place, as a text is
// found there: a group takes two or three of these, and going through Read
// for each cost as much as the rest of the group's reading.
bool TakeBytes(FcFile& file, char* out, std::size_t count) {
  const std::int64_t position = file.GetPosition();
  const std::int64_t length = file.GetLength();
  if (position >= length) return false;
  // Short of the bytes, the file is left at its end, as Read leaves it.
  if (length - position < static_cast<std::int64_t>(count)) {
    file.SetPosition(length);
    return false;
  }
  std::memcpy(out, file.Data() + position, count);
  file.SetPosition(position + static_cast<std::int64_t>(count));
  return true;
}

bool TakeCode(FcFile& file, int& code) {
  char bytes[2];
  if (!TakeBytes(file, bytes, 2)) {
    return false;
  }
  code = static_cast<std::int16_t>(LoadLittleEndian(bytes, 2));
  return true;
}

// Integers of 2 bytes are signed; bytes are not.
bool TakeInteger(FcFile& file, std::size_t width, std::int32_t& value) {
  char bytes[4];
  if (!TakeBytes(file, bytes, width)) {
    return false;
  }
  const std::uint64_t raw = LoadLittleEndian(bytes, width);
  value = width == 2 ? static_cast<std::int16_t>(raw) : static_cast<std::int32_t>(raw);
  return true;
}

bool TakeInteger64(FcFile& file, std::uint64_t& bits) {
  char bytes[8];
  if (!TakeBytes(file, bytes, 8)) {
    return false;
  }
  bits = LoadLittleEndian(bytes, 8);
  return true;
}

bool ParseInteger64(std::string_view text, std::uint64_t& bits) {
  std::int64_t value = 0;
  if (!ParseDxfInteger64(text, value)) {
    return false;
  }
  bits = static_cast<std::uint64_t>(value);
  return true;
}

// An extended-data integer of group 1070 holds 16 bits, as its packed form
// in DWG does; a wider value would come back as another number there.
bool FitsGroup(int code, std::int32_t value) {
  return code != 1070 ||
         (value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::int16_t>::max());
}

// Infinite and not-a-number reals are numbers, but no record can keep
// them: the record refuses them. Only text that is no number at all is
// repaired.
bool IsNonFiniteNumber(std::string_view text) {
  text = TrimDxfBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size()) return false;
  return error == std::errc::result_out_of_range || !std::isfinite(value);
}

bool ToRadians(double& degrees) {
  degrees = DxfRadiansOf(degrees);
  return true;
}

bool TakeReal(FcFile& file, double& value) {
  char bytes[8];
  if (!TakeBytes(file, bytes, 8)) {
    return false;
  }
  const double read = LoadLittleEndianDouble(bytes);
  if (!std::isfinite(read)) {
    return false;
  }
  value = read;
  return true;
}

enum class BinaryPoint { kDone, kBroken, kOutOfOrder };

// x, then code+10 with y, then code+20 with z when it follows; an x that
// its y does not follow is out of order, the file standing after the x.
BinaryPoint TakePoint(FcFile& file, int code, FcResBuf& node, bool& withZ) {
  double x = 0.0;
  double y = 0.0;
  int next_code = 0;
  if (!TakeReal(file, x)) return BinaryPoint::kBroken;
  const std::int64_t after_x = file.GetPosition();
  if (!TakeCode(file, next_code)) return BinaryPoint::kBroken;
  if (next_code != code + 10) {
    file.SetPosition(after_x);
    return BinaryPoint::kOutOfOrder;
  }
  if (!TakeReal(file, y)) return BinaryPoint::kBroken;
  const std::int64_t after_y = file.GetPosition();
  if (!TakeCode(file, next_code)) {
    return BinaryPoint::kBroken;
  }
  withZ = next_code == code + 20;
  if (withZ) {
    if (!TakeReal(file, node.z)) {
      return BinaryPoint::kBroken;
    }
  } else {
    file.SetPosition(after_y);
  }
  node.x = x;
  node.y = y;
  return BinaryPoint::kDone;
}

// The text up to a NUL, which the view does not include but which follows
// it in the buffer.
bool TakeTerminatedText(FcFile& file, std::string_view& text) {
  const std::int64_t position = file.GetPosition();
  if (position >= file.GetLength()) {
    return false;
  }
  const char* start = file.Data() + position;
  const auto available = static_cast<std::size_t>(file.GetLength() - position);
  const void* terminator = std::memchr(start, 0, available);
  if (terminator == nullptr) {
    file.SetPosition(file.GetLength());
    return false;
  }
  text = std::string_view(start, static_cast<std::size_t>(static_cast<const char*>(terminator) - start));
  file.SetPosition(position + static_cast<std::int64_t>(text.size()) + 1);
  return true;
}

// The bytes a binary group's value takes after its code; -1 for a text,
// which ends at its NUL, or for a chunk, which gives its length first.
int BinaryValueWidth(DxfGroupClass group_class) {
  switch (group_class) {
    case DxfGroupClass::kPoint:
    case DxfGroupClass::kReal:
    case DxfGroupClass::kBinaryReal:
    case DxfGroupClass::kAngle:
      return 8;
    case DxfGroupClass::kInt16:
    case DxfGroupClass::kInt32:
    case DxfGroupClass::kInt64:
    case DxfGroupClass::kByte:
      return static_cast<int>(BinaryIntegerWidth(group_class));
    default:
      return -1;
  }
}

// Where the value of a binary group of the class that starts at at ends,
// its bytes looked at in place; 0 where the data ends within it or the
// class has no values.
std::size_t BinaryValueEnd(const char* data, std::size_t length, std::size_t at, DxfGroupClass group_class) {
  if (group_class == DxfGroupClass::kNone || at > length) return 0;
  const int width = BinaryValueWidth(group_class);
  if (width > 0) return length - at >= static_cast<std::size_t>(width) ? at + static_cast<std::size_t>(width) : 0;
  if (group_class == DxfGroupClass::kChunk) {
    if (at == length) return 0;
    const auto count = static_cast<std::size_t>(static_cast<unsigned char>(data[at++]));
    return length - at >= count ? at + count : 0;
  }
  const void* terminator = std::memchr(data + at, 0, length - at);
  return terminator != nullptr ? static_cast<std::size_t>(static_cast<const char*>(terminator) - data) + 1 : 0;
}

// Where the binary group at at ends, its code and class given, for a look
// ahead that reads nothing into a record; 0 as for its value.
std::size_t BinaryGroupEnd(const char* data, std::size_t length, std::size_t at, int& code,
                           DxfGroupClass& group_class) {
  if (at > length || length - at < 2) return 0;
  code = static_cast<std::int16_t>(LoadLittleEndian(data + at, 2));
  group_class = ClassifyGroupCode(code);
  return BinaryValueEnd(data, length, at + 2, group_class);
}

// Past the value of a group whose code was read; where the data ends
// within it, the file is left at its end.
bool SkipBinaryValue(FcFile& file, int code) {
  const DxfGroupClass group_class = ClassifyGroupCode(code);
  const std::int64_t length = file.GetLength();
  const std::int64_t position = file.GetPosition();
  if (group_class == DxfGroupClass::kNone || position >= length) return false;
  const std::size_t end = BinaryValueEnd(file.Data(), static_cast<std::size_t>(length),
                                         static_cast<std::size_t>(position), group_class);
  file.SetPosition(end != 0 ? static_cast<std::int64_t>(end) : length);
  return end != 0;
}


// The first CR or LF from at, or end. Sixteen bytes are compared with both
// at once where the processor can: most lines of a DXF file end within
// the first sixteen bytes, so a line costs one or two compares.
const char* FindLineBreak(const char* at, const char* end) {
#if defined(__SSE2__)
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const __m128i carriageReturn = _mm_set1_epi8('\r');
  while (end - at >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(bytes, lineFeed), _mm_cmpeq_epi8(bytes, carriageReturn));
    const auto marks = static_cast<unsigned>(_mm_movemask_epi8(breaks));
    if (marks != 0) return at + std::countr_zero(marks);
    at += 16;
  }
#else
  // Eight bytes at a time, the first in the lowest bits: only a byte up to
  // CR can end a line, and such bytes are rare inside one.
  constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  while (end - at >= 8) {
    const std::uint64_t word = LoadLittleEndian(at, 8);
    // Marks the first byte below CR + 1 exactly; marks after it may be
    // false, so only the first is taken.
    const std::uint64_t marks = (word - kEveryByte * ('\r' + 1)) & ~word & kHighBits;
    if (marks == 0) {
      at += 8;
      continue;
    }
    at += std::countr_zero(marks) / 8;
    if (*at == '\r' || *at == '\n') {
      return at;
    }
    ++at;
  }
#endif
  while (at != end && *at != '\r' && *at != '\n') {
    ++at;
  }
  return at;
}

// A group whose value was repaired, counted under its record. Readers
// that look ahead pass some groups twice: each is counted once.
void CountRepairOnce(std::set<std::int64_t>& places, FcSkippedRecords& counts, std::int64_t groupStart,
                 const std::string& record) {
  if (places.insert(groupStart).second) ++counts[record];
}

bool IsNameGroup(int code) { return MaxDxfTextBytes(code) == kDxfMaxNameBytes; }

// No group keeps fewer bytes than a name, and nearly every value is
// shorter: those pass without asking their group's limit.
bool MayPassGroupLimit(std::string_view text) { return text.size() > kDxfMaxNameBytes; }

// The writer puts a line break as "^J", the form a text holds it in, and a
// carriage return as "^M", as either raw would end the line of an ASCII
// file. The text is stored with each line break as "^J" and each "^M" as
// its carriage return, cut to the group's limit and never inside a "^J" or
// a character; true when something was cut off. A caret before any other
// character is kept: the writer never makes one.
bool StoreFileText(FcResBuf& node, std::string& scratch, int code, std::string_view text, int codePage, bool& ok) {
  const std::size_t limit = MaxDxfTextBytes(code);
  scratch.clear();
  std::size_t used = 0;
  while (used < text.size()) {
    if (text[used] == '\n') {
      if (scratch.size() + 2 > limit) break;
      scratch += "^J";
      ++used;
      continue;
    }
    if (text.compare(used, 2, "^M") == 0) {
      if (scratch.size() + 1 > limit) break;
      scratch += '\r';
      used += 2;
      continue;
    }
    const bool pair = IsCodePageLeadByte(codePage, static_cast<unsigned char>(text[used])) && used + 1 < text.size() &&
                      text[used + 1] != '\n';
    const std::size_t step = pair ? 2 : 1;
    if (scratch.size() + step > limit) break;
    scratch += text.substr(used, step);
    used += step;
  }
  ok = node.SetString(scratch.c_str());
  return used < text.size();
}

}  // namespace

bool FcFiler::ReadLineView(std::string_view& out) {
  ++lineCount_;
  out = {};
  if (!file_ || file_->GetPosition() >= file_->GetLength()) {
    return false;
  }
  const char* data = file_->Data();
  const char* start = data + file_->GetPosition();
  const char* end = data + file_->GetLength();
  const char* stop = FindLineBreak(start, end);
  out = std::string_view(start, static_cast<std::size_t>(stop - start));
  if (stop == end) {
    file_->SetPosition(end - data);
    return true;
  }
  const char* next = stop + 1;
  // CR LF and LF CR are one break; a repeated break character starts an
  // empty line.
  if (next != end && (*next == '\r' || *next == '\n') && *next != *stop) {
    ++next;
  }
  file_->SetPosition(next - data);
  return true;
}

bool FcFiler::ReadLine(std::string& out) {
  std::string_view line;
  const bool ok = ReadLineView(line);
  out.assign(line);
  return ok;
}

bool FcFiler::ReadBinaryString(std::string& out) {
  std::string_view text;
  const bool ok = file_ && TakeTerminatedText(*file_, text);
  out.assign(text);
  return ok;
}

bool FcFiler::ReadBinaryChunk(std::string& out) {
  out.clear();
  unsigned char count = 0;
  if (!file_ || file_->Read(&count, 1) != 1) {
    return false;
  }
  unsigned char bytes[255];
  if (file_->Read(bytes, count) != count) {
    return false;
  }
  out = HexText(bytes, count);
  return true;
}

void FcFiler::DropHandlePastFileRange(FcResBuf& node) {
  if (node.handle < kFcLargestFileHandleSeed) return;
  // Kept, it would leave the seed no room for the objects made later: the
  // record takes a new handle as one that came without any does, and a
  // group that points at it points at nothing.
  node.handle = 0;
  CountRepairOnce(repairedPlaces_, repairedByKind_, groupStartPosition_, currentRecord_);
}

bool FcFiler::StoreHandleGroup(FcResBuf& node, int code, std::string_view text) {
  // Group 5 keeps its text even when it is not a handle.
  if (code == 5) {
    if (ParseDxfHandle(TrimDxfBlanks(text), node.handle)) DropHandlePastFileRange(node);
    return node.SetString(text);
  }
  const std::string_view trimmed = TrimDxfBlanks(text);
  if (ParseDxfHandle(trimmed, node.handle)) {
    DropHandlePastFileRange(node);
    return true;
  }
  // Some writers put the name of the record the group points at, or
  // nothing, where its handle belongs: the group points at nothing, and a
  // reader that knows what kind of record it names may look the name up.
  node.handle = 0;
  handleName_.assign(trimmed);
  CountRepairOnce(repairedPlaces_, repairedByKind_, groupStartPosition_, currentRecord_);
  return true;
}

void FcFiler::CountRepairOfLastGroup(const std::string& recordName) {
  CountRepairOnce(repairedPlaces_, repairedByKind_, groupStartPosition_, recordName);
}

bool FcFiler::ReadGroup(FcResBuf& node) {
  handleName_.clear();
  bool ok = false;
  do {
    if (kind_ == FcFileKind::kAsciiDxf) {
      ok = ReadAsciiGroup(node);
    } else if (kind_ == FcFileKind::kBinaryDxf) {
      ok = ReadBinaryGroup(node);
    } else {
      return false;
    }
    if (ok && node.type == 0) {
      passOverMarkers_ = false;
      flatPointCode_ = -1;
      detour_.active = false;
    }
  } while (ok && ((passOverMarkers_ && node.type == 100) || (detour_.active && TakeDetourAt(groupStartPosition_))));
  if (ok && (node.type == 0 || node.type == 1001) && file_) {
    pointRunStart_ = file_->GetPosition();
    pointRunStartLine_ = lineCount_;
  }
  // Repairs are told by record; those of a section's own groups (the
  // header's variables) by the section's name.
  const bool sectionName = node.type == 2 && currentRecord_ == "SECTION";
  // Most records follow one of their own kind: the name is kept as it is.
  const bool names = ok && (node.type == 0 || sectionName) && node.text != nullptr;
  if (names && std::strcmp(currentRecord_.c_str(), node.text) != 0) {
    currentRecord_.assign(node.text);
  }
  if (names && sectionName) currentSection_.assign(node.text);
  if (ok) NoteHandleNamed(node.type, node.handle);
  CheckReadProgress();
  return ok;
}

void FcFiler::ReadOwnGroupsAfterMarker(const Place& ownGroups) {
  detour_ = {true, false, groupStartPosition_, ownGroups, {}};
}

bool FcFiler::TakeDetourAt(std::int64_t groupStart) {
  if (!detour_.active || groupStart != detour_.marker) return false;
  if (detour_.markerRead) {
    // The own groups are read: on past the marker, read once already.
    detour_.active = false;
    SeekToPlace(detour_.afterMarker);
    return true;
  }
  detour_.markerRead = true;
  detour_.afterMarker = GetPlace();
  SeekToPlace(detour_.ownGroups);
  // The marker itself is the group read; the own groups come next.
  return false;
}

bool FcFiler::ReadAsciiGroup(FcResBuf& node) {
  for (;;) {
    const GroupRead read = ReadOneAsciiGroup(node);
    // A comment may stand between any two groups, even between a record's
    // name and its first group, and no record holds one: every reader
    // sees the groups around it as neighbours.
    if (read == GroupRead::kDone && node.type == kDxfCommentCode) continue;
    if (read == GroupRead::kDone) return true;
    if (read == GroupRead::kBroken) return false;
    if (read == GroupRead::kTaken) continue;
    // The record keeps that value at its default, as if the group had
    // never been there; the rest of the drawing stays readable.
    CountRepairOnce(repairedPlaces_, repairedByKind_, groupStartPosition_, currentRecord_);
  }
}

bool FcFiler::CutToGroupLimit(int code, std::string_view& text) {
  const std::size_t limit = MaxDxfTextBytes(code);
  if (text.size() <= limit) return false;
  text = IsNameGroup(code) ? NameFieldOf(text) : text.substr(0, WholeCharactersLength(text, limit, TextCodePage()));
  return true;
}

FcFiler::GroupRead FcFiler::ReadOneAsciiGroup(FcResBuf& node) {
  if (!file_) {
    return GroupRead::kBroken;
  }
  groupStartPosition_ = file_->GetPosition();
  groupStartLine_ = lineCount_;
  std::string_view line;
  int code = 0;
  if (!ReadLineView(line) || !ParseCodeLine(line, code)) {
    return GroupRead::kBroken;
  }
  std::string_view value;
  if (!ReadLineView(value)) {
    return GroupRead::kBroken;
  }
  const DxfGroupClass group_class = ClassifyGroupCode(code);
  if (loosePoints_.Covers(groupStartPosition_)) {
    if (loosePoints_.IsTaken(groupStartPosition_)) return GroupRead::kTaken;
    if (loosePoints_.PointAt(groupStartPosition_) != nullptr) return ReadLooseCoordinate(node);
  }
  if (group_class == DxfGroupClass::kPoint) {
    const GroupRead read = ReadAsciiPoint(node, code, value);
    if (read != GroupRead::kOutOfOrder) return read;
    GatherLoosePoints();
    return ReadLooseCoordinate(node);
  }
  int pointCode = 0;
  // A y or z before its x. Only a real's code may name one.
  if (group_class == DxfGroupClass::kReal && CoordinateAxis(code, pointCode) > 0) {
    if (IsNonFiniteNumber(value)) return GroupRead::kBroken;
    GatherLoosePoints();
    return ReadLooseCoordinate(node);
  }
  if (group_class == DxfGroupClass::kString) value = Transcoded(value);
  const bool textual = group_class == DxfGroupClass::kHandle || group_class == DxfGroupClass::kString ||
                       group_class == DxfGroupClass::kChunk;
  // A comment is read only to be passed over: cutting it loses nothing.
  if (textual && MayPassGroupLimit(value) && CutToGroupLimit(code, value) && code != kDxfCommentCode) {
    CountRepairOnce(repairedPlaces_, repairedByKind_, groupStartPosition_, currentRecord_);
  }
  node.type = static_cast<std::int16_t>(code);
  const auto valueRead = [](bool parsed) { return parsed ? GroupRead::kDone : GroupRead::kBadValue; };
  const auto realRead = [value](bool parsed) {
    if (parsed) return GroupRead::kDone;
    return IsNonFiniteNumber(value) ? GroupRead::kBroken : GroupRead::kBadValue;
  };
  switch (group_class) {
    case DxfGroupClass::kReal:
      return realRead(ParseDxfReal(value, node.realValue));
    case DxfGroupClass::kAngle:
      return realRead(ParseDxfReal(value, node.realValue) && ToRadians(node.realValue));
    case DxfGroupClass::kBinaryReal:
      // An elevation or thickness that cannot be read is dropped, as any
      // such value was before readers took it: it reads as 0.
      if (!ParseDxfReal(value, node.realValue)) node.realValue = 0.0;
      return GroupRead::kDone;
    case DxfGroupClass::kInt16:
    case DxfGroupClass::kInt32:
    case DxfGroupClass::kByte:
      return valueRead(ParseDxfIntegerValue(value, node.intValue) && FitsGroup(code, node.intValue));
    case DxfGroupClass::kInt64:
      return valueRead(ParseInteger64(value, node.handle));
    case DxfGroupClass::kHandle:
      return StoreHandleGroup(node, code, value) ? GroupRead::kDone : GroupRead::kBroken;
    case DxfGroupClass::kString: {
      // A line holds no line feed, and most hold no carriage return: those
      // are stored as they stand, already cut to the group's limit.
      if (value.find("^M") == std::string_view::npos) {
        return node.SetString(value) ? GroupRead::kDone : GroupRead::kBroken;
      }
      bool stored = false;
      StoreFileText(node, textBuffer_, code, value, TextCodePage(), stored);
      return stored ? GroupRead::kDone : GroupRead::kBroken;
    }
    case DxfGroupClass::kChunk:
      return node.SetString(value) ? GroupRead::kDone : GroupRead::kBroken;
    default:
      return GroupRead::kDone;
  }
}

FcFiler::GroupRead FcFiler::ReadAsciiPoint(FcResBuf& node, int code, std::string_view x_line) {
  double x = 0.0;
  double y = 0.0;
  std::string_view line;
  int next_code = 0;
  const bool xRead = ParseDxfReal(x_line, x);
  const bool xBroken = !xRead && IsNonFiniteNumber(x_line);
  if (!ReadLineView(line) || !ParseCodeLine(line, next_code)) return GroupRead::kBroken;
  if (next_code != code + 10) return xBroken ? GroupRead::kBroken : GroupRead::kOutOfOrder;
  if (!ReadLineView(line)) return GroupRead::kBroken;
  const bool yRead = ParseDxfReal(line, y);
  const bool yBroken = !yRead && IsNonFiniteNumber(line);
  const std::int64_t after_y = file_->GetPosition();
  const std::int32_t after_y_line = lineCount_;
  if (!ReadLineView(line) || !ParseCodeLine(line, next_code)) {
    return GroupRead::kBroken;
  }
  if (next_code == code + 20) {
    if (!ReadLineView(line)) {
      return GroupRead::kBroken;
    }
    if (!ParseDxfReal(line, node.z)) {
      node.z = 0.0;
    }
  } else {
    file_->SetPosition(after_y);
    lineCount_ = after_y_line;
    if (HasZApart(code)) return xBroken || yBroken ? GroupRead::kBroken : GroupRead::kOutOfOrder;
  }
  if (xBroken || yBroken) return GroupRead::kBroken;
  if (!xRead || !yRead) return GroupRead::kBadValue;
  node.type = static_cast<std::int16_t>(code);
  node.x = x;
  node.y = y;
  return GroupRead::kDone;
}

void FcFiler::GatherLoosePoints() {
  // The run holds the record's coordinates, or those of the application's
  // extended data being read, from their start: a z given apart from the
  // x and y read before it goes with them. It ends with the record, or
  // where extended data begins: the coordinates of one application's data
  // never go with another's, nor with the record's own.
  const bool fromRunStart = pointRunStart_ <= groupStartPosition_;
  const std::int64_t start = fromRunStart ? pointRunStart_ : groupStartPosition_;
  loosePoints_.Begin(start);
  file_->SetPosition(start);
  lineCount_ = fromRunStart ? pointRunStartLine_ : groupStartLine_;
  std::int64_t end = start;
  for (;;) {
    end = file_->GetPosition();
    int code = 0;
    if (kind_ == FcFileKind::kBinaryDxf ? !GatherBinaryCoordinate(end, code) : !GatherAsciiCoordinate(end, code)) break;
    if (code == 0 || code == 1001) break;
  }
  loosePoints_.End(end);
  file_->SetPosition(groupStartPosition_);
  lineCount_ = groupStartLine_;
}

bool FcFiler::HasZApart(int pointCode) {
  if (pointCode == flatPointCode_) return false;
  // The file stands after the point's y.
  const std::int64_t from = file_->GetPosition();
  if (zApartRun_ != pointRunStart_ || from < zApartFrom_) {
    // Once for the run, from its first point read without a z on: a z of
    // the run before it that did not follow its y made the reader gather
    // the run's points, this one among them, so only what follows may
    // still hold one.
    zApartRun_ = pointRunStart_;
    zApartFrom_ = from;
    zApartCodes_.clear();
    if (kind_ == FcFileKind::kBinaryDxf) {
      NoteBinaryZApart(pointCode + 10);
    } else {
      NoteAsciiZApart(pointCode + 10);
    }
  }
  return zApartCodes_.contains(pointCode);
}

void FcFiler::NoteZApart(int code, int previous) {
  int zCode = 0;
  if (CoordinateAxis(code, zCode) == 2 && previous != zCode + 10) zApartCodes_.insert(zCode);
}

void FcFiler::NoteBinaryZApart(int previous) {
  // A binary point keeps its groups in one place: nearly every point
  // without its z is one the record gives flat, so the rest of the run is
  // looked through in place, by the widths of its groups.
  const char* data = file_->Data();
  const auto length = static_cast<std::size_t>(file_->GetLength());
  std::size_t at = static_cast<std::size_t>(file_->GetPosition());
  int code = 0;
  DxfGroupClass group_class = DxfGroupClass::kNone;
  for (; (at = BinaryGroupEnd(data, length, at, code, group_class)) != 0 && code != 0 && code != 1001;
       previous = code) {
    if (group_class == DxfGroupClass::kReal) NoteZApart(code, previous);
  }
}

void FcFiler::NoteAsciiZApart(int previous) {
  const Place back = GetPlace();
  std::string_view line;
  int code = 0;
  for (; ReadLineView(line) && ParseCodeLine(line, code) && ReadLineView(line) && code != 0 && code != 1001;
       previous = code) {
    NoteZApart(code, previous);
  }
  SeekToPlace(back);
}

bool FcFiler::GatherAsciiCoordinate(std::int64_t position, int& code) {
  std::string_view line;
  std::string_view value;
  if (!ReadLineView(line) || !ParseCodeLine(line, code) || !ReadLineView(value)) return false;
  int pointCode = 0;
  const int axis = CoordinateAxis(code, pointCode);
  if (axis >= 0) loosePoints_.Add(position, pointCode, axis, value);
  return true;
}

bool FcFiler::GatherBinaryCoordinate(std::int64_t position, int& code) {
  if (!TakeCode(*file_, code)) return false;
  int pointCode = 0;
  const int axis = CoordinateAxis(code, pointCode);
  if (axis < 0) return SkipBinaryValue(*file_, code);
  char bytes[8];
  if (!TakeBytes(*file_, bytes, sizeof bytes)) return false;
  const double value = LoadLittleEndianDouble(bytes);
  // A coordinate that is no number keeps its place, so that the ones after
  // it pair as the file gives them; its point is passed over.
  if (std::isfinite(value)) {
    loosePoints_.AddNumber(position, pointCode, axis, value);
  } else {
    loosePoints_.Add(position, pointCode, axis, {});
  }
  return true;
}

FcFiler::GroupRead FcFiler::ReadLooseCoordinate(FcResBuf& node) {
  // Past the group itself, which the gathering went back over.
  file_->SetPosition(groupStartPosition_);
  lineCount_ = groupStartLine_;
  if (kind_ == FcFileKind::kBinaryDxf) {
    int code = 0;
    if (!TakeCode(*file_, code) || !SkipBinaryValue(*file_, code)) return GroupRead::kBroken;
  } else {
    std::string_view line;
    if (!ReadLineView(line) || !ReadLineView(line)) return GroupRead::kBroken;
  }
  if (loosePoints_.IsTaken(groupStartPosition_)) return GroupRead::kTaken;
  const FcLoosePoints::Point* point = loosePoints_.PointAt(groupStartPosition_);
  if (point == nullptr || !point->whole) return GroupRead::kBadValue;
  node.type = static_cast<std::int16_t>(point->code);
  node.x = point->x;
  node.y = point->y;
  if (point->hasZ) node.z = point->z;
  return GroupRead::kDone;
}

bool FcFiler::ReadBinaryGroup(FcResBuf& node) {
  for (;;) {
    const GroupRead read = ReadOneBinaryGroup(node);
    if (read == GroupRead::kDone) return true;
    if (read == GroupRead::kBroken) return false;
    if (read == GroupRead::kTaken) continue;
    CountRepairOnce(repairedPlaces_, repairedByKind_, groupStartPosition_, currentRecord_);
  }
}

FcFiler::GroupRead FcFiler::ReadOneBinaryGroup(FcResBuf& node) {
  if (!file_) return GroupRead::kBroken;
  FcFile& file = *file_;
  groupStartPosition_ = file.GetPosition();
  int code = 0;
  if (!TakeCode(file, code)) return GroupRead::kBroken;
  if (loosePoints_.Covers(groupStartPosition_) &&
      (loosePoints_.IsTaken(groupStartPosition_) || loosePoints_.PointAt(groupStartPosition_) != nullptr)) {
    return ReadLooseCoordinate(node);
  }
  node.type = static_cast<std::int16_t>(code);
  const DxfGroupClass group_class = ClassifyGroupCode(code);
  if (group_class == DxfGroupClass::kPoint) {
    bool withZ = false;
    const BinaryPoint read = TakePoint(file, code, node, withZ);
    if (read == BinaryPoint::kBroken) return GroupRead::kBroken;
    if (read == BinaryPoint::kDone && (withZ || !HasZApart(code))) return GroupRead::kDone;
    GatherLoosePoints();
    return ReadLooseCoordinate(node);
  }
  int pointCode = 0;
  // A y or z before its x, or a z apart from them.
  if (group_class == DxfGroupClass::kReal && CoordinateAxis(code, pointCode) > 0) {
    GatherLoosePoints();
    return ReadLooseCoordinate(node);
  }
  return ReadBinaryValue(node, code, group_class) ? GroupRead::kDone : GroupRead::kBroken;
}

bool FcFiler::ReadBinaryValue(FcResBuf& node, int code, DxfGroupClass group_class) {
  FcFile& file = *file_;
  std::string_view text;
  switch (group_class) {
    case DxfGroupClass::kReal:
    case DxfGroupClass::kBinaryReal:
      return TakeReal(file, node.realValue);
    case DxfGroupClass::kAngle:
      return TakeReal(file, node.realValue) && ToRadians(node.realValue);
    case DxfGroupClass::kInt16:
    case DxfGroupClass::kInt32:
    case DxfGroupClass::kByte:
      return TakeInteger(file, BinaryIntegerWidth(group_class), node.intValue);
    case DxfGroupClass::kInt64:
      return TakeInteger64(file, node.handle);
    case DxfGroupClass::kHandle:
      if (!TakeTerminatedText(file, text)) return false;
      if (MayPassGroupLimit(text) && CutToGroupLimit(code, text)) {
        CountRepairOnce(repairedPlaces_, repairedByKind_, groupStartPosition_, currentRecord_);
      }
      return StoreHandleGroup(node, code, text);
    case DxfGroupClass::kString: {
      if (!TakeTerminatedText(file, text)) {
        return false;
      }
      // The text is followed by its NUL in the buffer, as is a turned one
      // in its string, and as is the name a long name is cut to.
      text = Transcoded(text);
      if (MayPassGroupLimit(text) && IsNameGroup(code) && CutToGroupLimit(code, text)) {
        CountRepairOnce(repairedPlaces_, repairedByKind_, groupStartPosition_, currentRecord_);
      }
      if (text.size() <= MaxDxfTextBytes(code) && text.find('\n') == std::string_view::npos &&
          text.find("^M") == std::string_view::npos) {
        return node.SetString(text.data());
      }
      bool stored = false;
      if (StoreFileText(node, textBuffer_, code, text, TextCodePage(), stored)) {
        CountRepairOnce(repairedPlaces_, repairedByKind_, groupStartPosition_, currentRecord_);
      }
      return stored;
    }
    case DxfGroupClass::kChunk:
      return ReadBinaryChunk(textBuffer_) && node.SetString(textBuffer_.c_str());
    default:
      return false;
  }
}


int FcFiler::SkipToNextEntity() {
  if (!file_) return 1;
  SetSkippedRecords();
  return SkipToNextRecord();
}

int FcFiler::SkipToNextRecord() {
  if (!file_) return 1;
  for (;;) {
    CheckReadProgress();
    groupStartPosition_ = file_->GetPosition();
    groupStartLine_ = lineCount_;
    int code = 0;
    if (kind_ == FcFileKind::kAsciiDxf) {
      std::string_view line;
      if (!ReadLineView(line) || !ParseCodeLine(line, code) || !ReadLineView(line)) return 1;
    } else if (kind_ != FcFileKind::kBinaryDxf || !TakeCode(*file_, code) || !SkipBinaryValue(*file_, code)) {
      return 1;
    }
    if (code == 0) {
      UnreadGroup();
      return 0;
    }
  }
}

void FcFiler::CountFittingNames() {
  if (!file_) return;
  const std::int64_t back = file_->GetPosition();
  const std::int32_t backLine = lineCount_;
  int code = 0;
  if (kind_ == FcFileKind::kAsciiDxf) {
    // Past a UTF-8 byte order mark, which no group starts with.
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    const bool marked = file_->GetLength() >= static_cast<std::int64_t>(kMark.size()) && std::string_view(file_->Data(), kMark.size()) == kMark;
    file_->SetPosition(marked ? static_cast<std::int64_t>(kMark.size()) : 0);
    std::string_view line;
    std::string_view value;
    while (ReadLineView(line) && ParseCodeLine(line, code) && ReadLineView(value)) {
      if (IsNameGroup(code)) NoteFittingName(Transcoded(value));
    }
  } else if (kind_ == FcFileKind::kBinaryDxf) {
    file_->SetPosition(kBinaryDxfSentinelSize);
    while (TakeCode(*file_, code)) {
      std::string_view text;
      const bool name = IsNameGroup(code) && ClassifyGroupCode(code) == DxfGroupClass::kString;
      if (name ? !TakeTerminatedText(*file_, text) : !SkipBinaryValue(*file_, code)) break;
      if (name) NoteFittingName(Transcoded(text));
    }
  }
  file_->SetPosition(back);
  lineCount_ = backLine;
}
