/*
 * Reads and writes the parts of a DWG file that say where the rest lies: the file header with its
 * locator table, the object map, the preview, the second header and some small blocks. Reading
 * starts with ReadDwgVersion, because ReadSectionLocators looks at the version it sets; the
 * locators then lead to the object map, whose entries CheckObjectRecords follows. Writing starts
 * with a header full of zeros. Writers of located sections note address and size in the shared
 * FcDwgSections, and WriteDwgSectionLocators puts these into the header at the end. Sizes known
 * only afterwards are patched by seeking back.
 */
#include "filers/dwg_sections.h"

#include <optional>
#include <span>
#include <string_view>

namespace {

// Stands right behind the locator CRC; ReadSectionLocators refuses a file where it differs.
constexpr std::uint8_t kLocatorSentinel[16] = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
                                               0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};
constexpr std::uint8_t kSecondHeaderStart[16] = {0xD4, 0x7B, 0x21, 0xCE, 0x28, 0x93, 0x9F, 0xBF,
                                                 0x53, 0x24, 0x40, 0x09, 0x12, 0x3C, 0xAA, 0x01};
// Each byte is the complement of the one at the same place in the start sentinel: 0xD4 and 0x2B
// add up to 0xFF.
constexpr std::uint8_t kSecondHeaderEnd[16] = {0x2B, 0x84, 0xDE, 0x31, 0xD7, 0x6C, 0x60, 0x40,
                                               0xAC, 0xDB, 0xBF, 0xF6, 0xED, 0xC3, 0x55, 0xFE};
// These zeros follow the second header's CRC, yet its size field counts them.
constexpr int kSecondHeaderTailZeros = 8;
// The release and the bytes up to the preview address, which the second
// header repeats.
constexpr std::size_t kReleaseBytes = 13;
// The two bytes before the code page, which the second header repeats too.
constexpr std::size_t kBeforeCodePage = 0x11;

// The first 19 bytes of the file header; the preview address at 0x0D is
// patched when the preview section is written.
constexpr std::uint8_t kFileHeaderStart[19] = {'A', 'C', '1', '0', '1', '5', 0, 0, 0, 0,
                                               0,   6,   1,   0,   0,   0,   0, 0x17, 0x06};

constexpr std::uint8_t kAuxHeader[123] = {
    0xFF, 0x77, 0x01, 0x17, 0x00, 0x06, 0x00, 0x08, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x05,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x16, 0x00, 0x2E, 0x00, 0x16, 0x00, 0x2E, 0x00, 0x04,
    0x00, 0x65, 0x05, 0x05, 0x00, 0x93, 0x08, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xCA,
    0x6F, 0x25, 0x00, 0x9D, 0x8E, 0xE7, 0x00, 0xCA, 0x6F, 0x25, 0x00, 0xEB, 0xD9, 0xE7, 0x00, 0x44,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

constexpr std::uint8_t kFixedSection[45] = {
    0xA7, 0x62, 0x25, 0x00, 0xF6, 0xAF, 0x25, 0x02, 0x3B, 0x04, 0x00, 0x00, 0x04, 0x32, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};

constexpr int kPreviewHeaderDataSize = 128;
// The overall size of a preview section without picture: the size field
// itself and the entry count.
constexpr std::uint32_t kEmptyPreviewSize = 5;

// A map section is closed once it holds more than this many bytes, so that
// each stays small enough for its own CRC.
constexpr std::int64_t kMapSectionLimit = 2020;

// The locator CRC is XORed with a constant for the number of records.
std::uint16_t LocatorCrcMask(int count) {
  // ReadSectionLocators lets through only 3 to 6 records, so the default case answers for 6, the
  // count this writer uses.
  switch (count) {
    case 3:
      return 0xA598;
    case 4:
      return 0x8101;
    case 5:
      return 0x3CC4;
    default:
      return 0x8461;
  }
}

void WriteBytes(FcFilerDwg& filer, std::span<const std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) filer.WriteRawByte(byte);
}

void WriteZeros(FcFilerDwg& filer, int count) {
  for (int i = 0; i < count; ++i) filer.WriteRawByte(0);
}

void WriteBigEndianShort(FcFilerDwg& filer, std::uint16_t value) {
  filer.WriteRawByte(static_cast<std::uint8_t>(value >> 8));
  filer.WriteRawByte(static_cast<std::uint8_t>(value));
}

// The value is left as it was when either byte cannot be read.
bool ReadBigEndianShort(FcFilerDwg& filer, std::uint16_t& value) {
  std::uint8_t high = 0;
  std::uint8_t low = 0;
  if (!filer.ReadRawChar(high) || !filer.ReadRawChar(low)) return false;
  value = static_cast<std::uint16_t>((high << 8) | low);
  return true;
}

// Without a file the length is 0, so the bounds checks made against it fail for any section that
// holds bytes.
std::int64_t FileLength(const FcFilerDwg& filer) {
  const FcFile* file = filer.GetFile();
  return file != nullptr ? file->GetLength() : 0;
}

// Unlike FileLength, this needs the filer to have a file.
std::int64_t Position(const FcFilerDwg& filer) { return filer.GetFile()->GetPosition(); }

// Writes the value at the place and comes back to where the writer was.
void PatchLong(FcFilerDwg& filer, std::int64_t place, std::uint32_t value) {
  const std::int64_t back = Position(filer);
  filer.Seek(place, FcSeekOrigin::kBegin);
  filer.WriteRawLong(value);
  filer.Seek(back, FcSeekOrigin::kBegin);
}

bool LiesWithinFile(const DwgSectionLocator& locator, std::int64_t length) {
  // Address and size are unsigned in the file but kept signed, so both are turned back before they
  // are widened. Adding in 64 bits keeps the sum from wrapping: 0xFFFFFFF0 + 0x20 gives
  // 4294967312, where 32 bits would give 16 and pass. A record with address and size 0 passes too.
  const auto address = static_cast<std::uint32_t>(locator.address);
  const auto size = static_cast<std::uint32_t>(locator.size);
  return static_cast<std::int64_t>(address) + static_cast<std::int64_t>(size) <= length;
}

// Reads one map section starting at the position into the map; false on a
// short or malformed section. more is set while the section held entries.
bool ReadObjectMapSection(FcFilerDwg& filer, bool& more) {
  const std::int64_t start = Position(filer);
  std::uint16_t size = 0;
  // The size counts its own two bytes but not the CRC, so 2 is the smallest valid value and means
  // a section without entries.
  if (!ReadBigEndianShort(filer, size) || size < 2) return false;
  const std::int64_t dataEnd = Position(filer) + size - 2;
  // Leaves room for the two CRC bytes behind the entries.
  if (dataEnd + 2 > FileLength(filer)) return false;
  more = size > 2;
  FcObjectMap& map = filer.GetObjectMap();
  if (more) map.Reserve(size / 4u);
  // Both running values start from zero in every section, and entries hold only the steps between
  // them. Steps of (1, 200) and (2, 50) give handle 1 at offset 200 and handle 3 at offset 250.
  FcHandle handle = 0;
  std::int64_t offset = 0;
  while (Position(filer) < dataEnd) {
    std::uint64_t handleStep = 0;
    std::int32_t offsetStep = 0;
    if (!filer.ReadUnsignedModularChar(handleStep) || !filer.ReadModularChar(offsetStep)) return false;
    handle += handleStep;
    // The offset is a 32-bit number in the file, and the record it names
    // must lie inside the file.
    offset = static_cast<std::int32_t>(static_cast<std::uint32_t>(offset) + static_cast<std::uint32_t>(offsetStep));
    if (offset <= 0 || offset >= FileLength(filer)) return false;
    map.Insert(handle, offset);
  }
  // An entry that ran into the CRC leaves the section malformed.
  if (Position(filer) != dataEnd) return false;
  // The CRC runs from the size field to the last entry. The entries are in the filer's map before
  // it is compared, so a false result can leave the map partly filled.
  const std::uint16_t crc = filer.CrcOfRange(FcFilerDwg::kObjectCrcSeed, start, dataEnd);
  std::uint16_t stored = 0;
  return ReadBigEndianShort(filer, stored) && stored == crc;
}

// Patches the size of the section that started at the position and writes
// its CRC after it.
void CloseObjectMapSection(FcFilerDwg& filer, std::int64_t start) {
  // The size goes in before the CRC is taken, because the CRC covers it. The distance from start
  // to end includes the size field and leaves out the CRC, just as ReadObjectMapSection expects.
  const std::int64_t end = Position(filer);
  filer.Seek(start, FcSeekOrigin::kBegin);
  WriteBigEndianShort(filer, static_cast<std::uint16_t>(end - start));
  filer.Seek(end, FcSeekOrigin::kBegin);
  WriteBigEndianShort(filer, filer.CrcOfRange(FcFilerDwg::kObjectCrcSeed, start, end));
}

}  // namespace

FcDwgVersionResult ReadDwgVersion(FcFilerDwg& filer, FcDwgSections& sections) {
  char version[6] = {};
  // Seek answers with the position reached, so any other value than the one asked for is a
  // failure.
  if (filer.Seek(0, FcSeekOrigin::kBegin) != 0) return FcDwgVersionResult::kNotDwg;
  for (char& c : version) {
    std::uint8_t byte = 0;
    if (!filer.ReadRawChar(byte)) return FcDwgVersionResult::kNotDwg;
    c = static_cast<char>(byte);
  }
  // Tested before the releases, so that an unknown release is told apart from a file of another
  // kind.
  if (version[0] != 'A' || version[1] != 'C') return FcDwgVersionResult::kNotDwg;
  const std::string_view release(version, sizeof version);
  if (release == "AC1012") {
    filer.SetVersion(FcFilerDwg::kVersionR13);
  } else if (release == "AC1014") {
    filer.SetVersion(FcFilerDwg::kVersionR14);
  } else if (release == "AC1015") {
    filer.SetVersion(FcFilerDwg::kVersion2000);
  } else {
    return FcDwgVersionResult::kOtherRelease;
  }
  filer.SetKind(FcFileKind::kDwg);
  filer.Seek(kDwgPreviewAddressOffset, FcSeekOrigin::kBegin);
  // A file that ends before the preview address is complete counts as no DWG file, although
  // version and kind are already set by then.
  return filer.ReadRawLong(sections.previewAddress) ? FcDwgVersionResult::kRead : FcDwgVersionResult::kNotDwg;
}

bool ReadSectionLocators(FcFilerDwg& filer, FcDwgSections& sections) {
  if (filer.Seek(kDwgLocatorTableOffset, FcSeekOrigin::kBegin) != kDwgLocatorTableOffset) return false;
  std::uint32_t count = 0;
  // Three is the least because ReadObjectMap needs record 2; the upper bound keeps the loop below
  // inside the locators array.
  if (!filer.ReadRawLong(count) || count < 3 || count > kDwgMaxLocators) return false;
  sections.count = static_cast<std::uint8_t>(count);
  // Only the locator count separates the two R13 forms, so this has to wait until the count is
  // known.
  if (filer.GetVersion() == FcFilerDwg::kVersionR13 && count >= 4) filer.SetVersion(FcFilerDwg::kVersionR13Late);
  sections.locatorTablePosition = Position(filer);
  for (std::uint32_t i = 0; i < count; ++i) {
    DwgSectionLocator& locator = sections.locators[i];
    std::uint32_t address = 0;
    std::uint32_t size = 0;
    // The number is kept as read, but sections are looked up by their place in the table and not
    // by this number.
    if (!filer.ReadRawChar(locator.number) || !filer.ReadRawLong(address) || !filer.ReadRawLong(size)) return false;
    locator.address = static_cast<std::int32_t>(address);
    locator.size = static_cast<std::int32_t>(size);
  }
  sections.locatorCrcPosition = Position(filer);
  // The CRC starts at byte 0 of the file and so covers the release, preview address and code page
  // as well as the table. With six records of nine bytes it covers 21 + 4 + 54 = 79 bytes and is
  // stored at offset 79.
  const std::uint16_t crc =
      filer.CrcOfRange(0, 0, sections.locatorCrcPosition) ^ LocatorCrcMask(static_cast<int>(count));
  std::uint16_t stored = 0;
  if (!filer.ReadAlignedShort(stored) || stored != crc || !filer.CheckSentinel(kLocatorSentinel)) return false;
  // A file cut short past its object map would read whole but for the
  // sections after it, the measurement among them: every section the
  // table names must be there.
  const std::int64_t length = FileLength(filer);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!LiesWithinFile(sections.locators[i], length)) return false;
  }
  return true;
}

bool ReadObjectMap(FcFilerDwg& filer, const FcDwgSections& sections) {
  // Goes through the unsigned type so that an address of 2 GB or more does not turn negative.
  const std::int64_t address = static_cast<std::uint32_t>(sections.locators[kDwgObjectMapRecord].address);
  if (filer.Seek(address, FcSeekOrigin::kBegin) != address) return false;
  // Every section takes at least four bytes, so the loop ends with the file.
  for (bool more = true; more;) {
    // The section without entries that clears the flag ends the map, and its CRC must match like
    // the others.
    if (!ReadObjectMapSection(filer, more)) return false;
  }
  filer.SetProgressTotal(filer.GetObjectMap().Entries().size() + 6);
  return true;
}

bool CheckObjectRecords(FcFilerDwg& filer) {
  const std::int64_t length = FileLength(filer);
  for (const FcObjectMapEntry& entry : filer.GetObjectMap().Entries()) {
    std::int32_t size = 0;
    if (filer.Seek(entry.offset, FcSeekOrigin::kBegin) != entry.offset || !filer.ReadModularShort(size)) return false;
    // The size counts neither its own bytes nor the CRC. A record at 1000 with a two-byte size
    // field saying 50 ends at 1002 + 50 = 1052; its CRC covers bytes 1000 to 1051 and fills 1052
    // and 1053, so the file must be at least 1054 bytes long.
    const std::int64_t end = Position(filer) + size;
    if (end + 2 > length) return false;
    const std::uint16_t crc = filer.CrcOfRange(FcFilerDwg::kObjectCrcSeed, entry.offset, end);
    std::uint16_t stored = 0;
    if (filer.Seek(end, FcSeekOrigin::kBegin) != end || !filer.ReadAlignedShort(stored) || stored != crc) return false;
  }
  return true;
}

void WriteDwgFileHeader(FcFilerDwg& filer, FcDwgSections& sections, std::uint16_t dwgCodePage) {
  // Must land at the very start of the file, since the preview address and the header CRC are
  // placed by absolute offsets. The 19 bytes and the code page make 21, which is
  // kDwgLocatorTableOffset.
  WriteBytes(filer, kFileHeaderStart);
  filer.WriteRawShort(dwgCodePage);
  sections.codePage = dwgCodePage;
  filer.WriteRawLong(kDwgMaxLocators);
  sections.count = kDwgMaxLocators;
  sections.locatorTablePosition = Position(filer);
  for (int i = 0; i < kDwgMaxLocators; ++i) {
    DwgSectionLocator& locator = sections.locators[static_cast<std::size_t>(i)];
    // A section that is not written keeps address and size 0, which LiesWithinFile accepts on
    // reading.
    locator = {static_cast<std::uint8_t>(i), 0, 0};
    filer.WriteRawByte(locator.number);
    filer.WriteRawLong(0);
    filer.WriteRawLong(0);
  }
  sections.locatorCrcPosition = Position(filer);
  // Holds the place of the CRC until WriteDwgSectionLocators knows the final table.
  filer.WriteRawShort(0);
  WriteBytes(filer, kLocatorSentinel);
}

void WriteDwgAuxHeader(FcFilerDwg& filer, FcDwgSections& sections) {
  DwgSectionLocator& locator = sections.locators[kDwgAuxHeaderRecord];
  locator.address = static_cast<std::int32_t>(Position(filer));
  WriteBytes(filer, kAuxHeader);
  locator.size = sizeof kAuxHeader;
}

void WriteDwgPreviewImage(FcFilerDwg& filer, const std::vector<std::uint8_t>* dib) {
  const std::int64_t start = Position(filer);
  // The header must be written already, as this goes back into it. It also changes bytes under the
  // header CRC, so WriteDwgSectionLocators has to run later.
  PatchLong(filer, kDwgPreviewAddressOffset, static_cast<std::uint32_t>(start));
  WriteBytes(filer, kDwgPreviewStartSentinel);
  if (dib == nullptr || dib->empty()) {
    filer.WriteRawLong(kEmptyPreviewSize);
    filer.WriteRawByte(0);
    WriteBytes(filer, kDwgPreviewEndSentinel);
    return;
  }
  const std::int64_t sizeField = Position(filer);
  filer.WriteRawLong(0);
  // Two entries follow, each made of a type byte, a start address and a size. Type 1 is the block
  // of 128 zeros and type 2 the bitmap. The starts are positions in the whole file, not within the
  // section, and are patched once the data's place is reached.
  filer.WriteRawByte(2);
  filer.WriteRawByte(1);
  const std::int64_t headerStartField = Position(filer);
  filer.WriteRawLong(0);
  filer.WriteRawLong(kPreviewHeaderDataSize);
  filer.WriteRawByte(2);
  const std::int64_t bitmapStartField = Position(filer);
  filer.WriteRawLong(0);
  filer.WriteRawLong(0);
  PatchLong(filer, headerStartField, static_cast<std::uint32_t>(Position(filer)));
  WriteZeros(filer, kPreviewHeaderDataSize);
  PatchLong(filer, bitmapStartField, static_cast<std::uint32_t>(Position(filer)));
  WriteBytes(filer, *dib);
  // The bitmap's size field comes four bytes after its start field.
  PatchLong(filer, bitmapStartField + 4, static_cast<std::uint32_t>(dib->size()));
  // The size includes its own field but neither sentinel. A bitmap of 1000 bytes gives 4 + 1 + 9 +
  // 9 + 128 + 1000 = 1151.
  PatchLong(filer, sizeField, static_cast<std::uint32_t>(Position(filer) - sizeField));
  WriteBytes(filer, kDwgPreviewEndSentinel);
}

void WriteDwgObjectMap(FcFilerDwg& filer, FcDwgSections& sections) {
  DwgSectionLocator& locator = sections.locators[kDwgObjectMapRecord];
  locator.address = static_cast<std::int32_t>(Position(filer));
  std::int64_t start = Position(filer);
  // Room for the section's size, which CloseObjectMapSection fills in.
  filer.WriteRawShort(0);
  FcHandle lastHandle = 0;
  std::int64_t lastOffset = 0;
  for (const FcObjectMapEntry& entry : filer.GetObjectMap().Entries()) {
    // The handle step is unsigned and stays short only while the entries come in ascending handle
    // order. The offset step is signed, because records may lie in the file in another order than
    // their handles.
    filer.WriteUnsignedModularChar(entry.handle - lastHandle);
    filer.WriteModularChar(static_cast<std::int32_t>(entry.offset - lastOffset));
    // Tested after the entry is written, so a section may pass the limit by one entry but never
    // splits one. The count includes the two size bytes.
    if (Position(filer) - start > kMapSectionLimit) {
      CloseObjectMapSection(filer, start);
      start = Position(filer);
      filer.WriteRawShort(0);
      // The next section counts from zero again because the reader does; carrying the last values
      // over would shift all its handles and offsets.
      lastHandle = 0;
      lastOffset = 0;
    } else {
      lastHandle = entry.handle;
      lastOffset = entry.offset;
    }
  }
  CloseObjectMapSection(filer, start);
  // A section of size 2 with its CRC, four bytes in all, tells the reader that the map ends here.
  // The locator's size includes it.
  start = Position(filer);
  filer.WriteRawShort(0);
  CloseObjectMapSection(filer, start);
  locator.size = static_cast<std::int32_t>(Position(filer) - locator.address);
}

void WriteDwgFixedSection(FcFilerDwg& filer, FcDwgSections& sections) {
  DwgSectionLocator& locator = sections.locators[kDwgFixedSectionRecord];
  locator.address = static_cast<std::int32_t>(Position(filer));
  // The locator covers these two longs as well as the block: 4 + 4 + 45 = 53 bytes.
  filer.WriteRawLong(0);
  filer.WriteRawLong(sizeof kFixedSection);
  WriteBytes(filer, kFixedSection);
  locator.size = static_cast<std::int32_t>(Position(filer) - locator.address);
}

// Copies the locators as they stand at the call. A section written afterwards gets into the first
// header's table only, since nothing patches this copy.
void WriteDwgSecondHeader(FcFilerDwg& filer, FcDwgSections& sections, const FcDwgSecondHeaderHandles& handles) {
  const std::int64_t start = Position(filer);
  WriteBytes(filer, kSecondHeaderStart);
  const std::int64_t sizeField = Position(filer);
  filer.WriteRawLong(0);
  // Fields from here on are bit-coded and may end inside a byte, so the bits are counted from this
  // aligned point to find the padding needed at the end.
  const std::uint32_t startBits = filer.GetBitsWritten();
  filer.WriteBitLong(static_cast<std::int32_t>(start));
  WriteBytes(filer, std::span(kFileHeaderStart).first(kReleaseBytes));
  // Joins the two bytes low one first: 0x17 and 0x06 become 0x0617, or 1559.
  filer.WriteBitShort(
      static_cast<std::int16_t>(kFileHeaderStart[kBeforeCodePage] | kFileHeaderStart[kBeforeCodePage + 1] << 8));
  filer.WriteRawShort(sections.codePage);
  filer.WriteBitShort(kDwgMaxLocators);
  for (int i = 0; i < kDwgMaxLocators; ++i) {
    const DwgSectionLocator& locator = sections.locators[static_cast<std::size_t>(i)];
    filer.WriteRawByte(static_cast<std::uint8_t>(i));
    filer.WriteBitLong(locator.address);
    filer.WriteBitLong(locator.size);
  }
  filer.WriteBitShort(static_cast<std::int16_t>(handles.size()));
  for (std::size_t i = 0; i < handles.size(); ++i) {
    // The handle's bytes, most significant first, without leading zeros.
    std::uint8_t bytes[sizeof(FcHandle)];
    // The loop fills the bytes lowest first, and they are written back from the end. Handle 0x1A2B
    // is stored as 2B 1A with a count of 2 and written as 02, its index, 1A, 2B. A zero handle
    // writes a count of 0 and no bytes.
    std::size_t count = 0;
    for (FcHandle rest = handles[i]; rest != 0; rest >>= 8) bytes[count++] = static_cast<std::uint8_t>(rest);
    filer.WriteRawByte(static_cast<std::uint8_t>(count));
    filer.WriteRawByte(static_cast<std::uint8_t>(i));
    while (count > 0) filer.WriteRawByte(bytes[--count]);
  }
  while ((filer.GetBitsWritten() - startBits) % 8 != 0) filer.WriteBit(0);
  // The padding has completed the last byte, so the CRC covers whole bytes and begins on a byte of
  // its own.
  const std::int64_t crcPosition = Position(filer);
  // The size runs from its own field through the two CRC bytes and the zeros, leaving out both
  // sentinels. It must be patched before the next line, whose CRC covers it.
  PatchLong(filer, sizeField, static_cast<std::uint32_t>(crcPosition + 2 + kSecondHeaderTailZeros - sizeField));
  filer.WriteRawShort(filer.CrcOfRange(FcFilerDwg::kObjectCrcSeed, sizeField, crcPosition));
  WriteZeros(filer, kSecondHeaderTailZeros);
  WriteBytes(filer, kSecondHeaderEnd);
}

void WriteDwgMeasurement(FcFilerDwg& filer, FcDwgSections& sections, bool metric) {
  DwgSectionLocator& locator = sections.locators[kDwgMeasurementRecord];
  locator.address = static_cast<std::int32_t>(Position(filer));
  filer.WriteRawLong(metric ? kDwgMetricMeasurement : 0);
  locator.size = 4;
}

std::optional<bool> ReadDwgMeasurement(FcFilerDwg& filer, const FcDwgSections& sections) {
  // Files with three or four locators have no record 4.
  if (sections.count <= kDwgMeasurementRecord) return std::nullopt;
  const DwgSectionLocator& locator = sections.locators[kDwgMeasurementRecord];
  const auto address = static_cast<std::uint32_t>(locator.address);
  std::uint32_t value = 0;
  // The signed comparison also turns away sizes of 2 GB and more. The bounds are tested here
  // again, so the result does not rest on ReadSectionLocators having checked them.
  if (locator.size < 4 || !LiesWithinFile(locator, FileLength(filer)) ||
      filer.Seek(address, FcSeekOrigin::kBegin) != address || !filer.ReadRawLong(value))
    return std::nullopt;
  // Any bit set counts as metric, not just the one WriteDwgMeasurement sets.
  return value != 0;
}

// Belongs after the last change to the header or a locator, because the CRC covers everything from
// byte 0 to the end of the table. The writer's position is restored, so more can be appended.
void WriteDwgSectionLocators(FcFilerDwg& filer, const FcDwgSections& sections) {
  const std::int64_t back = Position(filer);
  filer.Seek(sections.locatorTablePosition, FcSeekOrigin::kBegin);
  for (int i = 0; i < sections.count; ++i) {
    const DwgSectionLocator& locator = sections.locators[static_cast<std::size_t>(i)];
    filer.WriteRawByte(static_cast<std::uint8_t>(i));
    filer.WriteRawLong(static_cast<std::uint32_t>(locator.address));
    filer.WriteRawLong(static_cast<std::uint32_t>(locator.size));
  }
  // Taken only after the records above are in the file, since it is computed from the file's
  // bytes.
  const std::uint16_t crc = filer.CrcOfRange(0, 0, sections.locatorCrcPosition) ^ LocatorCrcMask(sections.count);
  filer.Seek(sections.locatorCrcPosition, FcSeekOrigin::kBegin);
  filer.WriteRawShort(crc);
  filer.Seek(back, FcSeekOrigin::kBegin);
}
