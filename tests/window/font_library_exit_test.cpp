#include <gtest/gtest.h>

#include <QLabel>
#include <QPixmap>
#include <cstdlib>
#include <mutex>

#include "fonts/fontconfig_faces.h"
#include "tests/support/gui_application.h"

namespace {

// The program's face look-ups and the toolkit's text share the font
// configuration library, and the toolkit's application object, holding
// the library's caches, is never taken down before the exit handlers run.
// A process that has done both still exits as it asked to.
TEST(FontLibraryExitTest, AProcessThatLaidOutTextAndLookedUpFacesExitsCleanly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        GuiApplication();
        QLabel label(QStringLiteral("Text \u6F22\u5B57"));
        label.grab();
        {
          std::lock_guard lock(FontEngineLock());
          FaceLocation face;
          MatchFace("Droid Sans Fallback", false, false, &face);
        }
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
