#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/dictionary.h"
#include "database/graph.h"
#include "display/bitmap_helpers.h"
#include "display/print_pass.h"
#include "entities/raster_image.h"
#include "tests/support/recording_device.h"

namespace {

constexpr int kPictureWidth = 6;
constexpr int kPictureHeight = 5;

FcColorRef PictureColor(int i, int j) {
  return MakeColorRef(static_cast<std::uint8_t>(20 + 40 * i), static_cast<std::uint8_t>(30 + 50 * j), 200);
}

// What each print bitmap brought: its place, and the colour it holds at
// the middle of every picture pixel that falls in it.
struct PrintedBand {
  int y = 0;
  int width = 0;
  int height = 0;
};

class BitmapLog : public RecordingDevice {
 public:
  static constexpr int kUnit = 1500;  // device pixels per picture pixel

  void DrawBitmapRotated(int x, int y, int width, int height, const FcBitmap* bitmap) override {
    Bands().push_back({y, width, height});
    for (int j = 0; j < kPictureHeight; ++j) {
      for (int i = 0; i < kPictureWidth; ++i) {
        const int px = kUnit * i + kUnit / 2 - x;
        const int py = kUnit * j + kUnit / 2 - y;
        if (py < 0 || py >= height) continue;
        Colors().push_back(bitmap->GetPixel(px, py) == PictureColor(i, j));
      }
    }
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

// An image filling a page of 9000 x 7500 printer pixels, more than a
// screen's bitmap may hold at once, prints its picture in bands of rows,
// none of them more than a small part of the page, together covering it.
TEST(ImagePrintTest, AnImageLargerThanAScreenPrintsInBoundedBands) {
  FcGraph graph;
  auto* dictionary = new FcDictionary;
  ASSERT_TRUE(graph.AddNamedObject(kImageDictionaryName, dictionary));
  auto* definition = new FcRasterImageDef;
  dictionary->SetAt("picture", definition);
  CDib& picture = definition->GetPicture();
  ASSERT_TRUE(picture.CreateBlank(24, kPictureWidth, kPictureHeight));
  int bitCount = 0;
  int stride = 0;
  std::uint8_t* bits = picture.GetBits(&bitCount, &stride);
  for (int j = 0; j < kPictureHeight; ++j) {
    for (int i = 0; i < kPictureWidth; ++i) {
      const FcColorRef color = PictureColor(i, j);
      std::uint8_t* pixel = bits + j * stride + i * 3;
      pixel[0] = static_cast<std::uint8_t>(color >> 16);
      pixel[1] = static_cast<std::uint8_t>(color >> 8);
      pixel[2] = static_cast<std::uint8_t>(color);
    }
  }
  definition->SetPixelSize({kPictureWidth, kPictureHeight});
  auto* image = new FcRasterImage;
  image->SetImageDef(definition);
  graph.AddEntity(image, false);

  BitmapLog::Bands().clear();
  BitmapLog::Colors().clear();
  SetPrintDeviceFactory(&BitmapLog::Make);
  const int width = kPictureWidth * BitmapLog::kUnit;
  const int height = kPictureHeight * BitmapLog::kUnit;
  EXPECT_TRUE(graph.PrintWindow(nullptr, width, height, 0, 0, 0, 0, {0, 0}, {kPictureWidth, kPictureHeight},
                                BitmapLog::kUnit, 600));
  SetPrintDeviceFactory(nullptr);

  ASSERT_FALSE(BitmapLog::Bands().empty());
  int covered = 0;
  for (const PrintedBand& band : BitmapLog::Bands()) {
    EXPECT_EQ(band.y, covered);
    EXPECT_GE(band.width, width);
    EXPECT_LE(std::int64_t{band.width} * band.height, std::int64_t{width} * height / 8);
    covered = band.y + band.height;
  }
  EXPECT_GE(covered, height);
  EXPECT_EQ(BitmapLog::Colors(), std::vector<bool>(kPictureWidth * kPictureHeight, true));
}

}  // namespace
