/*
 * Tests how an image definition loads a small picture file and how an image entity shows it, clips
 * it, reports a bad file and survives a trip through the drawing formats. The fixture writes a 6 x
 * 5 BMP, loads it into a definition in the drawing's image dictionary and places an image of it at
 * (10, 8). Drawing tests send the entity's primitive to a screen device at one pixel per world
 * unit and read the back buffer, so a lit pixel can be named by its world point. A derived fixture
 * adds a reactor, distinctive settings and a variables object for the DXF and DWG tests. The frame
 * link is global, so it is set before the first load and cleared before the fixture goes.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <functional>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/resbuf.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "imaging/dib.h"
#include "display/display_surface.h"
#include "display/image_primitive.h"
#include "entities/blocks/raster_image.h"
#include "tests/support/device_sizes.h"
#include "window/screen_device.h"
#include "display/view_transform.h"
#include "filers/file_object.h"
#include "imaging/jpeg_reader.h"
#include "platform/recording_frame_link.h"
#include "tests/support/colour_picture.h"
#include "tests/support/entity_record_support.h"
#include "tests/support/temp_dir.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The colour of picture pixel (i, j), with j counted from the bottom row. Over 6 x 5 pixels red
// runs from 10 to 160 and green from 40 to 200, so nothing overflows a byte, no two pixels share a
// colour and none is black, which DrawOnScreen takes for background. Pixel (4, 3) is (130, 160,
// 90).
FcColorRef BmpColor(int i, int j) {
  return MakeColorRef(static_cast<std::uint8_t>(10 + 30 * i), static_cast<std::uint8_t>(40 + 40 * j), 90);
}

// A 6 x 5 BMP file whose every pixel has its own colour.
void WriteBmp(const std::string& path) {
  // A failed ASSERT leaves just this helper, not the test that called it; the test goes on and
  // fails later where it needs the picture.
  CDib picture;
  ASSERT_TRUE(FillColourPicture(picture, 6, 5, BmpColor));
  FcFile file;
  ASSERT_TRUE(file.Open(path, kFcOpenWrite | kFcOpenCreate));
  ASSERT_TRUE(picture.WriteFile(file));
  ASSERT_TRUE(file.Close());
}

// A copy of the BMP file at `plain`, turned to 8 bits and its rows
// run-length compressed, every pixel a run of its own.
void WriteRunLengthCopy(const std::string& plain, const std::string& path) {
  CDib picture;
  ASSERT_TRUE(picture.Load(plain));
  // At 8 bits a pixel is one byte, its palette index, which is what the compressed stream stores.
  // The 30 colours fit in a 256-entry palette, so none has to be merged.
  ASSERT_TRUE(picture.ConvertBitCount(8));
  int bitCount = 0;
  int stride = 0;
  const std::uint8_t* rows = picture.GetBits(&bitCount, &stride);
  std::vector<std::uint8_t> stream;
  for (int y = 0; y < picture.GetHeight(); ++y) {
    // A run is a count byte and an index byte, and the pair 0, 0 ends a row. Six pixels take 12
    // bytes and the row end 2, so five rows take 70. Indexing by stride steps over the padding at
    // the end of a row, which must not enter the stream.
    for (int x = 0; x < picture.GetWidth(); ++x) stream.insert(stream.end(), {1, rows[y * stride + x]});
    stream.insert(stream.end(), {0, 0});
  }
  // The pair 0, 1 ends the bitmap and brings the stream to 72 bytes.
  stream.insert(stream.end(), {0, 1});
  const std::vector<std::uint8_t>& memory = picture.GetMemory();
  // The picture's memory holds the info header and colour table ahead of the rows, so this
  // difference is their length. It relies on the rows pointer pointing into that same memory
  // block.
  const auto rowsAt = static_cast<std::uint32_t>(rows - memory.data());
  std::vector<std::uint8_t> file(14);
  file[0] = 'B';
  file[1] = 'M';
  // Bytes 2 to 5 of the 14-byte file header hold the whole file's length and bytes 10 to 13 the
  // offset of the pixel data. The vector starts zeroed, so the reserved bytes between them stay 0.
  WriteLe32(file.data() + 2, static_cast<std::uint32_t>(14 + rowsAt + stream.size()));
  WriteLe32(file.data() + 10, 14 + rowsAt);
  file.insert(file.end(), memory.begin(), memory.begin() + rowsAt);
  file.insert(file.end(), stream.begin(), stream.end());
  // The header copied from memory still describes uncompressed rows. It is patched inside the
  // assembled file, after the copy, to name the compression and the stream's length, since
  // compressed rows have no size that follows from width and height.
  BitmapInfoHeader header = ReadInfoHeader(file.data() + 14);
  header.compression = kDibCompressionRle8;
  header.size_image = static_cast<std::uint32_t>(stream.size());
  WriteInfoHeader(file.data() + 14, header);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

// A drawing with an image dictionary, a definition of a 6 x 5 BMP file in
// it and an image of that definition in model space at (10, 8).
class RasterImageTest : public ::testing::Test {
 protected:
  // The link goes in first so that messages from the first load reach it. The dictionary joins the
  // drawing before the definition is put in it, and the image gets its definition before it is
  // added as an entity.
  void SetUp() override {
    SetFrameLink(&link_);
    bmpPath_ = temp_.path() + "picture.bmp";
    WriteBmp(bmpPath_);
    auto* dictionary = new FcDictionary;
    ASSERT_TRUE(graph_.AddNamedObject(kImageDictionaryName, dictionary));
    definition_ = AddDefinition(*dictionary, "picture", bmpPath_);
    image_ = new FcRasterImage;
    image_->SetImageDef(definition_);
    image_->SetInsertionPoint({10.0, 8.0});
    graph_.AddEntity(image_, false);
  }
  // The global link points at a member of this fixture, so it must be cleared before that member
  // is destroyed.
  void TearDown() override { SetFrameLink(nullptr); }

  // Makes a definition, loads its file and enters it in the dictionary under the name. The result
  // of the load is not checked here; DefinitionTakesThePictureSizes does that. The handle taken
  // from the drawing is what FindImageDef and the record tests later identify the definition by.
  FcRasterImageDef* AddDefinition(FcDictionary& dictionary, const std::string& name, const std::string& path) {
    auto* definition = new FcRasterImageDef;
    definition->SetFilePath(path);
    definition->SetLoaded(true);
    definition->Load(&graph_);
    graph_.TakeHandle(*definition);
    definition->SetDwgType(graph_.GetCustomClassType(FcRasterImageDef::kRecordName));
    dictionary.SetAt(name, definition);
    return definition;
  }

  // The image's primitive drawn through a 40 x 30 screen device showing
  // world (0, 0) to (40, 30) on black; between is called once the image
  // has made its primitive and before the primitive draws.
  Pixels DrawOnScreen(FcRasterImage& image, std::map<std::pair<int, int>, FcColorRef>* colors = nullptr,
                      const std::function<void()>& between = {}) {
    FcDisplaySurface surface(&graph_);
    auto device = std::make_unique<FcMFCDisplayDevice>();
    // The surface takes ownership of the device below, so this reference is kept for reaching the
    // screen afterwards. It is good for as long as the surface lives.
    FcMFCDisplayDevice& screen = *device;
    // The scan below counts every pixel that is not black as drawn, so the background has to be
    // black.
    screen.backgroundIndex = -1;
    screen.backgroundRgb = 0;
    screen.Resize(kDeviceWidth, kDeviceHeight);
    surface.SetDevice(std::move(device));
    surface.SetDeviceSize(kDeviceWidth, kDeviceHeight);
    FcViewTransform& view = *surface.GetView();
    // A view as wide and high as the device gives one pixel per world unit. The new corners count
    // once Update has run.
    view.x1 = kDeviceWidth;
    view.y1 = kDeviceHeight;
    view.Update();
    // The group has to be open before the entity draws, because its primitive is fetched from
    // group 0 below.
    surface.OpenGroup(image.GetHandle());
    image.Draw(&surface);
    if (between) between();
    Pixels lit;
    FcDsGroupEnts* group = surface.GetGroup(0);
    // Anything but exactly one primitive gives an empty set, so a caller that expects pixels fails
    // on its comparison instead of reaching through a null pointer.
    if (group == nullptr || group->GetCount() != 1) return lit;
    screen.BeginPaint({}, 1);
    group->GetPrimitive(0)->Draw(surface);
    screen.EndPaint();
    const QImage& buffer = screen.BackBuffer();
    for (int row = 0; row < buffer.height(); ++row) {
      for (int x = 0; x < buffer.width(); ++x) {
        const QRgb rgb = buffer.pixel(x, row);
        // The mask drops the alpha byte, which would otherwise make black pixels look lit.
        if ((rgb & 0xFFFFFF) == 0) continue;
        // Image rows run downward and world y upward, so the row is flipped: on a device 30 high,
        // row 22 is world y = 8, the picture's lower edge.
        lit.insert({x, kDeviceHeight - row});
        if (colors != nullptr) {
          (*colors)[{x, kDeviceHeight - row}] = MakeColorRef(static_cast<std::uint8_t>(qRed(rgb)),
                                                             static_cast<std::uint8_t>(qGreen(rgb)),
                                                             static_cast<std::uint8_t>(qBlue(rgb)));
        }
      }
    }
    return lit;
  }

  // The outline of a rectangle with both ends included. The set merges the corners that the two
  // loops both add: (10, 8) to (16, 13) gives 14 + 12 - 4 = 22 points.
  static Pixels Border(int x0, int y0, int x1, int y1) {
    Pixels border;
    for (int x = x0; x <= x1; ++x) border.insert({x, y0}), border.insert({x, y1});
    for (int y = y0; y <= y1; ++y) border.insert({x0, y}), border.insert({x1, y});
    return border;
  }

  RecordingFrameLink link_;
  TempDir temp_;
  std::string bmpPath_;
  FcGraph graph_;
  // Plain pointers to objects handed to the dictionary and the drawing; the fixture does not
  // delete them.
  FcRasterImageDef* definition_ = nullptr;
  FcRasterImage* image_ = nullptr;
};

// The normalized size is the pixel size divided by the width: 6 / 6 = 1 and 5 / 6. The image takes
// its pixel width from the definition it was given, as nothing in SetUp sets one.
TEST_F(RasterImageTest, DefinitionTakesThePictureSizes) {
  ASSERT_TRUE(definition_->IsImageLoaded());
  ExpectPointNear(definition_->GetPixelSize(), {6.0, 5.0}, 1e-12);
  ExpectPointNear(definition_->GetNormalizedSize(), {1.0, 5.0 / 6.0}, 1e-12);
  EXPECT_EQ(definition_->GetResolvedPath(), bmpPath_);
  EXPECT_EQ(image_->GetPixelWidth(), 6.0);
  EXPECT_EQ(image_->GetDwgType(), graph_.GetCustomClassType("IMAGE"));
}

// The entity hands its picture to the display: picture pixel (i, j) shows
// around world (10 + i, 8 + j), inside a frame in the image's colour.
TEST_F(RasterImageTest, EntityDrawsItsPictureInsideItsFrame) {
  // Looking up a point that was not lit adds a zero entry to the map, and since no picture colour
  // is 0 the comparison then fails cleanly. World (12, 10) is picture pixel (2, 2), coloured (70,
  // 120, 90).
  std::map<std::pair<int, int>, FcColorRef> colors;
  const Pixels lit = DrawOnScreen(*image_, &colors);
  EXPECT_EQ(colors[std::make_pair(12, 10)], BmpColor(2, 2));
  EXPECT_EQ(colors[std::make_pair(14, 11)], BmpColor(4, 3));
  for (const auto& point : Border(10, 8, 16, 13)) EXPECT_TRUE(lit.count(point)) << point.first << "," << point.second;
}

// A run-length-compressed file attaches and shows as the plain one does.
TEST_F(RasterImageTest, RunLengthCompressedFileShowsTheSamePicture) {
  // The plain picture is drawn first because the same definition is then given the compressed
  // file, and the image keeps using that definition. The last check pins one known colour, so two
  // equally wrong or empty pictures cannot pass as the same.
  std::map<std::pair<int, int>, FcColorRef> plain;
  DrawOnScreen(*image_, &plain);
  const std::string compressed = temp_.path() + "compressed.bmp";
  WriteRunLengthCopy(bmpPath_, compressed);
  definition_->SetFilePath(compressed);
  ASSERT_TRUE(definition_->Load(&graph_));
  std::map<std::pair<int, int>, FcColorRef> shown;
  DrawOnScreen(*image_, &shown);
  EXPECT_EQ(shown, plain);
  EXPECT_EQ(shown[std::make_pair(14, 11)], BmpColor(4, 3));
}

// With clipping on, the image shows only what its boundary keeps, polygon
// or rectangle; boundary vertices count pixels from the top-left pixel's
// centre, rows downward. With clipping off the whole picture shows.
TEST_F(RasterImageTest, ClippingShowsOnlyTheBoundarysInside) {
  // A vertex (x, y) lies at world (10 + x + 0.5, 8 + 5 - (y + 0.5)). The triangle is therefore
  // (10, 13), (16, 13), (10, 8), and the rectangle's two corners are (12, 12) and (14, 10).
  FcPoint2dArray triangle;  // the upper-left half of the picture
  triangle.AddXY(-0.5, -0.5);
  triangle.AddXY(5.5, -0.5);
  triangle.AddXY(-0.5, 4.5);
  FcPoint2dArray rectangle;  // picture pixels 2 and 3 of rows 2 and 3 from the bottom
  rectangle.AddXY(1.5, 0.5);
  rectangle.AddXY(3.5, 2.5);
  // One setup of the image and world points to check: those in shown must have their picture
  // colour, those in hidden must stay black. The type follows the boundary, 1 for two corners and
  // 2 for a polygon, and is expected even with clipping off.
  struct Case {
    const char* name;
    const FcPoint2dArray* boundary;
    std::int16_t clipping;
    std::int16_t type;
    std::vector<std::pair<int, int>> shown;
    std::vector<std::pair<int, int>> hidden;
  };
  // The triangle's slanted edge passes x = 14 at y = 8 + 4 * 5 / 6, about 11.3, so (14, 10) lies
  // below it and is hidden. At x = 12 it passes about 9.7, so (12, 11) is kept.
  const Case cases[] = {
      {"polygon, clipping off", &triangle, 0, 2, {{11, 12}, {15, 9}}, {}},
      {"polygon", &triangle, 1, 2, {{11, 12}, {12, 11}, {12, 12}}, {{15, 9}, {14, 10}}},
      {"rectangle", &rectangle, 1, 1, {{13, 11}}, {{11, 9}, {15, 12}, {11, 12}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one image, so both the boundary and the clipping flag are set anew each
    // time.
    image_->SetClipBoundary(*c.boundary);
    image_->SetClipping(c.clipping);
    EXPECT_EQ(image_->GetClipType(), c.type);
    std::map<std::pair<int, int>, FcColorRef> colors;
    const Pixels lit = DrawOnScreen(*image_, &colors);
    for (const auto& [x, y] : c.shown)
      EXPECT_EQ(colors[std::make_pair(x, y)], BmpColor(x - 10, y - 8)) << x << "," << y;
    for (const auto& [x, y] : c.hidden) EXPECT_EQ(lit.count({x, y}), 0u) << x << "," << y;
  }
}

// The display list shows the picture its primitive was made with once the
// definition unloads it or is deleted, as an undo that replaces the
// drawing's records deletes those it replaced while the list still holds
// what was drawn from them.
TEST_F(RasterImageTest, PrimitiveKeepsItsPicturePastItsDefinition) {
  std::map<std::pair<int, int>, FcColorRef> expected;
  const Pixels shown = DrawOnScreen(*image_, &expected);
  // Two empty pictures would compare equal below, so the reference must hold something.
  ASSERT_FALSE(expected.empty());
  for (const bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "the definition deleted" : "the picture unloaded");
    // A second definition of the same file, owned here and kept out of the dictionary, so the
    // callback can destroy it without touching the drawing.
    auto own = std::make_unique<FcRasterImageDef>();
    own->SetFilePath(bmpPath_);
    own->SetLoaded(true);
    ASSERT_TRUE(own->Load(&graph_));
    image_->SetImageDef(own.get());
    std::map<std::pair<int, int>, FcColorRef> colors;
    const Pixels lit = DrawOnScreen(*image_, &colors, [&] {
      // The image is pointed back at the fixture's definition first, so it does not hold a pointer
      // to the one about to be deleted. By now the primitive exists but has not drawn, so it must
      // show the picture without help from its definition.
      image_->SetImageDef(definition_);
      if (deleted) {
        own.reset();
      } else {
        own->UnloadImage();
      }
    });
    EXPECT_EQ(lit, shown);
    EXPECT_EQ(colors, expected);
  }
}

// The display flags' transparency and the clip boundary reach the image's
// primitive.
TEST_F(RasterImageTest, PrimitiveTakesTransparencyAndBoundary) {
  // The surface gets no device here: the test inspects what the primitive stores and draws no
  // pixels.
  FcPoint2dArray triangle;
  triangle.AddXY(-0.5, -0.5);
  triangle.AddXY(5.5, -0.5);
  triangle.AddXY(-0.5, 4.5);
  image_->SetClipBoundary(triangle);
  image_->SetClipping(1);
  for (const bool transparent : {false, true}) {
    SCOPED_TRACE(transparent);
    // The other flag bits are the same in both passes, so a difference in the primitive can come
    // from the transparency bit alone.
    image_->SetDisplayFlags(static_cast<std::int16_t>(7 | (transparent ? FcRasterImage::kTransparency : 0)));
    FcDisplaySurface surface(&graph_);
    surface.OpenGroup(image_->GetHandle());
    image_->Draw(&surface);
    FcDsGroupEnts* group = surface.GetGroup(0);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetCount(), 1);
    const auto* primitive = dynamic_cast<const FcDsImage*>(group->GetPrimitive(0));
    ASSERT_NE(primitive, nullptr);
    EXPECT_EQ(primitive->IsTransparent(), transparent);
    const std::vector<FcPoint2d>& clip = primitive->GetClipBoundary();
    ASSERT_EQ(clip.size(), 3u);
    // The primitive holds the boundary in picture units from the lower-left corner, shifted by
    // half a pixel and with y turned up: (-0.5, 4.5) becomes (0, 5 - 5) = (0, 0).
    ExpectPointNear(clip[0], {0.0, 5.0}, 1e-12);
    ExpectPointNear(clip[1], {6.0, 5.0}, 1e-12);
    ExpectPointNear(clip[2], {0.0, 0.0}, 1e-12);
  }
}

// A missing or malformed file is reported and the image shows its frame
// alone, at the size the definition last had.
TEST_F(RasterImageTest, UnreadableFileDrawsTheFrameOnly) {
  // The text begins with the BMP signature letters but no valid header follows them.
  const std::string broken = temp_.Write("broken.bmp", "BM this is not a bitmap");
  struct Case {
    std::string path;
    std::string message;
  };
  const Case cases[] = {{temp_.path() + "missing.bmp", "not found"}, {broken, "Can not read image file"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Old messages are dropped so that the last history line belongs to this load.
    link_.Clear();
    definition_->SetFilePath(c.path);
    EXPECT_FALSE(definition_->Load(&graph_));
    EXPECT_FALSE(definition_->IsImageLoaded());
    ASSERT_FALSE(link_.HistoryLines().empty());
    EXPECT_NE(link_.HistoryLines().back().find(c.message), std::string::npos) << link_.HistoryLines().back();
    // The whole set is compared, so a single picture pixel inside the frame would fail. The frame
    // is still 6 x 5, the size from the load in SetUp, although the path has changed since.
    EXPECT_EQ(DrawOnScreen(*image_), Border(10, 8, 16, 13));
  }
}

// The decoder's verdict is worth a box the user must confirm; the history
// line alone scrolls away while a drawing opens.
TEST_F(RasterImageTest, UndecodableJpegIsReportedInAMessageBox) {
  definition_->SetFilePath(temp_.Write("broken.jpg", "not a jpeg"));
  EXPECT_FALSE(definition_->Load(&graph_));
  // The last call recorded must be the box, so nothing may be sent to the frame after it.
  const std::vector<RecordingFrameLink::Call> calls = link_.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().message, FrameMessage::kMessageBox);
  EXPECT_EQ(calls.back().title, kJpegErrorTitle);
  EXPECT_FALSE(calls.back().text.empty());
}

// A relative path is the drawing's, even where the folder the program runs
// in holds a file of that path too.
TEST_F(RasterImageTest, RelativePathIsSearchedInTheDrawingFolderOnceItHasAName) {
  // Both folders hold sub/pic.bmp, so a search in the wrong one would also succeed; the resolved
  // path is what tells them apart. It also shows that the leading dot and the backslashes are
  // turned into a plain path under the drawing's folder.
  const std::string drawing = temp_.MakeDirectory("drawing/");
  const std::string elsewhere = temp_.MakeDirectory("elsewhere/");
  WriteBmp(temp_.MakeDirectory("drawing/sub") + "/pic.bmp");
  WriteBmp(temp_.MakeDirectory("elsewhere/sub") + "/pic.bmp");
  FcRasterImageDef definition;
  definition.SetFilePath(".\\sub\\pic.bmp");
  graph_.GetSysVars().SetDwgPrefix(drawing);
  // The folder prefix is already set, yet it is not searched while the drawing counts as untitled.
  graph_.GetSysVars().dwgtitled = 0;
  EXPECT_FALSE(definition.Load(&graph_));
  graph_.GetSysVars().dwgtitled = 1;
  EXPECT_TRUE(definition.Load(&graph_));
  EXPECT_EQ(definition.GetResolvedPath(), drawing + "sub/pic.bmp");

  // The working folder belongs to the whole process, so it is put back before the result is
  // checked and later tests start where they expect to.
  const std::filesystem::path started = std::filesystem::current_path();
  std::filesystem::current_path(elsewhere);
  const bool loaded = definition.Load(&graph_);
  std::filesystem::current_path(started);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(definition.GetResolvedPath(), drawing + "sub/pic.bmp");
}

// Rebuilding the reactors gives each definition one reactor per image that
// uses it; an image whose definition is missing leaves the drawing.
TEST_F(RasterImageTest, RebuildingReactorsAttachesImagesAndDropsOrphans) {
  auto* second = new FcRasterImage;
  second->SetImageDef(definition_);
  graph_.AddEntity(second, false);
  auto* orphan = new FcRasterImage;
  graph_.AddEntity(orphan, false);
  FcEntitySets& model = graph_.GetBlockList().GetAt(0)->GetEntities();
  ASSERT_EQ(model.GetCount(), 3);

  // Run twice on purpose: a rebuild must replace the reactors, giving 2 for the two images and not
  // 4.
  RebuildImageReactors(graph_);
  RebuildImageReactors(graph_);
  ASSERT_EQ(definition_->GetReactors().GetCount(), 2);
  // The reactor of the image added last comes first in the list.
  EXPECT_EQ(definition_->GetReactors().GetAt(0)->GetImageHandle(), second->GetHandle());
  EXPECT_EQ(definition_->GetReactors().GetAt(0)->GetOwner(), second);
  EXPECT_EQ(model.GetCount(), 2);
  EXPECT_FALSE(model.Contains(orphan));
  // No boundary was set by the test, yet the image has a rectangle round the whole picture. Its
  // far corner is (6 - 0.5, 5 - 0.5), as boundaries count from pixel centres.
  EXPECT_EQ(image_->GetClipType(), 1);
  ASSERT_EQ(image_->GetClipBoundary().count, 2);
  ExpectPointNear(image_->GetClipBoundary()[1], {5.5, 4.5}, 1e-12);
  EXPECT_EQ(FindImageDef(graph_, definition_->GetHandle()), definition_);
  // The handle is a real one but belongs to an image, and the lookup accepts definitions alone.
  EXPECT_EQ(FindImageDef(graph_, image_->GetHandle()), nullptr);
}

// Reads the record whose group 0 is next into the object: its reader's
// result, or -1 when the record is of another kind.
int ReadRecord(FcFiler& filer, FcObject& object) {
  // The null check comes before the name comparison, which needs a text. A failed read gives -1 as
  // well, and a group that was read is used up even when the name does not match. Successive calls
  // work because a record's reader leaves the next group 0 to be read.
  FcResBuf group;
  if (!filer.ReadGroup(group) || group.type != 0 || group.text == nullptr ||
      object.GetRecordName() != group.text) {
    return -1;
  }
  return object.ReadDxf(filer);
}

// Display flags are left to the callers, because the DWG test allows for a flag added in reading.
// The boundary counts are asserted equal before the loop, which indexes both arrays by the first
// one's count.
void ExpectSameImage(const FcRasterImage& read, const FcRasterImage& written) {
  ExpectSameCommonProperties(read, written);
  ExpectPointNear(read.GetInsertionPoint(), written.GetInsertionPoint(), 1e-12);
  ExpectPointNear(read.GetU(), written.GetU(), 1e-12);
  ExpectPointNear(read.GetV(), written.GetV(), 1e-12);
  EXPECT_EQ(read.GetPixelWidth(), written.GetPixelWidth());
  EXPECT_EQ(read.GetPixelHeight(), written.GetPixelHeight());
  EXPECT_EQ(read.GetBrightness(), written.GetBrightness());
  EXPECT_EQ(read.GetContrast(), written.GetContrast());
  EXPECT_EQ(read.GetFade(), written.GetFade());
  EXPECT_EQ(read.GetClipType(), written.GetClipType());
  ASSERT_EQ(read.GetClipBoundary().count, written.GetClipBoundary().count);
  for (int i = 0; i < read.GetClipBoundary().count; ++i) {
    ExpectPointNear(read.GetClipBoundary()[i], written.GetClipBoundary()[i], 1e-12);
  }
  EXPECT_EQ(read.GetImageDefHandle(), written.GetImageDefHandle());
}

// The last check compares the picture held with the flag that was written, not with the written
// object's own picture: reading a definition whose flag is set must load its file as well.
void ExpectSameDefinition(const FcRasterImageDef& read, const FcRasterImageDef& written) {
  EXPECT_EQ(read.GetHandle(), written.GetHandle());
  EXPECT_EQ(read.GetFilePath(), written.GetFilePath());
  ExpectPointNear(read.GetPixelSize(), written.GetPixelSize(), 1e-12);
  ExpectPointNear(read.GetNormalizedSize(), written.GetNormalizedSize(), 1e-12);
  EXPECT_EQ(read.GetLoaded(), written.GetLoaded());
  EXPECT_EQ(read.GetResolutionUnits(), written.GetResolutionUnits());
  EXPECT_EQ(read.IsImageLoaded(), written.GetLoaded() != 0);
}

// Gives the image and the definition settings that a record has to carry, with unlike numbers so
// that swapped fields show. Attaching the image creates the reactor that the tests fetch at index
// 0.
class RasterImageRecordTest : public RasterImageTest {
 protected:
  void SetUp() override {
    RasterImageTest::SetUp();
    image_->SetVectors({0.5, 0.25}, {-0.25, 0.5});
    image_->SetDisplaySettings(60, 40, 10);
    image_->SetDisplayFlags(FcRasterImage::kShowImage | FcRasterImage::kShowUnaligned);
    definition_->SetResolutionUnits(2);
    ASSERT_TRUE(image_->AttachImageDef(graph_));
    variables_.SetImageFrame(0);
    variables_.SetImageQuality(0);
    variables_.SetUnits(3);
    graph_.TakeHandle(variables_);
    variables_.SetDwgType(graph_.GetCustomClassType(FcRasterVariables::kRecordName));
  }

  // Belongs to the fixture and is not entered in the drawing; it gets a handle and a class type
  // from the drawing so that it can be written as a record.
  FcRasterVariables variables_;
};

// Three writes give four records, because a definition writes its reactor ahead of itself. The
// reads must follow that order.
TEST_F(RasterImageRecordTest, DxfRoundTripsInBothForms) {
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(static_cast<int>(kind));
    FcFiler filer;
    StartMemory(filer, kind, &graph_);
    ASSERT_EQ(definition_->WriteDxf(filer), kFcStatusOk);
    ASSERT_EQ(variables_.WriteDxf(filer), kFcStatusOk);
    ASSERT_EQ(image_->WriteDxf(filer), kFcStatusOk);
    // A group 0 after the image's record marks its end, as the next record does for the others.
    // The filer is then rewound to read from the start.
    filer.WriteString(0, "EOF");
    filer.Seek(0, FcSeekOrigin::kBegin);

    FcRasterImageDefReactor reactor;
    FcRasterImageDef definition;
    FcRasterVariables variables;
    FcRasterImage image;
    ASSERT_EQ(ReadRecord(filer, reactor), kFcStatusOk);
    ASSERT_EQ(ReadRecord(filer, definition), kFcStatusOk);
    ASSERT_EQ(ReadRecord(filer, variables), kFcStatusOk);
    ASSERT_EQ(ReadRecord(filer, image), kFcStatusOk);
    const FcRasterImageDefReactor& written = *definition_->GetReactors().GetAt(0);
    EXPECT_EQ(reactor.GetHandle(), written.GetHandle());
    EXPECT_EQ(reactor.GetImageHandle(), image_->GetHandle());
    EXPECT_EQ(reactor.GetClassVersion(), 2);
    ExpectSameDefinition(definition, *definition_);
    EXPECT_EQ(variables.GetImageFrame(), 0);
    EXPECT_EQ(variables.GetImageQuality(), 0);
    EXPECT_EQ(variables.GetUnits(), 3);
    ExpectSameImage(image, *image_);
    EXPECT_EQ(image.GetDisplayFlags(), image_->GetDisplayFlags());
  }
}

// There is no rewind between writing and reading. ReadDwg is passed just the filer, so a new
// object must be given its handle and class type beforehand.
TEST_F(RasterImageRecordTest, DwgRoundTrip) {
  FcFilerDwg filer;
  StartMemory(filer, FcFileKind::kDwg, &graph_);
  filer.WriteRawByte(0);
  ASSERT_EQ(definition_->WriteDwg(filer), kFcStatusOk);
  ASSERT_EQ(variables_.WriteDwg(filer), kFcStatusOk);

  const FcRasterImageDefReactor& writtenReactor = *definition_->GetReactors().GetAt(0);
  FcRasterImageDefReactor reactor;
  reactor.SetHandle(writtenReactor.GetHandle());
  reactor.SetDwgType(writtenReactor.GetDwgType());
  ASSERT_EQ(reactor.ReadDwg(filer), kFcStatusOk);
  EXPECT_EQ(reactor.GetImageHandle(), image_->GetHandle());
  FcRasterImageDef definition;
  definition.SetHandle(definition_->GetHandle());
  definition.SetDwgType(definition_->GetDwgType());
  ASSERT_EQ(definition.ReadDwg(filer), kFcStatusOk);
  ExpectSameDefinition(definition, *definition_);
  FcRasterVariables variables;
  variables.SetHandle(variables_.GetHandle());
  variables.SetDwgType(variables_.GetDwgType());
  ASSERT_EQ(variables.ReadDwg(filer), kFcStatusOk);
  EXPECT_EQ(variables.GetImageFrame(), 0);
  EXPECT_EQ(variables.GetUnits(), 3);

  std::unique_ptr<FcRasterImage> image = DwgRoundTrip(*image_, graph_);
  ASSERT_NE(image, nullptr);
  ExpectSameImage(*image, *image_);
  // SetUp already set the unaligned flag, so the expected value equals the written one; the OR
  // states that a DWG read leaves that flag set.
  EXPECT_EQ(image->GetDisplayFlags(), image_->GetDisplayFlags() | FcRasterImage::kShowUnaligned);
}

// A definition read with its loaded flag clear, from either file kind, is
// loaded and let go again: it holds no picture but takes its sizes from the
// file; without the file the sizes stay as read.
TEST_F(RasterImageRecordTest, UnloadedDefinitionTakesTheFileSizesAndHoldsNoPicture) {
  struct Case {
    const char* name;
    bool dwg;
    bool fileThere;
  };
  for (const Case& c : {Case{"dxf", false, true}, Case{"dwg", true, true}, Case{"dxf without file", false, false}}) {
    SCOPED_TRACE(c.name);
    definition_->SetFilePath(c.fileThere ? bmpPath_ : temp_.path() + "missing.bmp");
    definition_->SetLoaded(false);
    // A size that is not the file's goes into the record. Afterwards 6 x 5 shows that the file was
    // opened in reading, and 40 x 20 that the record's size was kept.
    definition_->SetPixelSize({40.0, 20.0});
    FcRasterImageDef definition;
    if (c.dwg) {
      FcFilerDwg filer;
      StartMemory(filer, FcFileKind::kDwg, &graph_);
      filer.WriteRawByte(0);
      ASSERT_EQ(definition_->WriteDwg(filer), kFcStatusOk);
      FcRasterImageDefReactor reactor;
      reactor.SetHandle(definition_->GetReactors().GetAt(0)->GetHandle());
      reactor.SetDwgType(definition_->GetReactors().GetAt(0)->GetDwgType());
      // The reactor was written ahead of the definition, so it is read first though the test does
      // not look at it.
      ASSERT_EQ(reactor.ReadDwg(filer), kFcStatusOk);
      definition.SetHandle(definition_->GetHandle());
      definition.SetDwgType(definition_->GetDwgType());
      ASSERT_EQ(definition.ReadDwg(filer), kFcStatusOk);
    } else {
      FcFiler filer;
      StartMemory(filer, FcFileKind::kAsciiDxf, &graph_);
      definition_->WriteDxf(filer);
      filer.WriteString(0, "EOF");
      filer.Seek(0, FcSeekOrigin::kBegin);
      FcRasterImageDefReactor reactor;
      ASSERT_EQ(ReadRecord(filer, reactor), kFcStatusOk);
      ASSERT_EQ(ReadRecord(filer, definition), kFcStatusOk);
    }
    EXPECT_FALSE(definition.IsImageLoaded());
    EXPECT_EQ(definition.GetLoaded(), 0);
    EXPECT_EQ(definition.GetFilePath(), definition_->GetFilePath());
    ExpectPointNear(definition.GetPixelSize(), c.fileThere ? FcPoint2d{6.0, 5.0} : FcPoint2d{40.0, 20.0}, 1e-12);
    EXPECT_EQ(definition.GetResolvedPath(), c.fileThere ? bmpPath_ : "");
  }
}

}  // namespace
