#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "entities/blocks/raster_image.h"
#include "platform/frame_link.h"
#include "platform/recording_frame_link.h"
#include "tests/support/huge_pictures.h"
#include "tests/support/peak_memory.h"
#include "tests/support/temp_dir.h"

namespace {

// A picture larger than a definition holds is refused from its header: it
// is never decoded into memory only to be dropped.
TEST(ImageDefLoadTest, APictureOverTheLimitIsRefusedBeforeItIsRead) {
  TempDir dir;
  RecordingFrameLink link;
  SetFrameLink(&link);
  for (const std::string& path : {WriteHugeBmp(dir), WriteHugeJpeg(dir)}) {
    SCOPED_TRACE(path);
    link.Clear();
    FcRasterImageDef definition;
    definition.SetFilePath(path);
    const long before = PeakKilobytes();
    EXPECT_FALSE(definition.Load(nullptr));
    EXPECT_LT(PeakKilobytes() - before, 64L * 1024);
    EXPECT_FALSE(definition.IsImageLoaded());
    const std::vector<std::string> lines = link.HistoryLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(std::to_string(kHugeSide) + " x " + std::to_string(kHugeSide)), std::string::npos)
        << lines.back();
  }
  SetFrameLink(nullptr);
}

}  // namespace
