#include "platform/piped_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

namespace {

namespace fs = std::filesystem;

// The writer's side, as a program that opens its output by name: more
// bytes than a pipe holds, so that the copy must keep up with them.
bool WriteThrough(FcPipedFile& piped, const std::string& bytes) {
  const int out = ::open(piped.PipePath().c_str(), O_WRONLY | O_CLOEXEC);
  if (out < 0) return false;
  piped.Start();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(out, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  ::close(out);
  return done == bytes.size();
}

// The bytes the writer sent reach the file whole, or the file fails with
// the reason and the old one stays; the pipe and its folder go either way.
TEST(PipedFileTest, TheFileIsWholeOrTheOldOneStays) {
  TempDir dir;
  const std::string target = dir.path() + "printed.pdf";
  std::string bytes;
  for (int i = 0; bytes.size() < (std::size_t{1} << 20); ++i) bytes += "line " + std::to_string(i) + "\n";
  const struct {
    const char* name;
    rlim_t limit;
    bool written;
    const char* why;
  } cases[] = {
      {"the disk takes it all", RLIM_INFINITY, true, ""},
      {"the disk fills part-way", 100000, false, "the file would be larger than the system allows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(target) << "old";
    FcPipedFile piped;
    bool committed = false;
    std::string pipe;
    {
      const FileSizeLimit limit(c.limit);
      ASSERT_TRUE(piped.Open(target));
      pipe = piped.PipePath();
      EXPECT_TRUE(WriteThrough(piped, bytes));
      committed = piped.Commit();
    }
    EXPECT_EQ(committed, c.written);
    EXPECT_EQ(piped.FailureText(), c.why);
    EXPECT_EQ(ReadWholeFile(target), c.written ? bytes : "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
    EXPECT_FALSE(fs::exists(fs::path(pipe).parent_path()));
  }
}

// A job given up while its writer still holds the pipe open ends at once
// and leaves the old file.
TEST(PipedFileTest, AbandoningDoesNotWaitForTheWriter) {
  TempDir dir;
  const std::string target = dir.path() + "printed.pdf";
  std::ofstream(target) << "old";
  FcPipedFile piped;
  ASSERT_TRUE(piped.Open(target));
  const int out = ::open(piped.PipePath().c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(out, 0);
  piped.Start();
  ASSERT_EQ(::write(out, "half", 4), 4);
  piped.Abandon();
  ::close(out);
  EXPECT_EQ(ReadWholeFile(target), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), 1);
}

// A target that cannot be written is told before any writer starts.
TEST(PipedFileTest, AMissingFolderIsToldAtOpen) {
  TempDir dir;
  FcPipedFile piped;
  EXPECT_FALSE(piped.Open(dir.path() + "missing/printed.pdf"));
  EXPECT_EQ(piped.FailureText(), "the folder does not exist");
  EXPECT_TRUE(piped.PipePath().empty());
}

}  // namespace
