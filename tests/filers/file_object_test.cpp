#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "filers/file_object.h"
#include "platform/write_error_text.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

namespace {

constexpr std::int64_t kLength = std::int64_t{24} << 20;

char ByteAt(std::int64_t offset) { return static_cast<char>('a' + (offset * 7 + offset / 4096) % 26); }

std::string WritePattern(const TempDir& dir) {
  const std::string path = dir.path() + "pattern.bin";
  std::string bytes(static_cast<std::size_t>(kLength), '\0');
  for (std::int64_t i = 0; i < kLength; ++i) bytes[static_cast<std::size_t>(i)] = ByteAt(i);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// The first byte at or after offset that differs from the pattern, or -1.
std::int64_t FirstWrongByte(const FcFile& file, std::int64_t offset) {
  for (std::int64_t i = offset; i < file.GetLength(); ++i) {
    if (file.Data()[i] != ByteAt(i)) return i;
  }
  return -1;
}

bool PageIsResident(const char* address) {
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(address) + page - 1) / page * page;
  unsigned char resident = 0;
  return mincore(reinterpret_cast<void*>(start), page, &resident) == 0 && (resident & 1) != 0;
}

// A forward reader of a large file gives the memory of the bytes far behind
// it back, and every way back to them (a seek, a set position, taking the
// bytes) finds them as the file holds them.
TEST(FileObjectTest, ReleasedBytesComeBackWhenTheReaderStepsBack) {
  TempDir dir;
  const std::string path = WritePattern(dir);
  const std::int64_t ends[] = {kLength - 1, kLength * 3 / 4};
  for (const std::int64_t end : ends) {
    SCOPED_TRACE(end);
    FcFile file;
    ASSERT_TRUE(file.Open(path, kFcOpenRead));
    ASSERT_EQ(file.GetLength(), kLength);
    file.SetPosition(end);
    file.ReleaseBehind();
    EXPECT_FALSE(PageIsResident(file.Data() + 1));
    EXPECT_TRUE(PageIsResident(file.Data() + end - 4096));
    EXPECT_EQ(FirstWrongByte(file, end), -1);

    file.SetPosition(end - 1000);
    EXPECT_EQ(FirstWrongByte(file, end - 1000), -1);
    ASSERT_EQ(file.Seek(100, FcSeekOrigin::kBegin), 100);
    EXPECT_EQ(FirstWrongByte(file, 100), -1);
    // Released again, then taken whole.
    file.SetPosition(end);
    file.ReleaseBehind();
    const std::vector<char> taken = file.TakeBytes();
    ASSERT_EQ(static_cast<std::int64_t>(taken.size()), kLength);
    const FcFile whole{std::vector<char>(taken)};
    EXPECT_EQ(FirstWrongByte(whole, 0), -1);
  }
}

// Files that cannot read their bytes again keep them all.
TEST(FileObjectTest, MemoryAndWritableFilesKeepTheirBytes) {
  TempDir dir;
  const std::string path = WritePattern(dir);
  FcFile writable;
  ASSERT_TRUE(writable.Open(path, kFcOpenReadWrite));
  FcFile source;
  ASSERT_TRUE(source.Open(path, kFcOpenRead));
  FcFile memory(source.TakeBytes());
  for (FcFile* file : {&writable, &memory}) {
    file->SetPosition(kLength - 1);
    file->ReleaseBehind();
    EXPECT_TRUE(PageIsResident(file->Data() + 1));
    EXPECT_EQ(FirstWrongByte(*file, 0), -1);
  }
}

// A file created for writing keeps the same memory whatever it writes, the
// way a DWG save writes records one after another and then goes back to
// patch the start and a spot a little behind the end; the disk holds every
// byte as written, patches included, and bytes behind the memory read back
// as written.
TEST(FileObjectTest, CreatedFileHoldsTheSameMemoryWhateverItWrites) {
  TempDir dir;
  std::size_t held[2] = {};
  const std::int64_t lengths[] = {kLength / 2, kLength * 2};
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(lengths[run]);
    const std::string path = dir.path() + "written" + std::to_string(run) + ".bin";
    FcFile file;
    ASSERT_TRUE(file.Open(path, kFcOpenCreate | kFcOpenReadWrite));
    std::string expected;
    char record[1000];
    while (static_cast<std::int64_t>(expected.size()) < lengths[run]) {
      for (std::size_t i = 0; i < sizeof record; ++i) record[i] = ByteAt(static_cast<std::int64_t>(expected.size() + i));
      file.Write(record, sizeof record);
      expected.append(record, sizeof record);
    }
    const std::int64_t end = file.GetPosition();
    // Straddles the oldest bytes in memory when the file streamed.
    const std::int64_t straddling = file.GetWindowStart() > 0 ? file.GetWindowStart() - 3 : 100;
    for (const std::int64_t at : {std::int64_t{0}, straddling, end - 2000}) {
      file.SetPosition(at);
      file.Write("PATCH", 5);
      expected.replace(static_cast<std::size_t>(at), 5, "PATCH");
    }
    char back[8] = {};
    ASSERT_TRUE(file.ReadAt(0, back, 5));
    EXPECT_EQ(std::string(back, 5), "PATCH");
    ASSERT_TRUE(file.ReadAt(straddling, back, 8));
    EXPECT_EQ(std::string(back, 8), expected.substr(static_cast<std::size_t>(straddling), 8));
    file.SetPosition(end);
    ASSERT_TRUE(file.Close());
    held[run] = file.GetLargestHeld();
    const std::string onDisk = ReadWholeFile(path);
    ASSERT_EQ(onDisk.size(), expected.size());
    EXPECT_TRUE(onDisk == expected);
  }
  EXPECT_EQ(held[0], held[1]);
  EXPECT_LT(held[1], static_cast<std::size_t>(kLength / 2));
  // A save touches the window fresh: it must stay far below a megabyte.
  EXPECT_LE(held[1], std::size_t{512} << 10);
}

// A full disk stops a streaming file at the write that finds it, in the
// words a failed save shows.
TEST(FileObjectTest, CreatedFileOnAFullDiskFailsWithTheReason) {
  FcFile file;
  ASSERT_TRUE(file.Open("/dev/full", kFcOpenCreate | kFcOpenReadWrite));
  const std::vector<char> block(std::size_t{1} << 20, 'x');
  std::string reason;
  try {
    for (std::int64_t written = 0; written < kLength; written += static_cast<std::int64_t>(block.size())) {
      file.Write(block.data(), block.size());
    }
  } catch (const FcFileException& error) {
    reason = error.what();
  }
  EXPECT_EQ(reason, WriteErrorText(ENOSPC));
  EXPECT_FALSE(file.Close());
}

}  // namespace
