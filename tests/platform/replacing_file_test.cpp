#include "platform/replacing_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/folder_names.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

namespace {

namespace fs = std::filesystem;

// A write that fails anywhere, in the write itself, in bytes the stream
// buffered and sends only at the flush, or in putting the file in place,
// fails the file with the reason: the old file stays and nothing else is
// left in its folder.
TEST(ReplacingFileTest, AFailureAnywhereLeavesTheOldFile) {
  TempDir dir;
  const std::string old = "the file as it was\n";
  const std::string large(std::size_t{1} << 18, 'x');
  struct Case {
    const char* name;
    rlim_t limit;
    std::string bytes;
    // Done between the writes and the commit.
    std::function<void(const std::string& folder)> meanwhile;
    // The failure shows only at the commit.
    bool buffered;
    const char* why;
  } cases[] = {
      {"the disk fills in a write", 1000, large, nullptr, false, "the file would be larger than the system allows"},
      {"the disk fills at the flush", 8, "more than eight bytes", nullptr, true,
       "the file would be larger than the system allows"},
      {"the folder goes before the close", RLIM_INFINITY, "new",
       [](const std::string& folder) { fs::remove_all(folder); }, true, "the folder does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir.path() + "folder/";
    fs::create_directories(folder);
    const std::string target = folder + "plan.out";
    std::ofstream(target) << old;
    FcReplacingFile file;
    bool committed = true;
    {
      const FileSizeLimit limit(c.limit);
      ASSERT_TRUE(file.Open(target));
      file.Write(c.bytes);
      EXPECT_EQ(file.FailureText().empty(), c.buffered);
      if (c.meanwhile) c.meanwhile(folder);
      committed = file.Commit();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(file.FailureText(), c.why);
    if (fs::exists(folder)) {
      EXPECT_EQ(ReadWholeFile(target), old);
      EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"plan.out"});
    }
    fs::remove_all(folder);
  }
}

// A file of many megabytes, whether its bytes come through Write or the
// stream, arrives whole and the stream knows where it is; a disk that fills
// half-way, or a file abandoned unfinished, leaves the old file.
TEST(ReplacingFileTest, ALargeFileArrivesWholeOrNotAtAll) {
  TempDir dir;
  const std::string target = dir.path() + "plan.out";
  const std::string old = "the file as it was\n";
  const std::size_t piece = std::size_t{1} << 20;
  const int pieces = 40;
  // Once a write failed the stream stays where it was.
  const auto write = [&](FcReplacingFile& file, bool whole = false) {
    for (int i = 0; i < pieces; ++i) {
      const std::string bytes(piece, static_cast<char>('a' + i % 26));
      if (i % 2 == 0) {
        file.Write(bytes);
      } else {
        if (whole) {
          EXPECT_EQ(std::ftell(file.GetStream()), static_cast<long>(piece * i));
        }
        std::fwrite(bytes.data(), 1, bytes.size(), file.GetStream());
      }
    }
  };
  {
    std::ofstream(target) << old;
    FcReplacingFile file;
    ASSERT_TRUE(file.Open(target));
    write(file, true);
    ASSERT_TRUE(file.Commit()) << file.FailureText();
    const std::string written = ReadWholeFile(target);
    ASSERT_EQ(written.size(), piece * pieces);
    for (int i = 0; i < pieces; ++i) EXPECT_EQ(written[piece * i + piece / 2], 'a' + i % 26) << i;
  }
  {
    std::ofstream(target) << old;
    FcReplacingFile file;
    const FileSizeLimit limit(piece * pieces / 2);
    ASSERT_TRUE(file.Open(target));
    write(file);
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.FailureText(), "the file would be larger than the system allows");
  }
  EXPECT_EQ(ReadWholeFile(target), old);
  {
    FcReplacingFile file;
    ASSERT_TRUE(file.Open(target));
    write(file);
  }
  EXPECT_EQ(ReadWholeFile(target), old);
  EXPECT_EQ(NamesIn(dir.path()), std::vector<std::string>{"plan.out"});
}

// A device is written straight, and one that refuses the bytes at the
// flush fails the file.
TEST(ReplacingFileTest, AFullDeviceFailsAtTheFlush) {
  FcReplacingFile file;
  ASSERT_TRUE(file.Open("/dev/full"));
  file.Write("a few bytes");
  EXPECT_TRUE(file.FailureText().empty());
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(file.FailureText(), "there is no space left on the disk");
}

// Names in letters beyond ASCII, in the folder and the file, are written
// and replaced as any other.
TEST(ReplacingFileTest, ANameBeyondAsciiIsWrittenAndReplaced) {
  TempDir dir;
  const std::string folder = dir.path() + "Grundriß 図面/";
  fs::create_directory(folder);
  const std::string target = folder + "Ära – plan.svg";
  for (const char* bytes : {"first", "second"}) {
    SCOPED_TRACE(bytes);
    FcReplacingFile file;
    ASSERT_TRUE(file.Open(target));
    file.Write(bytes);
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(ReadWholeFile(target), bytes);
    EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"Ära – plan.svg"});
  }
}

}  // namespace
