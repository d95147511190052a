#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/hatch/hatch_settings.h"
#include "entities/hatch/hatch.h"
#include "filers/filer.h"
#include "platform/recording_frame_link.h"
#include "tests/support/object_test_support.h"

namespace {

// A pattern the file names without a line to draw is told apart from one
// the file lacks; either leaves the hatch as it was.
TEST(HatchSettingsTest, APatternWithoutLinesIsNotReportedMissing) {
  const struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"EMPTY", "The pattern \"EMPTY\" in kovra.pat has no lines."},
      {"BAD", "The pattern \"BAD\" in kovra.pat has no lines."},
      {"NONE", "Can't find the pattern \"NONE\" in kovra.pat."},
  };
  RecordingFrameLink link;
  SetFrameLink(&link);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcFiler patterns;
    StartReading(patterns, "*EMPTY, nothing under it\n\n*BAD, no pattern line\nforty-five, 0,0, 0,1\n",
                 FcFileKind::kAsciiDxf, nullptr);
    FcHatch hatch;
    hatch.GetPattern().SetName("KEPT");
    HatchSettings settings;
    settings.pattern = c.name;
    link.Clear();
    EXPECT_FALSE(ApplyHatchSettings(hatch, settings, patterns));
    ASSERT_FALSE(link.HistoryLines().empty());
    EXPECT_EQ(link.HistoryLines().back(), c.message);
    EXPECT_EQ(hatch.GetPattern().GetName(), "KEPT");
  }
  SetFrameLink(nullptr);
}

}  // namespace
