/*
 * Saves one drawing with a turned and a mirrored named UCS in three file forms, reopens each copy
 * in a fresh graph and restores both by name to compare origins and axes.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "database/graph.h"
#include "database/ucs.h"
#include "files/drawing_file.h"
#include "tests/support/point_expect.h"
#include "tests/support/temp_dir.h"

// Named UCSs saved in a drawing come back from its file, whichever form it
// is saved in.

namespace {

TEST(NamedUcsFilesTest, SavedUcsComeBackFromEveryForm) {
  FcGraph graph;
  FcSystemVar& vars = graph.GetSysVars();
  // The arguments are the origin, a point along X and a point along Y: (3,5) and (2,4) less (3,4)
  // give the directions (0,1) and (-1,0) expected below.
  ASSERT_TRUE(vars.SetUcs({3, 4}, {3, 5}, {2, 4}));
  ASSERT_NE(graph.SaveNamedUcs("Turned"), nullptr);
  // X runs along (1,0) and Y along (0,-1), a left-handed pair.
  ASSERT_TRUE(vars.SetUcs({-7.5, 2}, {-6.5, 2}, {-7.5, 1}));
  ASSERT_NE(graph.SaveNamedUcs("Mirrored"), nullptr);
  // Leaves the world axes current, so the values checked later must come from the named records.
  ASSERT_TRUE(vars.SetUcs({0, 0}, {1, 0}, {0, 1}));

  const struct {
    const char* name;
    FcFileKind kind;
  } saves[] = {
      {"plan.dxf", FcFileKind::kAsciiDxf}, {"plan_bin.dxf", FcFileKind::kBinaryDxf}, {"plan.dwg", FcFileKind::kDwg}};
  TempDir dir;
  for (const auto& save : saves) {
    SCOPED_TRACE(save.name);
    const std::string path = dir.path() + save.name;
    ASSERT_EQ(SaveDrawing(graph, path, save.kind, true, false), FcSaveResult::kDone);
    FcGraph again;
    ASSERT_EQ(OpenDrawing(again, path, false, nullptr), FcOpenResult::kDone);
    const FcUCSList& named = again.GetUcsList();
    ASSERT_EQ(named.GetCount(), 2);
    // A set drops repeats, so size 2 proves the handles differ.
    std::set<FcHandle> handles;
    for (int i = 0; i < named.GetCount(); ++i) handles.insert(named.GetAt(i)->GetHandle());
    EXPECT_EQ(handles.size(), 2u);
    EXPECT_EQ(handles.count(0), 0u);

    // Lower case on purpose: the lookup must ignore case.
    ASSERT_TRUE(again.RestoreNamedUcs("turned"));
    ExpectPointNear(again.GetSysVars().ucsorg, {3, 4}, 1e-12, "turned origin");
    ExpectPointNear(again.GetSysVars().GetUcsXDir(), {0, 1}, 1e-12, "turned x axis");
    ExpectPointNear(again.GetSysVars().GetUcsYDir(), {-1, 0}, 1e-12, "turned y axis");
    ASSERT_TRUE(again.RestoreNamedUcs("Mirrored"));
    ExpectPointNear(again.GetSysVars().ucsorg, {-7.5, 2}, 1e-12, "mirrored origin");
    ExpectPointNear(again.GetSysVars().GetUcsYDir(), {0, -1}, 1e-12, "mirrored y axis");
    EXPECT_EQ(again.GetSysVars().UcsLeftHanded, 1);
  }
}

}  // namespace
