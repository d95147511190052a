#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "database/dictionary.h"
#include "entities/blocks/raster_image.h"
#include "files/drawing_file.h"
#include "files/graph_insert.h"
#include "platform/frame_link.h"
#include "platform/recording_frame_link.h"
#include "tests/support/bmp_file.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/whole_file.h"

namespace {

const std::pair<const char*, FcFileKind> kFiles[] = {{"site.dxf", FcFileKind::kAsciiDxf},
                                                     {"site.dwg", FcFileKind::kDwg}};

// A drawing of maps/ holding, in a block of its own, an image of
// img/site.bmp kept under the saved path, loaded from there as opening the
// drawing loads it.
class ImagePathSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBlankBmp(dir_.path() + "img/site.bmp", 4, 2);
    maps_ = dir_.MakeDirectory("maps/");
    SetFrameLink(&link_);
  }
  void TearDown() override { SetFrameLink(nullptr); }

  FcRasterImageDef* MakeDrawing(FcGraph& graph, const std::string& savedPath) {
    graph.GetSysVars().SetDwgPrefix(maps_);
    graph.GetSysVars().dwgtitled = 1;
    FcRasterImage* image = nullptr;
    block_ = DefineTestBlock(graph, "Site", [&](FcGraph& block) { image = AddImageOf(block, savedPath, "site"); });
    FcRasterImageDef* definition = image->GetImageDef();
    definition->SetLoaded(true);
    EXPECT_TRUE(definition->Load(&graph));
    image->SetPixelSize(4, 2);
    return definition;
  }

  // The file opened into a new drawing, as the program opens it: its image
  // definition, which must have found the picture.
  void ExpectPictureFound(const std::string& path, const std::string& savedPath) {
    link_.Clear();
    FcGraph opened;
    ASSERT_EQ(OpenDrawing(opened, path, false, nullptr), FcOpenResult::kDone);
    const auto* images = dynamic_cast<const FcDictionary*>(opened.GetNamedObjects().GetAt(kImageDictionaryName));
    ASSERT_NE(images, nullptr);
    ASSERT_EQ(images->GetEntryCount(), 1);
    const auto* read = dynamic_cast<const FcRasterImageDef*>(images->GetEntry(0).object);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetFilePath(), savedPath);
    EXPECT_TRUE(read->IsImageLoaded());
    std::error_code error;
    EXPECT_TRUE(std::filesystem::equivalent(read->GetResolvedPath(), dir_.path() + "img/site.bmp", error));
    for (const std::string& line : link_.HistoryLines()) EXPECT_EQ(line.find("not found"), std::string::npos) << line;
  }

  TempDir dir_;
  std::string maps_;
  FcBlock* block_ = nullptr;
  RecordingFrameLink link_;
};

// Saved as, or written out as a block, into another folder, the drawing
// takes its relative image paths along: the copy opened from there shows
// the picture, and the drawing in memory names it as its file does.
TEST_F(ImagePathSaveTest, AFileSavedIntoAnotherFolderFindsItsImageFromThere) {
  const std::string deep = dir_.MakeDirectory("other/deep/");
  for (const auto& [name, kind] : kFiles) {
    SCOPED_TRACE(name);
    FcGraph graph;
    FcRasterImageDef* definition = MakeDrawing(graph, "..\\img\\site.bmp");

    const std::unique_ptr<FcGraph> written = CreateFromBlock(graph, *block_);
    ASSERT_NE(written, nullptr);
    ASSERT_EQ(SaveDrawing(*written, deep + "block-" + name, kind, false, false), FcSaveResult::kDone);
    ExpectPictureFound(deep + "block-" + name, "../../img/site.bmp");

    ASSERT_EQ(SaveDrawing(graph, deep + name, kind, false, false), FcSaveResult::kDone);
    EXPECT_EQ(definition->GetFilePath(), "../../img/site.bmp");
    ExpectPictureFound(deep + name, "../../img/site.bmp");
  }
}

// The drawing's own folder, a failed save and the autosave's copy keep the
// path the user chose, byte for byte.
TEST_F(ImagePathSaveTest, TheOwnFolderAFailedSaveAndACopyKeepThePathAsItWas) {
  const std::string saved = "..\\img\\site.bmp";
  const std::string copies = dir_.MakeDirectory("autosave/");
  for (const auto& [name, kind] : kFiles) {
    SCOPED_TRACE(name);
    FcGraph graph;
    FcRasterImageDef* definition = MakeDrawing(graph, saved);

    ASSERT_EQ(SaveDrawing(graph, maps_ + name, kind, false, false), FcSaveResult::kDone);
    EXPECT_EQ(definition->GetFilePath(), saved);
    ExpectPictureFound(maps_ + name, saved);

    EXPECT_NE(SaveDrawing(graph, dir_.path() + "missing/" + name, kind, false, false), FcSaveResult::kDone);
    EXPECT_EQ(definition->GetFilePath(), saved);

    // The copy is always DXF, which holds the path as it is.
    ASSERT_EQ(WriteDxf(graph, copies + name, false), FcSaveResult::kDone);
    EXPECT_EQ(definition->GetFilePath(), saved);
    EXPECT_NE(ReadWholeFile(copies + name).find(saved), std::string::npos);
  }
}

}  // namespace
