#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>

#include "database/dictionary.h"
#include "database/graph.h"
#include "entities/blocks/raster_image.h"
#include "files/drawing_file.h"
#include "tests/support/bmp_file.h"
#include "tests/support/dxf_groups.h"
#include "tests/support/temp_dir.h"

// A drawing of many placed pictures holds an image definition for each
// image, with the image's reactor. Opening it and saving it as DXF and as
// DWG attach every image to its definition and give it a reactor whose
// handle no other reactor holds: the work grows with the images, not with
// their square. Counted are the definitions and reactors visited to learn
// which reactor handles are in use, and the entries of the image
// dictionary looked through to find each image's definition.

namespace {

constexpr int kImages = 400;

std::string Hex(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

// Each image i has its definition, image and reactor at 0x100 + 3 i on.
std::string DrawingOfImages() {
  std::string entries;
  std::string images;
  std::string objects;
  for (int i = 0; i < kImages; ++i) {
    const std::string definition = Hex(0x100 + 3 * i);
    const std::string image = Hex(0x101 + 3 * i);
    const std::string reactor = Hex(0x102 + 3 * i);
    entries += LfGroups({{3, "PICTURE" + std::to_string(i)}, {350, definition}});
    images += LfGroups({{0, "IMAGE"}, {5, image}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbRasterImage"},
                        {90, "0"}, {10, std::to_string(i * 2)}, {20, "0"}, {30, "0"}, {11, "0.25"}, {21, "0"},
                        {31, "0"}, {12, "0"}, {22, "0.25"}, {32, "0"}, {13, "4"}, {23, "4"}, {340, definition},
                        {70, "7"}, {280, "0"}, {281, "50"}, {282, "50"}, {283, "0"}, {360, reactor}});
    objects += LfGroups({{0, "IMAGEDEF"}, {5, definition}, {330, "C1"}, {100, "AcDbRasterImageDef"}, {90, "0"},
                         {1, "a.bmp"}, {10, "4"}, {20, "4"}, {11, "1"}, {21, "1"}, {280, "1"}, {281, "0"}});
    objects += LfGroups({{0, "IMAGEDEF_REACTOR"}, {5, reactor}, {330, image}, {100, "AcDbRasterImageDefReactor"},
                         {90, "2"}, {330, image}});
  }
  const std::string dictionaries =
      LfGroups({{0, "DICTIONARY"}, {5, "C"}, {100, "AcDbDictionary"}, {3, kImageDictionaryName}, {350, "C1"},
                {0, "DICTIONARY"}, {5, "C1"}, {330, "C"}, {100, "AcDbDictionary"}}) +
      entries;
  return LfSection("HEADER", LfGroups({{9, "$ACADVER"}, {1, "AC1015"}, {9, "$HANDSEED"}, {5, "FFFFF"}})) +
         LfSection("ENTITIES", images) + LfSection("OBJECTS", dictionaries + objects) + kLfEof;
}

std::size_t ImageDictionaryWork(const FcGraph& graph) {
  const auto* images = dynamic_cast<const FcDictionary*>(graph.GetNamedObjects().GetAt(kImageDictionaryName));
  return images != nullptr ? images->GetLookUpWork() : 0;
}

// The reactors the images hold, each of the file's handle.
void ExpectReactorsOfTheFile(const FcGraph& graph) {
  int images = 0;
  for (const FcEntity* entity : *graph.GetCurrentEntitySet()) {
    const auto* image = dynamic_cast<const FcRasterImage*>(entity);
    if (image == nullptr) continue;
    ASSERT_NE(image->GetReactor(), nullptr) << images;
    EXPECT_EQ(image->GetReactorHandle(), image->GetHandle() + 1) << images;
    ++images;
  }
  EXPECT_EQ(images, kImages);
}

TEST(ImagesWithDefinitionsCostTest, OpenAndSavesAttachEachImageInProportionToTheImages) {
  const TempDir folder;
  WriteBlankBmp(folder.path() + "a.bmp", 4, 4);
  const std::string path = folder.path() + "images.dxf";
  std::ofstream(path, std::ios::binary) << DrawingOfImages();
  const std::size_t visitsBefore = ReactorVisitsOnThisThread();
  FcGraph graph;
  ASSERT_EQ(OpenDrawing(graph, path, false, nullptr), FcOpenResult::kDone);
  ExpectReactorsOfTheFile(graph);
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kDwg}) {
    const std::string saved = folder.path() + (kind == FcFileKind::kDwg ? "saved.dwg" : "saved.dxf");
    ASSERT_EQ(SaveDrawing(graph, saved, kind, false, false), FcSaveResult::kDone);
  }
  ExpectReactorsOfTheFile(graph);
  // Walking every definition and its reactors, or the dictionary, for
  // each image at the open, the save and each writer costs some kImages
  // times as much.
  EXPECT_LE(ReactorVisitsOnThisThread() - visitsBefore, 20u * kImages);
  EXPECT_LE(ImageDictionaryWork(graph), 20u * kImages);
  FcGraph reopened;
  ASSERT_EQ(OpenDrawing(reopened, folder.path() + "saved.dwg", false, nullptr), FcOpenResult::kDone);
  ExpectReactorsOfTheFile(reopened);
}

}  // namespace
