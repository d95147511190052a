/*
 * Keeps the bit reader's place in a DWG file and finds object records in it. A partly used byte is
 * held apart from the file's position, so whatever moves the file or reads whole bytes first
 * discards that byte. A handle is looked up in the object map for an offset, and the record's
 * leading fields are decoded from there. Walk and claim marks are kept by map index, so they hold
 * only while the map keeps its entries in place.
 */
#include "filers/filer_dwg.h"

#include <algorithm>

#include "core/crc16.h"

FcFilerDwg::FcFilerDwg() = default;

FcFilerDwg::~FcFilerDwg() = default;

std::int64_t FcFilerDwg::Seek(std::int64_t offset, FcSeekOrigin origin) {
  DropPendingBits();
  return FcFiler::Seek(offset, origin);
}

void FcFilerDwg::PutByte(std::uint8_t byte) {
  if (!file_) {
    throw FcFileException("no file is open for writing");
  }
  file_->Write(&byte, 1);
}

void FcFilerDwg::DropPendingBits() {
  pending_ = 0;
  bitCount_ = 0;
}

void FcFilerDwg::FlushPendingByte() {
  // On a byte boundary nothing is written, so a flush there adds no empty byte.
  if (bitCount_ == 0) {
    return;
  }
  PutByte(pending_);
  DropPendingBits();
}

std::uint64_t FcFilerDwg::BitsLeft() const {
  // bitCount_ counts the bits of the pending byte already used: with 3 used and 10 bytes to come,
  // 80 + 5 = 85 bits are left.
  const std::uint64_t in_pending = bitCount_ == 0 ? 0 : 8u - bitCount_;
  if (!file_) {
    return in_pending;
  }
  const std::int64_t position = std::max<std::int64_t>(file_->GetPosition(), 0);
  const std::int64_t bytes = std::max<std::int64_t>(file_->GetLength() - position, 0);
  return static_cast<std::uint64_t>(bytes) * 8u + in_pending;
}

void FcFilerDwg::SaveBitPosition() {
  savedPlace_ = {file_ ? file_->GetPosition() : 0, pending_, bitCount_};
}

void FcFilerDwg::RestoreBitPosition() {
  // Seek clears the pending bits, so they are put back after it. There is one saved place, and a
  // second save replaces the first.
  Seek(savedPlace_.position, FcSeekOrigin::kBegin);
  pending_ = savedPlace_.pending;
  bitCount_ = savedPlace_.bit_count;
}

bool FcFilerDwg::ReadAlignedShort(std::uint16_t& value) {
  DropPendingBits();
  std::uint8_t low = 0;
  std::uint8_t high = 0;
  if (!GetByte(low) || !GetByte(high)) {
    return false;
  }
  value = static_cast<std::uint16_t>(low | (high << 8));
  return true;
}

bool FcFilerDwg::CheckSentinel(const std::uint8_t (&sentinel)[16]) {
  DropPendingBits();
  bool equal = true;
  for (std::uint8_t expected : sentinel) {
    std::uint8_t byte = 0;
    if (!GetByte(byte)) {
      return false;
    }
    // A mismatch does not end the loop: all 16 bytes are taken, so the stream stands behind the
    // sentinel either way.
    equal = equal && byte == expected;
  }
  return equal;
}

std::int64_t FcFilerDwg::FindObjectOffset(FcHandle handle) const { return objectMap_.Find(handle); }

void FcFilerDwg::ReadAlongside(const FcFilerDwg& reader) {
  if (reader.file_ != nullptr) AttachFile(FcFile::ViewOf(*reader.file_), reader.kind_);
  graph_ = reader.graph_;
  version_ = reader.version_;
  codePage_ = reader.codePage_;
  decodingAhead_ = true;
}

void FcFilerDwg::BeginChainWalk() {
  // When the counter wraps to 0, the mark for "no walk", old marks could match new walk numbers,
  // so all are cleared and counting restarts at 1.
  if (++chainWalk_ != 0) return;
  std::fill(walkMarks_.begin(), walkMarks_.end(), 0);
  chainWalk_ = 1;
}

bool FcFilerDwg::VisitRecord(FcHandle handle) {
  const std::size_t index = objectMap_.FindIndex(handle);
  if (index == FcObjectMap::kNotFound) return true;
  // New marks start at 0, which differs from the walk's number only once BeginChainWalk has run.
  walkMarks_.resize(objectMap_.Entries().size(), 0);
  if (walkMarks_[index] == chainWalk_) return false;
  walkMarks_[index] = chainWalk_;
  return true;
}

bool FcFilerDwg::ClaimObject(FcHandle handle) {
  const std::size_t index = objectMap_.FindIndex(handle);
  if (index == FcObjectMap::kNotFound) return true;
  claimMarks_.resize(objectMap_.Entries().size(), 0);
  if (claimMarks_[index] != 0) return false;
  claimMarks_[index] = 1;
  claimLog_.push_back(index);
  return true;
}

void FcFilerDwg::ReleaseClaimsSince(std::size_t count) {
  // The count is a GetClaimCount taken earlier: with 5 then and 8 now, the newest 3 claims are
  // undone.
  while (claimLog_.size() > count) {
    claimMarks_[claimLog_.back()] = 0;
    claimLog_.pop_back();
  }
}

std::int64_t FcFilerDwg::SeekObject(FcHandle handle, std::int64_t& size, std::int16_t& type) {
  // Noted before anything can fail, so a failed seek still tells which object was sought.
  lastSought_ = handle;
  const std::int64_t offset = FindObjectOffset(handle);
  if (offset <= 0 || Seek(offset, FcSeekOrigin::kBegin) != offset) {
    return -1;
  }
  std::int32_t record_size = 0;
  if (!ReadModularShort(record_size)) {
    return -1;
  }
  // Adds the bytes of the size field itself, and must come before the type is read, which moves
  // the position: a size of 50 after a 2-byte field gives 52.
  size = record_size + (file_->GetPosition() - offset);
  StepProgress(1);
  if (!ReadBitShort(type)) {
    return -1;
  }
  return offset;
}

bool FcFilerDwg::ReadRecordIdentity(const FcObjectMapEntry& entry, std::int16_t& type, FcHandle& handle) {
  std::int32_t size = 0;
  std::uint32_t dataBits = 0;
  if (entry.offset <= 0 || Seek(entry.offset, FcSeekOrigin::kBegin) != entry.offset || !ReadModularShort(size) ||
      !ReadBitShort(type)) {
    return false;
  }
  // Release 2000 gives the record's data size before the handle.
  if (version_ >= kVersion2000 && !ReadRawLong(dataBits)) return false;
  return ReadHandleRef(handle, 0);
}

std::uint16_t FcFilerDwg::CrcOfRange(std::uint16_t seed, std::int64_t start, std::int64_t end) {
  DropPendingBits();
  if (!file_ || start < 0 || end < start || end > file_->GetLength()) {
    return 0;
  }
  const std::int64_t windowStart = file_->GetWindowStart();
  if (start >= windowStart) {
    // Data() begins at the window's start, not the file's, hence the shifted index.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file_->Data());
    return Crc16Update(seed, static_cast<std::size_t>(end - start), bytes + (start - windowStart));
  }
  // A streaming file has written these bytes out already.
  std::uint16_t crc = seed;
  std::uint8_t block[4096];
  for (std::int64_t at = start; at < end;) {
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(end - at, sizeof block));
    if (!file_->ReadAt(at, block, count)) {
      throw FcFileException("the file could not be read back");
    }
    // Each block's CRC seeds the next, so 10000 bytes taken as 4096, 4096 and 1808 give the CRC of
    // one run.
    crc = Crc16Update(crc, count, block);
    at += static_cast<std::int64_t>(count);
  }
  return crc;
}
