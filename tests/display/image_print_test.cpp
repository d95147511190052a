#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/dictionary.h"
#include "database/graph.h"
#include "display/bitmap_helpers.h"
#include "display/image_primitive.h"
#include "display/print_pass.h"
#include "entities/blocks/raster_image.h"
#include "tests/support/colour_picture.h"
#include "tests/support/recording_device.h"

namespace {

constexpr int kPictureWidth = 6;
constexpr int kPictureHeight = 5;

FcColorRef PictureColor(int i, int j) {
  return MakeColorRef(static_cast<std::uint8_t>(20 + 40 * i), static_cast<std::uint8_t>(30 + 50 * j), 200);
}

// What each print bitmap brought: its place, and whether it holds the
// picture's colour at the middle of every picture pixel that falls in it.
struct PrintedBand {
  int y = 0;
  int width = 0;
  int height = 0;
};

// A print device that keeps the print's bitmaps, with the rotation and
// offset it was given.
class BitmapLog : public RecordingDevice {
 public:
  void BeginPrint(FcDeviceContext*, int x, int y, int turns) override {
    printOffsetX = x;
    printOffsetY = y;
    printQuarterTurns = turns;
  }
  void DrawBitmapRotated(int x, int y, int width, int height, const FcBitmap* bitmap) override {
    Bands().push_back({y, width, height});
    for (int j = 0; j < kPictureHeight; ++j) {
      for (int i = 0; i < kPictureWidth; ++i) {
        const FcDevicePoint p = Turned(Unit() * i + Unit() / 2, Unit() * j + Unit() / 2);
        if (p.y < y || p.y >= y + height) continue;
        Colors().push_back(bitmap->GetPixel(p.x - x, p.y - y) == PictureColor(i, j));
      }
    }
  }
  // The device point of a point on the unturned page.
  FcDevicePoint Turned(int x, int y) const {
    switch (printQuarterTurns) {
      case 1:
        return {width - y + printOffsetX, x + printOffsetY};
      case 2:
        return {width - x + printOffsetX, height - y + printOffsetY};
      case 3:
        return {y + printOffsetX, height - x + printOffsetY};
      default:
        return {x + printOffsetX, y + printOffsetY};
    }
  }
  static int& Unit() {  // device pixels per picture pixel
    static int unit = 1;
    return unit;
  }
  static std::vector<PrintedBand>& Bands() {
    static std::vector<PrintedBand> bands;
    return bands;
  }
  static std::vector<bool>& Colors() {
    static std::vector<bool> colors;
    return colors;
  }
  static std::unique_ptr<FcDisplayDevice> Make() { return std::make_unique<BitmapLog>(); }
};

// An image filling the page prints its picture, the page turned or not,
// in bands of rows: a page of 9000 x 7500 printer pixels is more than a
// screen's bitmap may hold at once, and no band holds more than an eighth
// of it. The picture pixels magnified to a run of the row each are looked
// up once for the run: a lookup for every printer pixel made the page cost
// tens of millions.
TEST(ImagePrintTest, AnImageFillingThePagePrintsInBoundedBands) {
  FcGraph graph;
  auto* dictionary = new FcDictionary;
  ASSERT_TRUE(graph.AddNamedObject(kImageDictionaryName, dictionary));
  auto* definition = new FcRasterImageDef;
  dictionary->SetAt("picture", definition);
  ASSERT_TRUE(FillColourPicture(definition->GetPicture(), kPictureWidth, kPictureHeight, PictureColor));
  definition->SetPixelSize({kPictureWidth, kPictureHeight});
  auto* image = new FcRasterImage;
  image->SetImageDef(definition);
  graph.AddEntity(image, false);

  struct Case {
    int unit;
    int turns;
  };
  const Case cases[] = {{1500, 0}, {400, 1}, {100, 2}, {100, 3}};
  SetPrintDeviceFactory(&BitmapLog::Make);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.unit) + " pixels a unit, " + std::to_string(c.turns) + " quarter turns");
    BitmapLog::Unit() = c.unit;
    BitmapLog::Bands().clear();
    BitmapLog::Colors().clear();
    const std::int64_t lookupsBefore = FcDsImage::PicturePixelLookups();
    const int width = kPictureWidth * c.unit;
    const int height = kPictureHeight * c.unit;
    EXPECT_TRUE(graph.PrintWindow(nullptr, width, height, 7, 9, c.turns, 0, {0, 0}, {kPictureWidth, kPictureHeight},
                                  c.unit, 600));
    ASSERT_FALSE(BitmapLog::Bands().empty());
    const int across = c.turns % 2 == 0 ? width : height;
    const int along = c.turns % 2 == 0 ? height : width;
    int covered = 0;
    for (const PrintedBand& band : BitmapLog::Bands()) {
      if (covered != 0) {
        EXPECT_EQ(band.y, BitmapLog::Bands().front().y + covered);
      }
      EXPECT_GE(band.width, across);
      EXPECT_LE(std::int64_t{band.width} * band.height, std::int64_t{1} << 23);
      covered += band.height;
    }
    EXPECT_GE(covered, along);
    EXPECT_LE(FcDsImage::PicturePixelLookups() - lookupsBefore, std::int64_t{along} * kPictureWidth);
    EXPECT_EQ(BitmapLog::Colors(), std::vector<bool>(kPictureWidth * kPictureHeight, true));
  }
  SetPrintDeviceFactory(nullptr);
}

}  // namespace
