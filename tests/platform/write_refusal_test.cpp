#include "platform/write_refusal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/unwritable_folder.h"

namespace {

constexpr const char* kProtected = "the file is write-protected and was left as it is";
constexpr const char* kFolder = "you have no permission to write in its folder";

struct RefusalCase {
  const char* name;
  std::string path;
  std::string refusal;
};

// A folder with a file anyone may write and one nobody may.
class WriteRefusalTest : public ::testing::Test {
 protected:
  WriteRefusalTest() {
    writable_ = dir_.Write("plan.dxf");
    readOnly_ = dir_.Write("kept.dxf");
    std::filesystem::permissions(readOnly_, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                std::filesystem::perms::others_read);
  }

  static void Check(const RefusalCase& c) { EXPECT_EQ(WriteRefusal(c.path), c.refusal) << c.name; }

  TempDir dir_;
  std::string writable_;
  std::string readOnly_;
};

// The file's own permission bits bite even for root.
TEST_F(WriteRefusalTest, OnlyTheFilesOwnPermissionsRefuseInAWritableFolder) {
  const RefusalCase cases[] = {
      {"writable file", writable_, ""},
      {"new name", dir_.path() + "new.dxf", ""},
      {"file with mode 0444", readOnly_, kProtected},
      // The write itself says that the folder is missing.
      {"missing folder", dir_.path() + "missing/plan.dxf", ""},
  };
  for (const RefusalCase& c : cases) Check(c);
}

// A folder that takes no new file refuses a save even over a file that
// may be written: the save renames a new file over it.
TEST_F(WriteRefusalTest, AFolderTheUserMayNotWriteInIsNamedAsTheCause) {
  const UnwritableFolder locked(dir_.path());
  if (!locked.Bites()) GTEST_SKIP() << "this user writes in any folder";
  const RefusalCase cases[] = {
      {"writable file", writable_, kFolder},
      {"new name", dir_.path() + "new.dxf", kFolder},
      {"file with mode 0444", readOnly_, kProtected},
  };
  for (const RefusalCase& c : cases) Check(c);
}

}  // namespace
