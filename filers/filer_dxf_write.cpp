/*
 * Writes DXF groups, a code and then its value, as text lines or as binary bytes depending on
 * kind_. Each writer puts a whole group together, in a local array or in textBuffer_, and passes
 * it to WriteBytes in one call. The writers share textBuffer_, so its content lasts only until the
 * next group. Angles go out through WriteReal, and chunks in text form through WriteString.
 */
#include "filers/filer.h"

#include <cmath>

#include "core/code_pages.h"
#include "core/hex_bytes.h"
#include "filers/dxf_angles.h"
#include "filers/dxf_group_codes.h"
#include "filers/dxf_values.h"
#include "filers/little_endian.h"

namespace {

void AppendCodeLine(std::string& out, std::int16_t code) {
  out += ' ';
  AppendDxfInteger(out, code);
  out += "\r\n";
}

// A text is written as a C string would be: up to its first NUL.
std::string_view UpToNul(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

void FcFiler::WriteBytes(const void* data, std::size_t count) {
  if (!file_) {
    throw FcFileException("no file is open");
  }
  file_->Write(data, count);
}

void FcFiler::WriteReal(std::int16_t code, double value) {
  if (kind_ == FcFileKind::kBinaryDxf) {
    char bytes[10];
    StoreLittleEndian(bytes, static_cast<std::uint16_t>(code), 2);
    // An infinity or NaN is stored as 0.0, so the group keeps its fixed ten bytes: two of code,
    // eight of value.
    StoreLittleEndianDouble(bytes + 2, std::isfinite(value) ? value : 0.0);
    WriteBytes(bytes, sizeof bytes);
    return;
  }
  textBuffer_.clear();
  AppendCodeLine(textBuffer_, code);
  AppendDxfReal(textBuffer_, value, precision_);
  textBuffer_ += "\r\n";
  WriteBytes(textBuffer_.data(), textBuffer_.size());
}

void FcFiler::WriteAngle(std::int16_t code, double radians) { WriteReal(code, DxfDegreesOf(radians)); }

void FcFiler::WriteInt(std::int16_t code, std::int32_t value) {
  if (kind_ == FcFileKind::kBinaryDxf) {
    char bytes[10];
    // The width follows from the group code, not from the value, because a reader knows only the
    // code when it skips to the next group. In an 8-byte group -2 becomes FE and seven FF bytes.
    const std::size_t width = BinaryIntegerWidth(ClassifyGroupCode(code));
    StoreLittleEndian(bytes, static_cast<std::uint16_t>(code), 2);
    // Sign-extended, so that a 64-bit group keeps a negative value.
    StoreLittleEndian(bytes + 2, static_cast<std::uint64_t>(std::int64_t{value}), width);
    WriteBytes(bytes, 2 + width);
    return;
  }
  textBuffer_.clear();
  AppendCodeLine(textBuffer_, code);
  AppendDxfInteger(textBuffer_, value);
  textBuffer_ += "\r\n";
  WriteBytes(textBuffer_.data(), textBuffer_.size());
}

void FcFiler::WriteHandle(std::int16_t code, std::uint64_t handle) {
  textBuffer_.clear();
  if (kind_ == FcFileKind::kBinaryDxf) {
    // Binary form keeps the handle as text too; only the code is raw bytes, and a NUL ends the
    // value.
    textBuffer_.resize(2);
    StoreLittleEndian(textBuffer_.data(), static_cast<std::uint16_t>(code), 2);
    AppendDxfHandle(textBuffer_, handle);
    textBuffer_ += '\0';
  } else {
    AppendCodeLine(textBuffer_, code);
    AppendDxfHandle(textBuffer_, handle);
    textBuffer_ += "\r\n";
  }
  WriteBytes(textBuffer_.data(), textBuffer_.size());
}

void FcFiler::NoteFormAsUtf8(std::string_view text) {
  // Once bytes that are not UTF-8 have been seen, later texts are not examined; a
  // writtenUtf8Letters_ set earlier stays set.
  if (writtenOtherBytes_) return;
  const Utf8Form form = FormAsUtf8(text);
  if (form == Utf8Form::kUtf8WithLetters) writtenUtf8Letters_ = true;
  if (form == Utf8Form::kNotUtf8) writtenOtherBytes_ = true;
}

void FcFiler::WriteString(std::int16_t code, const char* text) {
  WriteString(code, text == nullptr ? std::string_view() : std::string_view(text));
}

void FcFiler::WriteString(std::int16_t code, std::string_view text) {
  // The cut comes before both forms: in binary a NUL ends the value, so bytes after an inner one
  // would be read as the next group.
  text = UpToNul(text);
  textBuffer_.clear();
  if (kind_ == FcFileKind::kBinaryDxf) {
    if (code == kDxfCommentCode) {
      return;
    }
    textBuffer_.resize(2);
    StoreLittleEndian(textBuffer_.data(), static_cast<std::uint16_t>(code), 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
      // Caret notation turns back into a real line feed here: "A^JB" is stored as A, 0A, B. At the
      // last character compare sees just one character, so a closing caret is copied as it is.
      if (text.compare(i, 2, "^J") == 0) {
        textBuffer_ += '\n';
        ++i;
      } else {
        textBuffer_ += text[i];
      }
    }
    textBuffer_ += '\0';
  } else {
    NoteFormAsUtf8(text);
    AppendCodeLine(textBuffer_, code);
    // A raw line break would split the value and shift every later group
    // by a line, so it is written in caret notation.
    for (const char c : text) {
      if (c == '\n') {
        textBuffer_ += "^J";
      } else if (c == '\r') {
        textBuffer_ += "^M";
      } else {
        textBuffer_ += c;
      }
    }
    textBuffer_ += "\r\n";
  }
  WriteBytes(textBuffer_.data(), textBuffer_.size());
}

void FcFiler::WriteChunk(std::int16_t code, std::string_view hexText) {
  const std::string bytes = BytesOfHex(hexText, kMaxChunkBytes);
  if (kind_ != FcFileKind::kBinaryDxf) {
    WriteString(code, HexText(bytes.data(), bytes.size()));
    return;
  }
  textBuffer_.resize(3);
  StoreLittleEndian(textBuffer_.data(), static_cast<std::uint16_t>(code), 2);
  // The length has a single byte, so kMaxChunkBytes must stay within 255. The resize above may
  // leave bytes of an earlier group, but all three are overwritten.
  textBuffer_[2] = static_cast<char>(bytes.size());
  textBuffer_ += bytes;
  WriteBytes(textBuffer_.data(), textBuffer_.size());
}
