#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "tests/support/menu_walk.h"

// Walks every menu item and toolbar button with every answer, on a new
// drawing and on each drawing named after the test options (the corpus's
// small DWG drawing when none is). It takes minutes under the sanitizers,
// so it is built with the tests and run by hand:
//   QT_QPA_PLATFORM=offscreen build/asan/tests/kovra_menu_walk [drawing...]
namespace {

std::vector<std::string>& WalkedDrawings() {
  static std::vector<std::string> drawings;
  return drawings;
}

// Names the dialogs the walks reached, for the one who runs them.
class MenuWalkDriver : public MenuWalkTest {
 protected:
  ~MenuWalkDriver() override {
    for (const std::string& dialog : dialogsSeen_) std::cout << "answered " << dialog << "\n";
  }
};

TEST_F(MenuWalkDriver, EveryAnswerOnANewDrawing) { WalkEverything("", EveryWalk()); }

TEST_F(MenuWalkDriver, EveryAnswerOnEachDrawing) {
  if (WalkedDrawings().empty()) WalkedDrawings().push_back(kWalkedCorpusDrawing);
  for (const std::string& drawing : WalkedDrawings()) WalkEverything(drawing, EveryWalk());
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) WalkedDrawings().push_back(argv[i]);
  return RUN_ALL_TESTS();
}
