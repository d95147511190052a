/*
 * Checks how a window's stored position is turned into text and back, matched to a screen, fitted
 * to that screen's work area and found in the settings. The text holds nine numbers: the show
 * state, the window's four edges and the four edges of the work area it was saved on. Parsing
 * reports how many numbers it read, and the fitting uses that count to tell a complete placement
 * from a partial one.
 */
#include "window/window_placement.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <string>

#include "platform/qt/program_settings_store.h"
#include "tests/support/temp_dir.h"

namespace {

using Kind = PlacementOutcome::Kind;

// The 9 is the count of values read and marks the placement as complete; with only eight, as in a
// case below, the fitting answers kMaximise.
WindowPlacement Stored(int show, PlacementRect window, PlacementRect workArea) {
  return {show, window, workArea, 9};
}

TEST(WindowPlacement, TextRoundTripsAndCountsWhatItHolds) {
  const WindowPlacement placement = Stored(3, {10, -20, 810, 580}, {0, 0, 1600, 1170});
  const std::string text = FormatWindowPlacement(placement);
  EXPECT_EQ(text, "3,10,-20,810,580,0,0,1600,1170");
  const WindowPlacement read = ParseWindowPlacement(text);
  EXPECT_EQ(read.valuesRead, 9);
  EXPECT_EQ(read.show, 3);
  EXPECT_EQ(read.window, placement.window);
  EXPECT_EQ(read.workArea, placement.workArea);

  EXPECT_EQ(ParseWindowPlacement("").valuesRead, 0);
  EXPECT_EQ(ParseWindowPlacement("1,10,20,300").valuesRead, 4);
  // Reading stops at the first field that is not a number, so the valid ones after x are not
  // counted.
  EXPECT_EQ(ParseWindowPlacement("1,10,x,300,400,0,0,800,600").valuesRead, 2);
  // A number too large for its field ends what is read, like any other text.
  EXPECT_EQ(ParseWindowPlacement("1,10,99999999999,300,400,0,0,800,600").valuesRead, 2);
}

TEST(WindowPlacement, StoredPlacementIsFittedToTheCurrentWorkArea) {
  const PlacementRect small{0, 0, 800, 600};
  const PlacementRect large{0, 0, 1600, 1200};
  // Fits an int by itself, but the span from -kHuge to kHuge is 4000000000, past the int limit of
  // 2147483647.
  constexpr int kHuge = 2000000000;
  struct Case {
    const char* name;
    WindowPlacement stored;
    PlacementRect workArea;
    Kind kind;
    PlacementRect window;
  };
  // The size scales with the work area, the position does not: 800 x 600 saved on 1600 x 1200
  // becomes 400 x 300 on 800 x 600, still at 40,30. The result is also kept inside: a 200 x 200
  // window at 1200,900 shrinks to 100 x 100 and moves to 700,500.
  const Case cases[] = {
      {"nothing stored", {}, small, Kind::kMaximise, {}},
      {"fewer than nine numbers", ParseWindowPlacement("1,10,20,300,400,0,0,800"), small, Kind::kMaximise, {}},
      {"empty window", Stored(1, {10, 10, 10, 300}, small), small, Kind::kKeep, {}},
      {"empty work area", Stored(1, {10, 10, 300, 300}, {0, 0, 0, 0}), small, Kind::kKeep, {}},
      {"maximised", Stored(3, {0, 0, 1600, 1200}, large), small, Kind::kMaximise, {}},
      {"same screen", Stored(1, {100, 50, 600, 450}, small), small, Kind::kPlace, {100, 50, 600, 450}},
      {"smaller screen scales the size", Stored(1, {40, 30, 840, 630}, large), small, Kind::kPlace, {40, 30, 440, 330}},
      // Saved at the right of a wide screen: kept where the user can reach it.
      {"beyond the right edge", Stored(1, {1200, 900, 1400, 1100}, large), small, Kind::kPlace, {700, 500, 800, 600}},
      {"left of a second screen", Stored(1, {-900, -50, -100, 550}, small), small, Kind::kPlace, {0, 0, 800, 600}},
      // Hand-edited sizes: never larger than the screen, wherever they lie.
      {"larger than its work area", Stored(1, {100, 50, 2100, 1650}, small), small, Kind::kPlace, {0, 0, 800, 600}},
      {"ends at both ends of int",
       ParseWindowPlacement("1,-2147483648,-2147483648,2147483647,2147483647,0,0,800,600"),
       small,
       Kind::kPlace,
       {0, 0, 800, 600}},
      {"huge on a one-pixel work area",
       ParseWindowPlacement("1,10,10,2000000000,2000000000,0,0,1,1"),
       large,
       Kind::kPlace,
       {0, 0, 1600, 1200}},
      {"work area at both ends of int",
       ParseWindowPlacement("1,40,30,840,630,-2147483648,-2147483648,2147483647,2147483647"),
       small,
       Kind::kKeep,
       {}},
      {"work area taller than an int", Stored(1, {0, 0, 500, 500}, {0, -kHuge, 800, kHuge}), small, Kind::kKeep, {}},
      {"window huge on a tiny screen", Stored(1, {0, 0, kHuge, kHuge}, {0, 0, 1, 1}), small, Kind::kPlace, small},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlacementOutcome outcome = PlaceOnWorkArea(c.stored, c.workArea);
    EXPECT_EQ(outcome.kind, c.kind);
    // For the other kinds the empty window in the table is a filler and is not compared.
    if (c.kind == Kind::kPlace) {
      EXPECT_EQ(outcome.window, c.window);
    }
  }
}

// The primary screen at the left, a second one right of it, each with a
// task bar along its bottom.
TEST(WindowPlacement, AWindowComesBackToTheScreenItWasLeftOn) {
  const PlacementRect primary{0, 0, 1920, 1040};
  const PlacementRect second{1920, 0, 3200, 984};
  const PlacementRect screens[] = {primary, second};
  struct Case {
    const char* name;
    PlacementRect window;
    PlacementRect workArea;
  };
  // The larger overlap decides: 1800 to 2600 has 120 units on the primary screen and 680 on the
  // second, while 1200 to 2000 has 720 and 80.
  const Case cases[] = {
      {"on the primary screen", {100, 100, 900, 700}, primary},
      {"on the second screen", {2000, 100, 2800, 700}, second},
      {"across both, mostly on the second", {1800, 100, 2600, 700}, second},
      {"across both, mostly on the primary", {1200, 100, 2000, 700}, primary},
      // Its screen is gone: the primary screen takes it.
      {"off every screen", {5000, 100, 5800, 700}, primary},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlacementRect area = WorkAreaFor(c.window, screens);
    EXPECT_EQ(area, c.workArea);
    // Restored where it was left, whenever it fits there.
    const PlacementOutcome outcome = PlaceOnWorkArea(Stored(1, c.window, c.workArea), area);
    ASSERT_EQ(outcome.kind, Kind::kPlace);
    // A window that straddled both screens is brought wholly onto the chosen one: the one starting
    // at 1800 must now start at 1920 or later.
    EXPECT_GE(outcome.window.left, area.left);
    EXPECT_LE(outcome.window.right, area.right);
  }
  EXPECT_EQ(WorkAreaFor({0, 0, 10, 10}, {}), PlacementRect{});
}

TEST(WindowPlacement, IsStoredUnderTheSettingsSection) {
  TempDir home;
  std::unique_ptr<QSettings> store = OpenSettingsStore(home.path() + "kovra.ini");
  // Written by its full key, while the load below gets only an entry name, so this pins the
  // section the loader looks in.
  store->setValue(QStringLiteral("Settings/MainWindowPos"), QStringLiteral("1,100,50,600,450,0,0,800,600"));
  const WindowPlacement placement = LoadWindowPlacement(*store, kMainWindowPlacementEntry);
  EXPECT_EQ(placement.valuesRead, 9);
  EXPECT_EQ(placement.window, (PlacementRect{100, 50, 600, 450}));
  // An entry that was never written reads as zero values instead of failing.
  EXPECT_EQ(LoadWindowPlacement(*store, QStringLiteral("Window Pos")).valuesRead, 0);
}

}  // namespace
