#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/library_reading.h"
#include "tests/support/saved_forms_check.h"

// Other programs print a drawing on the sheet its paper limits give. A
// drawing keeps the paper limits its file gave, and one that was given
// none tells its own limits in their place, so that an inch drawing is
// not printed on a sheet of millimetre numbers taken as inches.

namespace {

// The drawing's side of what the library script's "paper_limits" prints.
std::string PaperLimitsText(const FcGraph& graph) {
  const FcSystemVar& vars = graph.GetSysVars();
  return "units " + std::to_string(vars.insunits) + " limits " + LibraryPoint(vars.limmin) + " " +
         LibraryPoint(vars.limmax) + " paper " + LibraryPoint(vars.PaperLimMin()) + " " +
         LibraryPoint(vars.PaperLimMax()) + "\n";
}

TEST(PaperLimitsFilesTest, SavedFilesGiveTheSheetAsReadElseTheLimits) {
  const std::vector<std::string> peers = PeerDrawings();
  if (peers.empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  const struct Case {
    const char* name;
    std::function<bool(FcGraph&)> make;
    const char* expected;
  } cases[] = {
      {"ezdxf's inch drawing on a 17 x 11 sheet",
       [&peers](FcGraph& graph) { return OpenDrawing(graph, peers[2], false, nullptr) == FcOpenResult::kDone; },
       "units 1 limits -1,-1 12,9 paper 0,0 17,11\n"},
      {"an inch drawing made here",
       [](FcGraph& graph) {
         graph.GetSysVars().insunits = 1;
         graph.GetSysVars().limmax = {12.0, 9.0};
         return true;
       },
       "units 1 limits 0,0 12,9 paper 0,0 12,9\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    ASSERT_TRUE(c.make(graph));
    EXPECT_EQ(PaperLimitsText(graph), c.expected);
    ExpectEverySavedFormReads(graph, false, PaperLimitsText, "paper_limits", c.expected);
  }
}

}  // namespace
