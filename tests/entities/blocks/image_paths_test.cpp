#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/dictionary.h"
#include "database/graph.h"
#include "entities/blocks/image_paths.h"
#include "entities/blocks/raster_image.h"
#include "platform/frame_link.h"
#include "platform/recording_frame_link.h"
#include "tests/support/bmp_file.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(ImagePathsTest, RelativePathsClimbFromTheFolderOrFailWithoutACommonFolder) {
  struct Case {
    const char* folder;
    const char* file;
    const char* relative;
  };
  const Case cases[] = {
      {"/work/maps/", "/work/img/site.bmp", "../img/site.bmp"},
      {"/work/maps/", "/work/maps/site.bmp", "./site.bmp"},
      {"/work/", "/work/img/sub/site.bmp", "./img/sub/site.bmp"},
      {"/work/a/b/", "/work/site.bmp", "../../site.bmp"},
      {"/Work/Maps/", "/work/img/site.bmp", "../img/site.bmp"},
      {"C:\\work\\maps\\", "C:\\work\\img\\site.bmp", "../img/site.bmp"},
      {"/work/maps/", "/mnt/disk/site.bmp", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RelativeImagePath(c.folder, c.file), c.relative) << c.folder << " " << c.file;
}

// A drawing in maps/ whose definition was loaded from there, as opening it
// from there loads it.
class ImagePathRebaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBlankBmp(dir_.path() + "img/site.bmp", 4, 2);
    WriteBlankBmp(dir_.path() + "maps/local.bmp", 4, 2);
    WriteBlankBmp(dir_.path() + "maps/sub/near.bmp", 4, 2);
    graph_.GetSysVars().SetDwgPrefix(dir_.MakeDirectory("maps/"));
    graph_.GetSysVars().dwgtitled = 1;
    images_ = new FcDictionary;
    ASSERT_TRUE(graph_.AddNamedObject(kImageDictionaryName, images_));
    SetFrameLink(&link_);
  }
  void TearDown() override { SetFrameLink(nullptr); }

  FcRasterImageDef* AddDefinition(const std::string& savedPath) {
    auto* definition = new FcRasterImageDef;
    definition->SetFilePath(savedPath);
    definition->Load(&graph_);
    images_->SetAt("image" + std::to_string(images_->GetEntryCount()), definition);
    return definition;
  }

  TempDir dir_;
  FcGraph graph_;
  FcDictionary* images_ = nullptr;
  RecordingFrameLink link_;
};

// Only a relative path whose file was found follows the drawing into
// another folder; the rest are what the user chose and stay.
TEST_F(ImagePathRebaseTest, ARelativePathOfAFoundImageStartsFromTheNewFolder) {
  const std::string root = dir_.path();
  const std::string deep = dir_.MakeDirectory("other/deep/");
  struct Case {
    std::string saved;
    std::string folder;
    std::string rebased;
  };
  const std::vector<Case> cases = {
      {"../img/site.bmp", deep, "../../img/site.bmp"},
      {"..\\img\\site.bmp", deep, "../../img/site.bmp"},
      {"./local.bmp", deep, "../../maps/local.bmp"},
      {"sub/near.bmp", deep, "../../maps/sub/near.bmp"},
      {"../img/site.bmp", root, "./img/site.bmp"},
      // Not found: nothing tells where it is.
      {"../img/gone.bmp", deep, "../img/gone.bmp"},
      {root + "img/site.bmp", deep, root + "img/site.bmp"},
      {"local.bmp", deep, "local.bmp"},
      // No leading folder in common: the full path.
      {"../img/site.bmp", "/kovra-elsewhere/", root + "img/site.bmp"},
      // Already leads to the file from there.
      {"../img/site.bmp", dir_.MakeDirectory("twin/"), "../img/site.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved + " into " + c.folder);
    FcRasterImageDef* definition = AddDefinition(c.saved);
    const std::vector<FcImagePathChange> changes = RebaseImagePaths(graph_, c.folder);
    EXPECT_EQ(definition->GetFilePath(), c.rebased);
    const bool changed = c.rebased != c.saved;
    ASSERT_EQ(changes.size(), changed ? 1u : 0u);
    RestoreImagePaths(changes);
    EXPECT_EQ(definition->GetFilePath(), c.saved);
    images_->RemoveAt(images_->GetEntryCount() - 1);
  }
}

// The drawing's own folder, however it is written, leaves every path as
// the user or the file had it, backslashes and all.
TEST_F(ImagePathRebaseTest, TheDrawingsOwnFolderLeavesEveryPathAsItWas) {
  FcRasterImageDef* definition = AddDefinition("..\\img\\site.bmp");
  ASSERT_FALSE(definition->GetResolvedPath().empty());
  for (const std::string& folder : {dir_.path() + "maps/", dir_.path() + "maps/../maps/", dir_.path() + "maps"}) {
    EXPECT_TRUE(RebaseImagePaths(graph_, folder).empty()) << folder;
    EXPECT_EQ(definition->GetFilePath(), "..\\img\\site.bmp");
  }
}

}  // namespace
