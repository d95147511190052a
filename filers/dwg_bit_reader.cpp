/*
 * Decodes the bit-packed values of a DWG stream: single bits and pairs, little-endian numbers,
 * numbers with a two-bit code in front, texts, handles and modular numbers. The readers share
 * pending_, the byte last taken from the file, and bitCount_, how many of its high bits are used
 * up; 0 means that no byte is pending. Most values are built from a few bit-level readers, while
 * the modular ones take whole bytes from GetByte. False means that the data ended or is malformed,
 * and the stream may have moved by then.
 */
#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "filers/filer_dwg.h"
#include "filers/little_endian.h"

namespace {

// The longest modular numbers that still fit their values: 32 bits and a
// sign in 7-bit groups, 64 bits in 7-bit groups, 31 bits in 15-bit words.
// Anything longer is malformed, however it ends.
constexpr int kMaxModularCharBytes = 5;
// Nine groups carry 63 bits, so a tenth is needed, of which only the lowest bit still fits in 64.
constexpr int kMaxUnsignedModularCharBytes = 10;
// Three words can carry 45 bits, so ReadModularShort also checks the range of the sum.
constexpr int kMaxModularShortWords = 3;

}  // namespace

// Bits come out of a byte from the highest down. bitCount_ returns to 0 after the eighth, so it
// never stands at 8.
bool FcFilerDwg::ReadBit(std::uint8_t& bit) {
  if (bitCount_ == 0) {
    if (!GetByte(pending_)) {
      return false;
    }
    bit = pending_ >> 7;
    bitCount_ = 1;
    return true;
  }
  bit = (pending_ >> (7 - bitCount_)) & 1u;
  bitCount_ = bitCount_ == 7 ? 0 : bitCount_ + 1;
  return true;
}

bool FcFilerDwg::ReadBitPair(std::uint8_t& pair) {
  // With 1 to 6 bits used the pair lies inside the pending byte: after 3 used bits the shift is 3
  // and bits 4 and 3 come out. With 7 used the pair straddles two bytes, and with 0 a byte must be
  // fetched first, so both cases go through ReadBit.
  if (bitCount_ != 0 && bitCount_ <= 6) {
    pair = static_cast<std::uint8_t>((pending_ >> (6 - bitCount_)) & 3u);
    bitCount_ = bitCount_ == 6 ? 0 : static_cast<std::uint8_t>(bitCount_ + 2);
    return true;
  }
  std::uint8_t high = 0;
  std::uint8_t low = 0;
  if (!ReadBit(high) || !ReadBit(low)) {
    return false;
  }
  pair = static_cast<std::uint8_t>((high << 1) | low);
  return true;
}

bool FcFilerDwg::ReadRawChar(std::uint8_t& value) {
  if (bitCount_ == 0) {
    return GetByte(value);
  }
  // The rest of the pending byte gives the high bits, as many bits of the
  // next byte the low ones; that byte then stays pending with the same
  // count.
  const std::uint8_t used = bitCount_;
  std::uint8_t next = 0;
  if (!GetByte(next)) {
    DropPendingBits();
    return false;
  }
  // With 2 bits used, a pending 0xB3 and a next byte 0x40 give 0xCC | 0x01 = 0xCD.
  value = static_cast<std::uint8_t>((pending_ << used) | (next >> (8 - used)));
  pending_ = next;
  return true;
}

// Has the effect of count calls of ReadRawChar, but works straight from the file's memory when all
// the bytes are there. After a failure the bytes read before it are already in out.
bool FcFilerDwg::ReadRawBytes(std::uint8_t* out, std::size_t count) {
  if (count == 0) {
    return true;
  }
  const std::int64_t position = file_ ? file_->GetPosition() : -1;
  const bool all_there = position >= 0 && position <= file_->GetLength() &&
                         static_cast<std::uint64_t>(file_->GetLength() - position) >= count;
  // Near the end of the data the bytes go one at a time, so that a short
  // read fails exactly where ReadRawChar fails.
  if (!all_there) {
    for (std::size_t i = 0; i < count; ++i) {
      if (!ReadRawChar(out[i])) {
        return false;
      }
    }
    return true;
  }
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file_->Data()) + position;
  if (bitCount_ == 0) {
    std::memcpy(out, bytes, count);
  } else {
    const unsigned used = bitCount_;
    std::uint8_t previous = pending_;
    for (std::size_t i = 0; i < count; ++i) {
      out[i] = static_cast<std::uint8_t>((previous << used) | (bytes[i] >> (8 - used)));
      previous = bytes[i];
    }
    // The last byte stays pending with bitCount_ unchanged, because its low bits belong to the
    // next value.
    pending_ = previous;
  }
  file_->SetPosition(position + static_cast<std::int64_t>(count));
  return true;
}

// Reads width bytes, lowest first. Width may be at most 8, the size of both the window and the
// byte array below.
bool FcFilerDwg::ReadLittleEndian(std::size_t width, std::uint64_t& value) {
  const std::int64_t position = file_ ? file_->GetPosition() : -1;
  // With eight bytes at hand the value is cut out of one 64-bit window: each
  // byte takes the unused bits of the byte before it and the high bits of
  // its own.
  if (position >= 0 && position <= file_->GetLength() - 8 && width >= 1) {
    const char* bytes = file_->Data() + position;
    std::uint64_t window = LoadLittleEndian(bytes, 8);
    if (bitCount_ != 0) {
      constexpr std::uint64_t kEveryByte = 0x0101010101010101;
      const unsigned used = bitCount_;
      // Moving the window up by one byte lines each byte up with its predecessor; the pending byte
      // precedes the first.
      const std::uint64_t previous = (window << 8) | pending_;
      // The masks clear the bits that shifting the whole window would carry into a neighbouring
      // byte. With 3 bits used, each result byte takes the low 5 bits of the byte before, moved up
      // by 3, and the top 3 bits of its own.
      window = ((previous & (kEveryByte * (0xFFu >> used))) << used) |
               ((window >> (8 - used)) & (kEveryByte * (0xFFu >> (8 - used))));
      // The window may reach past the value, so the byte left pending is the last one of the
      // value, not the last one loaded.
      pending_ = static_cast<std::uint8_t>(bytes[width - 1]);
    }
    // Shifting a 64-bit number by 64 is undefined, so the full width goes without a mask.
    value = width == 8 ? window : window & ((std::uint64_t{1} << (8 * width)) - 1);
    file_->SetPosition(position + static_cast<std::int64_t>(width));
    return true;
  }
  std::uint8_t bytes[8] = {};
  // Near the end of the file the value may still fit although eight bytes do not; ReadRawBytes
  // settles that.
  const bool ok = ReadRawBytes(bytes, width);
  value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  }
  return ok;
}

bool FcFilerDwg::ReadRawShortBytes(std::uint16_t& value) {
  std::uint64_t raw = 0;
  const bool ok = ReadLittleEndian(2, raw);
  value = static_cast<std::uint16_t>(raw);
  return ok;
}

bool FcFilerDwg::ReadRawLong(std::uint32_t& value) {
  std::uint64_t raw = 0;
  const bool ok = ReadLittleEndian(4, raw);
  value = static_cast<std::uint32_t>(raw);
  return ok;
}

bool FcFilerDwg::ReadRawDouble(double& value) {
  std::uint64_t raw = 0;
  const bool ok = ReadLittleEndian(8, raw);
  value = std::bit_cast<double>(raw);
  return ok;
}

bool FcFilerDwg::Read2RawDouble(double (&values)[2]) {
  return ReadRawDouble(values[0]) && ReadRawDouble(values[1]);
}

bool FcFilerDwg::Read3RawDouble(double (&values)[3]) {
  return ReadRawDouble(values[0]) && ReadRawDouble(values[1]) && ReadRawDouble(values[2]);
}

// The code decides what follows it: width bytes for kCodeFull, one unsigned byte for kCodeByte,
// otherwise nothing. It is handed back because kCode11 depends on the type: ReadBitShort takes it
// as 256, ReadBitLong refuses it.
bool FcFilerDwg::ReadBitCodedInteger(std::size_t width, std::uint8_t& code, std::uint64_t& value) {
  value = 0;
  if (!ReadBitPair(code)) {
    return false;
  }
  if (code == kCodeFull) {
    return ReadLittleEndian(width, value);
  }
  if (code == kCodeByte) {
    std::uint8_t byte = 0;
    const bool ok = ReadRawChar(byte);
    value = byte;
    return ok;
  }
  return true;
}

bool FcFilerDwg::ReadBitShort(std::int16_t& value) {
  std::uint8_t code = 0;
  std::uint64_t raw = 0;
  const bool ok = ReadBitCodedInteger(2, code, raw);
  value = code == kCode11 ? 256 : static_cast<std::int16_t>(raw);
  return ok;
}

bool FcFilerDwg::ReadBitLong(std::int32_t& value) {
  std::uint8_t code = 0;
  std::uint64_t raw = 0;
  const bool ok = ReadBitCodedInteger(4, code, raw);
  value = static_cast<std::int32_t>(raw);
  return ok && code != kCode11;
}

bool FcFilerDwg::ReadBitDouble(double& value) {
  std::uint8_t code = 0;
  if (!ReadBitPair(code)) {
    return false;
  }
  if (code == kCodeFull) {
    return ReadRawDouble(value);
  }
  // The values 1.0 and 0.0 are told by the code alone; kCode11 fails.
  value = code == kCodeByte ? 1.0 : 0.0;
  return code != kCode11;
}

bool FcFilerDwg::Read3BitDouble(double (&values)[3]) {
  return ReadBitDouble(values[0]) && ReadBitDouble(values[1]) && ReadBitDouble(values[2]);
}

// Rebuilds a double from default_value and the low bytes that differ from it. The top 16 bits,
// with the sign and the exponent, change only in the kDefaultReplaced form.
bool FcFilerDwg::ReadDefaultDouble(double default_value, double& value) {
  std::uint8_t code = 0;
  if (!ReadBitPair(code)) {
    return false;
  }
  if (code == kDefaultReplaced) {
    return ReadRawDouble(value);
  }
  std::uint64_t bits = std::bit_cast<std::uint64_t>(default_value);
  std::uint64_t raw = 0;
  bool ok = true;
  if (code == kDefaultSixBytes) {
    ok = ReadLittleEndian(2, raw);
    // Bits 32 to 47 come first in the stream, bits 0 to 31 after them. With the default 1.0,
    // 0x3FF0000000000000, a raw 0x8000 followed by four zero bytes gives 0x3FF0800000000000, which
    // is 1.03125.
    bits = (bits & ~(std::uint64_t{0xFFFF} << 32)) | (raw << 32);
  }
  if (code != kDefaultSame && ok) {
    ok = ReadLittleEndian(4, raw);
    bits = (bits & ~std::uint64_t{0xFFFFFFFF}) | raw;
  }
  value = std::bit_cast<double>(bits);
  return ok;
}

// In kVersion2000 a leading set bit alone stands for (0, 0, 1). Other versions have no such bit,
// and reading one there would shift everything that follows.
bool FcFilerDwg::ReadExtrusion(double (&values)[3]) {
  if (version_ == kVersion2000) {
    std::uint8_t is_default = 0;
    if (!ReadBit(is_default)) {
      return false;
    }
    if (is_default != 0) {
      values[0] = 0.0;
      values[1] = 0.0;
      values[2] = 1.0;
      return true;
    }
  }
  return Read3BitDouble(values);
}

bool FcFilerDwg::ReadThickness(double& value) {
  if (version_ == kVersion2000) {
    std::uint8_t is_zero = 0;
    if (!ReadBit(is_zero)) {
      return false;
    }
    if (is_zero != 0) {
      value = 0.0;
      return true;
    }
  }
  return ReadBitDouble(value);
}

bool FcFilerDwg::ReadText(std::string& text) {
  text.clear();
  std::int16_t length = 0;
  if (!ReadBitShort(length)) {
    return false;
  }
  // A zero or negative length gives an empty text and is no failure.
  if (length <= 0) {
    return true;
  }
  // A length that the data cannot hold is refused before anything is
  // allocated for it.
  if (static_cast<std::uint64_t>(length) * 8u > BitsLeft()) {
    return false;
  }
  text.resize(static_cast<std::size_t>(length));
  // All the counted bytes are consumed before the text is cut at a zero, so that the next value is
  // read from its right place.
  if (!ReadRawBytes(reinterpret_cast<std::uint8_t*>(text.data()), text.size())) {
    return false;
  }
  // Writers of some files count the terminating zero in the length; the
  // text ends at the first zero, as every name of the drawing does.
  if (const auto zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
  if (TranscodesTexts()) text.assign(Transcoded(text));
  return true;
}

// The high half of the first byte is the kind, the low half the number of value bytes, highest
// first. Kinds 6 and 8 mean the neighbours of reference and have no value bytes, 0xA and 0xC add
// to or subtract from it, and the others give the handle itself: 0x52 0x01 0x2C is kind 5, handle
// 300.
bool FcFilerDwg::ReadHandleRef(FcHandle& handle, FcHandle reference, std::uint8_t* code) {
  std::uint8_t head = 0;
  if (!ReadRawChar(head)) {
    return false;
  }
  const std::uint8_t kind = head >> 4;
  const std::uint8_t counter = head & 0x0F;
  if (code != nullptr) {
    *code = kind;
  }
  if (kind == 6) {
    handle = reference + 1;
    return true;
  }
  if (kind == 8) {
    handle = reference - 1;
    return true;
  }
  // Shifting through 64 bits keeps the last eight bytes of a longer run.
  std::uint8_t bytes[0x0F];
  if (!ReadRawBytes(bytes, counter)) {
    return false;
  }
  std::uint64_t value = 0;
  for (std::uint8_t i = 0; i < counter; ++i) {
    value = (value << 8) | bytes[i];
  }
  if (kind == 0xA) {
    handle = reference + value;
  } else if (kind == 0xC) {
    handle = reference - value;
  } else {
    handle = value;
  }
  return true;
}

// Collects 7-bit groups, lowest first, until a byte without bit 7. Pending bits are not mixed in,
// so the stream must stand on a byte boundary. last and last_shift let ReadModularChar find the
// sign in the final group.
bool FcFilerDwg::ReadModularGroups(int max_bytes, std::uint64_t& sum, std::uint8_t& last, int& last_shift) {
  sum = 0;
  for (int index = 0; index < max_bytes; ++index) {
    if (!GetByte(last)) {
      return false;
    }
    last_shift = 7 * index;
    sum |= static_cast<std::uint64_t>(last & 0x7F) << last_shift;
    if ((last & 0x80) == 0) {
      return true;
    }
  }
  return false;
}

bool FcFilerDwg::ReadModularChar(std::int32_t& value) {
  std::uint64_t sum = 0;
  std::uint8_t last = 0;
  int last_shift = 0;
  if (!ReadModularGroups(kMaxModularCharBytes, sum, last, last_shift)) {
    return false;
  }
  const bool negative = (last & 0x40) != 0;
  // The sign bit was summed as if it were data and is taken out again. The bytes 0xE4 0x40 sum to
  // 0x2064; without 0x40 << 7 that leaves 100, and the result is -100.
  const auto magnitude = static_cast<std::uint32_t>(sum & ~(std::uint64_t{0x40} << last_shift));
  value = static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
  return true;
}

bool FcFilerDwg::ReadUnsignedModularChar(std::uint64_t& value) {
  std::uint8_t last = 0;
  int last_shift = 0;
  return ReadModularGroups(kMaxUnsignedModularCharBytes, value, last, last_shift);
}

// Reads 15-bit groups from little-endian words, lowest group first, with bit 15 announcing another
// word. 0x9C40 and 0x0001 give 7232 + 32768 = 40000.
bool FcFilerDwg::ReadModularShort(std::int32_t& value) {
  std::uint64_t sum = 0;
  for (int index = 0; index < kMaxModularShortWords; ++index) {
    std::uint8_t low = 0;
    std::uint8_t high = 0;
    if (!GetByte(low) || !GetByte(high)) {
      return false;
    }
    const unsigned word = low | (high << 8);
    sum |= static_cast<std::uint64_t>(word & 0x7FFF) << (15 * index);
    if ((word & 0x8000) == 0) {
      if (sum > INT32_MAX) {
        return false;
      }
      value = static_cast<std::int32_t>(sum);
      return true;
    }
  }
  return false;
}

// Uses up the pending byte first, then jumps over whole bytes and loads the byte in which the skip
// ends. With 3 bits used, skipping 10 takes the 5 left over and leaves a new byte pending with 5
// used.
bool FcFilerDwg::SkipBits(std::uint64_t count) {
  const std::uint64_t in_pending = bitCount_ == 0 ? 0 : 8u - bitCount_;
  if (count <= in_pending) {
    bitCount_ = static_cast<std::uint8_t>((bitCount_ + count) % 8);
    return true;
  }
  count -= in_pending;
  DropPendingBits();
  const std::uint64_t whole_bytes = count / 8;
  const auto rest = static_cast<std::uint8_t>(count % 8);
  if (count > BitsLeft()) {
    if (file_) {
      // A skip past the end leaves the position at the end, or where it was if already beyond, and
      // never moves it backwards.
      file_->SetPosition(std::max(file_->GetLength(), file_->GetPosition()));
    }
    return false;
  }
  file_->SetPosition(file_->GetPosition() + static_cast<std::int64_t>(whole_bytes));
  if (rest != 0) {
    GetByte(pending_);
    bitCount_ = rest;
  }
  return true;
}

// Passes over blocks of a size, an application handle and size bytes, up to the block size 0 that
// ends the list. The size does not count the handle.
bool FcFilerDwg::SkipExtendedData() {
  for (;;) {
    std::int16_t size = 0;
    if (!ReadBitShort(size)) {
      return false;
    }
    if (size == 0) {
      return true;
    }
    // A negative size cannot be skipped: the data is malformed.
    if (size < 0) {
      return false;
    }
    FcHandle application = 0;
    if (!ReadHandleRef(application, 0) || !SkipBits(static_cast<std::uint64_t>(size) * 8u)) {
      return false;
    }
  }
}
