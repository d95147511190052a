#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/hatch/hatch_settings.h"
#include "database/graph.h"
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
    EXPECT_FALSE(ApplyHatchSettings(hatch, settings, patterns, nullptr));
    ASSERT_FALSE(link.HistoryLines().empty());
    EXPECT_EQ(link.HistoryLines().back(), c.message);
    EXPECT_EQ(hatch.GetPattern().GetName(), "KEPT");
  }
  SetFrameLink(nullptr);
}

// The pattern file and the dialog name a pattern in UTF-8: the hatch keeps
// the name in its drawing's code page, a letter the page lacks as its
// escape, and shows it again as the file names it.
TEST(HatchSettingsTest, APatternNamedBeyondAsciiIsKeptInTheDrawingsPage) {
  const struct {
    int page;
    const char* name;
    const char* stored;
  } cases[] = {
      {1252, "MUSTER_\xC3\x84", "MUSTER_\xC4"},
      {1251, "\xD0\xA3\xD0\x97\xD0\x9E\xD0\xA0", "\xD3\xC7\xCE\xD0"},
      {932, "\xE6\xA8\xA1\xE6\xA7\x98", "\x96\xCD\x97\x6C"},
      {1251, "MUSTER_\xC3\x84", "MUSTER_\\U+00C4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    graph.GetSysVars().dwgcodepage = c.page;
    FcFiler patterns;
    StartReading(patterns, std::string("*") + c.name + ", memo\n0, 0,0, 0,1\n", FcFileKind::kAsciiDxf, nullptr);
    FcHatch hatch;
    HatchSettings settings;
    settings.pattern = c.name;
    ASSERT_TRUE(ApplyHatchSettings(hatch, settings, patterns, &graph));
    EXPECT_EQ(hatch.GetPattern().GetName(), c.stored);
    EXPECT_EQ(HatchSettingsOf(hatch.GetPattern(), &graph).pattern, c.name);
  }
}

}  // namespace
