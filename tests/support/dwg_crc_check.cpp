/*
 * Walks the bytes of a release 2000 DWG file, recomputes its CRCs and compares its sentinels,
 * sizes and repeated header fields, collecting a line of text for each mismatch. The locator table
 * comes first, since it gives the addresses the later checks start from. The object map then
 * yields the record offsets that the record check needs, and its end can be where the second
 * header is looked for. Bytes does the bounds-checked reads, and BitCursor reads the second
 * header, whose fields need not start on a byte.
 */
#include "tests/support/dwg_crc_check.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "core/crc16.h"

namespace {

using Sentinel = std::array<std::uint8_t, 16>;

constexpr Sentinel kLocatorEnd = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                  0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};
constexpr Sentinel kHeaderStart = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                   0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
constexpr Sentinel kHeaderEnd = {0x30, 0x84, 0xE0, 0xDC, 0x02, 0x21, 0xC7, 0x56,
                                 0xA0, 0x83, 0x97, 0x47, 0xB1, 0x92, 0xCC, 0xA0};
constexpr Sentinel kClassesStart = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                    0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};
constexpr Sentinel kClassesEnd = {0x72, 0x5E, 0x3B, 0x47, 0x3B, 0x56, 0x07, 0x3A,
                                  0x3F, 0x23, 0x0B, 0xA0, 0x18, 0x30, 0x49, 0x75};
constexpr Sentinel kSecondStart = {0xD4, 0x7B, 0x21, 0xCE, 0x28, 0x93, 0x9F, 0xBF,
                                   0x53, 0x24, 0x40, 0x09, 0x12, 0x3C, 0xAA, 0x01};
constexpr Sentinel kSecondEnd = {0x2B, 0x84, 0xDE, 0x31, 0xD7, 0x6C, 0x60, 0x40,
                                 0xAC, 0xDB, 0xBF, 0xF6, 0xED, 0xC3, 0x55, 0xFE};

// The starting value of the CRCs over the frames, object map sections, records and second header;
// the locator table's CRC starts from 0 instead.
constexpr std::uint16_t kSeed = 0xC0C1;
constexpr std::size_t kReleaseBytes = 13;
constexpr std::size_t kCodePage = 0x13;
// The locator count takes four bytes here and nine-byte records follow, so with 3 locators the CRC
// lies at 21 + 4 + 27 = 52.
constexpr std::size_t kLocatorTable = 0x15;
constexpr std::size_t kSecondHeaderHandles = 14;
constexpr std::size_t kSecondHeaderJunk = 8;

struct Locator {
  std::uint32_t address = 0;
  std::uint32_t size = 0;
};

// The bytes of the file with bounds checks: every read past the end gives
// nothing, so a damaged file becomes a fault line and never a crash.
class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> file) : file_(file) {}

  std::size_t size() const { return file_.size(); }
  // The first test keeps the subtraction from going below zero, and subtracting instead of adding
  // keeps a huge count from wrapping round. In a file of 100 bytes, two bytes at 98 fit and three
  // do not.
  bool Has(std::size_t at, std::size_t count) const { return at <= file_.size() && count <= file_.size() - at; }
  // Goes from the last byte down so that the first ends up lowest: 0x34 0x12 gives 0x1234. The
  // width may be at most 4, the size of the result.
  std::optional<std::uint32_t> Little(std::size_t at, std::size_t width) const {
    if (!Has(at, width)) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = width; i-- > 0;) value = (value << 8) | file_[at + i];
    return value;
  }
  std::optional<std::uint16_t> Big16(std::size_t at) const {
    if (!Has(at, 2)) return std::nullopt;
    return static_cast<std::uint16_t>((file_[at] << 8) | file_[at + 1]);
  }
  bool Matches(std::size_t at, const Sentinel& sentinel) const {
    return Has(at, sentinel.size()) && std::equal(sentinel.begin(), sentinel.end(), file_.begin() + at);
  }
  bool Starts(std::string_view text) const {
    return Has(0, text.size()) && std::equal(text.begin(), text.end(), file_.begin());
  }
  // Does no bounds check of its own: the caller must already know that from is not past to and
  // that the range lies in the file. The byte at to is left out.
  std::uint16_t Crc(std::uint16_t seed, std::size_t from, std::size_t to) const {
    return Crc16Update(seed, to - from, file_.data() + from);
  }
  std::uint8_t operator[](std::size_t at) const { return file_[at]; }

 private:
  std::span<const std::uint8_t> file_;
};

// Most significant bit first, as the format packs its bit-coded values.
class BitCursor {
 public:
  BitCursor(const Bytes& bytes, std::size_t byte) : bytes_(bytes), bit_(byte * 8) {}

  // Takes the bits or nothing: when too few are left the cursor stays where it was. Bit 0 of a
  // byte is its 0x80, so a byte 0xA0 read two bits at a time gives 2, 2, 0, 0.
  std::optional<std::uint32_t> Bits(int count) {
    if (bit_ + static_cast<std::size_t>(count) > bytes_.size() * 8) return std::nullopt;
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i, ++bit_) value = (value << 1) | ((bytes_[bit_ / 8] >> (7 - bit_ % 8)) & 1u);
    return value;
  }
  // The bytes come lowest first, though the bits within each come highest first, and they may
  // straddle byte borders of the file.
  std::optional<std::uint32_t> Raw(int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
      const auto byte = Bits(8);
      if (!byte) return std::nullopt;
      value |= *byte << (8 * i);
    }
    return value;
  }
  // A two-bit code tells how the value is stored: four bytes, one byte, or no bytes for 0. Code 3
  // has no meaning here and gives nothing.
  std::optional<std::uint32_t> BitLong() {
    const auto code = Bits(2);
    if (!code) return std::nullopt;
    if (*code == 0) return Raw(4);
    if (*code == 1) return Raw(1);
    if (*code == 2) return 0u;
    return std::nullopt;
  }
  // Differs from BitLong in code 3, which stands for 256 without further bytes. A count of 14 can
  // thus be code 1 and the byte 0x0E, ten bits in all.
  std::optional<std::uint32_t> BitShort() {
    const auto code = Bits(2);
    if (!code) return std::nullopt;
    if (*code == 0) return Raw(2);
    if (*code == 1) return Raw(1);
    return *code == 2 ? 0u : 256u;
  }
  // Rounds up to the next whole byte: from bit 801 it gives byte 101, from bit 800 byte 100.
  std::size_t NextByte() const { return (bit_ + 7) / 8; }

 private:
  const Bytes& bytes_;
  std::size_t bit_;
};

// Modular numbers: seven bits a byte, least significant first; the last
// byte of a signed one keeps its sign in bit 6.
std::optional<std::int64_t> Modular(const Bytes& bytes, std::size_t& at, bool isSigned) {
  std::int64_t value = 0;
  for (int shift = 0; shift < 63 && bytes.Has(at, 1); shift += 7) {
    const std::uint8_t byte = bytes[at++];
    if ((byte & 0x80) != 0) {
      value |= static_cast<std::int64_t>(byte & 0x7F) << shift;
      continue;
    }
    if (!isSigned) return value | static_cast<std::int64_t>(byte) << shift;
    value |= static_cast<std::int64_t>(byte & 0x3F) << shift;
    return (byte & 0x40) != 0 ? -value : value;
  }
  return std::nullopt;
}

// The object size: 15 bits a word, the high bit set while more follow.
std::optional<std::uint32_t> ModularShort(const Bytes& bytes, std::size_t& at) {
  std::uint32_t value = 0;
  for (int shift = 0; shift < 32; shift += 15) {
    const auto word = bytes.Little(at, 2);
    if (!word) return std::nullopt;
    at += 2;
    value |= (*word & 0x7FFFu) << shift;
    if ((*word & 0x8000u) == 0) return value;
  }
  return std::nullopt;
}

// What the locator table's CRC is XORed with, for three to six locators.
constexpr std::uint16_t kLocatorCrcMasks[] = {0xA598, 0x8101, 0x3CC4, 0x8461};

class Checker {
 public:
  explicit Checker(std::span<const std::uint8_t> file) : bytes_(file) {}

  // Stops after the locators only when they cannot be read; a wrong CRC there still lets the other
  // checks run. A successful read leaves at least three locators, so the fixed indexes 0 to 2
  // hold.
  std::vector<std::string> Run() {
    if (!bytes_.Starts("AC1015")) return {"not a release 2000 file"};
    if (!CheckLocators()) return faults_;
    CheckFrame("header variables", locators_[0], kHeaderStart, kHeaderEnd);
    CheckFrame("classes", locators_[1], kClassesStart, kClassesEnd);
    const std::size_t mapEnd = CheckObjectMap();
    CheckRecords();
    // The second header follows the object map, or the fixed section
    // when the file has one.
    const Locator fixed = locators_.size() > 3 ? locators_[3] : Locator{};
    // A fourth locator of size 0 counts as no section, and the header is then expected right
    // behind the object map.
    CheckSecondHeader(fixed.size != 0 ? fixed.address + fixed.size : mapEnd);
    return faults_;
  }

 private:
  void Fault(std::string text) { faults_.push_back(std::move(text)); }

  // False means there are no usable addresses to go on with. A bad CRC or sentinel is noted as a
  // fault but still returns true.
  bool CheckLocators() {
    const auto count = bytes_.Little(kLocatorTable, 4);
    // These limits also keep the index into kLocatorCrcMasks within its four entries.
    if (!count || *count < 3 || *count > 6) {
      Fault("locator count");
      return false;
    }
    const std::size_t crcAt = kLocatorTable + 4 + 9 * *count;
    for (std::size_t i = 0; i < *count; ++i) {
      const std::size_t at = kLocatorTable + 4 + 9 * i;
      const auto address = bytes_.Little(at + 1, 4);
      const auto size = bytes_.Little(at + 5, 4);
      if (!address || !size) {
        Fault("locator table cut short");
        return false;
      }
      locators_.push_back({*address, *size});
    }
    const auto stored = bytes_.Little(crcAt, 2);
    // The CRC runs from the first byte of the file, so it covers the fields ahead of the table as
    // well.
    if (!stored || *stored != (bytes_.Crc(0, 0, crcAt) ^ kLocatorCrcMasks[*count - 3])) Fault("locator table CRC");
    if (!bytes_.Matches(crcAt + 2, kLocatorEnd)) Fault("locator table sentinel");
    return true;
  }

  // A sentinel, the RL size, the data, the CRC of size and data, a sentinel.
  void CheckFrame(const std::string& name, const Locator& locator, const Sentinel& start, const Sentinel& end) {
    if (!bytes_.Matches(locator.address, start)) return Fault(name + " start sentinel");
    const std::size_t sizeAt = locator.address + start.size();
    const auto size = bytes_.Little(sizeAt, 4);
    // Adding a size_t makes the sum that wide, so with a 64-bit size_t a size near the 32-bit
    // limit cannot wrap to a small one. The two extra bytes are the CRC, which may then be read
    // without a test.
    if (!size || !bytes_.Has(sizeAt + 4, *size + std::size_t{2})) return Fault(name + " size runs past the file");
    const std::size_t crcAt = sizeAt + 4 + *size;
    if (*bytes_.Little(crcAt, 2) != bytes_.Crc(kSeed, sizeAt, crcAt)) Fault(name + " CRC");
    if (!bytes_.Matches(crcAt + 2, end)) Fault(name + " end sentinel");
    if (crcAt + 2 + end.size() - locator.address != locator.size) Fault(name + " locator size");
  }

  // Returns where the map ends.
  std::size_t CheckObjectMap() {
    std::size_t at = locators_[2].address;
    for (;;) {
      const std::size_t start = at;
      const auto size = bytes_.Big16(at);
      if (!size || *size < 2 || !bytes_.Has(start, *size + 2u)) {
        Fault("object map section at " + std::to_string(start) + " runs past the file");
        return at;
      }
      // Entries are steps from the one before, and both sums restart at 0 in each section. Steps
      // (5, 100) and (2, -30) give handle 5 at 100 and handle 7 at 70.
      std::int64_t handle = 0;
      std::int64_t offset = 0;
      for (at += 2; at < start + *size;) {
        const auto handleStep = Modular(bytes_, at, false);
        const auto offsetStep = Modular(bytes_, at, true);
        if (!handleStep || !offsetStep) break;
        handle += *handleStep;
        offset += *offsetStep;
        records_.push_back({handle, offset});
      }
      if (at != start + *size) Fault("object map section at " + std::to_string(start) + " entries overrun");
      // Goes on from the declared end whatever the entries did, so the CRC and the next section
      // are still checked.
      at = start + *size;
      // Both the size and the CRC of a section are big-endian, unlike the CRCs elsewhere in the
      // file.
      if (*bytes_.Big16(at) != bytes_.Crc(kSeed, start, at)) {
        Fault("object map section at " + std::to_string(start) + " CRC");
      }
      at += 2;
      if (*size == 2) break;
    }
    if (at - locators_[2].address != locators_[2].size) Fault("object map locator size");
    return at;
  }

  void CheckRecords() {
    for (const auto& [handle, offset] : records_) {
      std::size_t at = static_cast<std::size_t>(offset);
      // The sum of steps can be zero or negative in a damaged map, so it is tested before its
      // converted value is used to read.
      const auto size = offset > 0 ? ModularShort(bytes_, at) : std::nullopt;
      if (!size || !bytes_.Has(at, *size + std::size_t{2})) {
        Fault("object " + std::to_string(handle) + " runs past the file");
        continue;
      }
      // The size leaves out its own words and the CRC, but the CRC covers those words. A record at
      // 500 with a one-word size of 40 has data from 502 and its CRC at 542, taken over 500 to
      // 541.
      const std::size_t crcAt = at + *size;
      if (*bytes_.Little(crcAt, 2) != bytes_.Crc(kSeed, static_cast<std::size_t>(offset), crcAt)) {
        Fault("object " + std::to_string(handle) + " CRC");
      }
    }
  }

  // Here the size counts from its own field up to the end sentinel, unlike in CheckFrame. Most
  // mismatches end the check, since one misread field would shift those after it.
  void CheckSecondHeader(std::size_t start) {
    if (!bytes_.Matches(start, kSecondStart)) return Fault("second header start sentinel");
    const std::size_t sizeAt = start + kSecondStart.size();
    const auto size = bytes_.Little(sizeAt, 4);
    if (!size || !bytes_.Has(sizeAt, *size + kSecondEnd.size())) return Fault("second header size");
    if (!bytes_.Matches(sizeAt + *size, kSecondEnd)) Fault("second header end sentinel");
    BitCursor bits(bytes_, sizeAt + 4);
    // An empty optional is unequal to any number, so running out of bits is reported as a fault
    // here and in the comparisons below.
    if (bits.BitLong() != start) Fault("second header address");
    // The release and the bytes up to the preview address repeat the file
    // header.
    for (std::size_t i = 0; i < kReleaseBytes; ++i) {
      if (bits.Raw(1) != bytes_[i]) return Fault("second header release bytes");
    }
    // The value is not compared, but it must be read to bring the cursor to the code page.
    bits.BitShort();
    if (bits.Raw(2) != bytes_.Little(kCodePage, 2)) return Fault("second header code page");
    if (bits.BitShort() != locators_.size()) return Fault("second header section count");
    for (std::size_t i = 0; i < locators_.size(); ++i) {
      const auto number = bits.Raw(1);
      const auto address = bits.BitLong();
      const auto length = bits.BitLong();
      if (number != i || !address || !length) return Fault("second header section records");
      // Locator 4 names the bytes after this header and is not repeated.
      if (i != 4 && (*address != locators_[i].address || *length != locators_[i].size)) {
        Fault("second header section record " + std::to_string(i));
      }
    }
    if (bits.BitShort() != kSecondHeaderHandles) return Fault("second header handle count");
    for (std::size_t i = 0; i < kSecondHeaderHandles; ++i) {
      const auto count = bits.Raw(1);
      if (!count || bits.Raw(1) != i) return Fault("second header handle records");
      // Steps over the handle's own bytes, whose number varies, to reach the next record.
      for (std::uint32_t k = 0; k < *count; ++k) bits.Raw(1);
    }
    const std::size_t crcAt = bits.NextByte();
    // With the size field at 1000 and a size of 150, the CRC must be at 1140: its two bytes and
    // eight uncompared ones then reach the end sentinel at 1150.
    if (crcAt + 2 + kSecondHeaderJunk != sizeAt + *size) return Fault("second header size");
    if (bytes_.Little(crcAt, 2) != bytes_.Crc(kSeed, sizeAt, crcAt)) Fault("second header CRC");
  }

  Bytes bytes_;
  std::vector<Locator> locators_;
  // Handle and file offset of each map entry, filled by CheckObjectMap; CheckRecords has nothing
  // to check before that.
  std::vector<std::pair<std::int64_t, std::int64_t>> records_;
  std::vector<std::string> faults_;
};

}  // namespace

// An empty result means no check found a mismatch. The bytes need to last only for the call, as
// the texts returned are strings of their own.
std::vector<std::string> DwgCrcFaults(std::span<const std::uint8_t> file) { return Checker(file).Run(); }
