#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/drawing_file_support.h"
#include "shell/testing/scripted_view.h"

// The whole drawing of the script as its DXF file holds it: tables, blocks,
// entities and objects with their handles. The extents are left out: the
// screen's grow with what is drawn and shrink only with a regen.
inline std::string SavedText(ScriptedView& script) {
  std::string text = script.OnWindowThread([&script] { return AsciiDxfWithoutSeed(script.Drawing()); });
  for (const std::string name : {"$EXTMIN\r\n", "$EXTMAX\r\n"}) {
    const std::size_t at = text.find(name);
    if (at != std::string::npos) text.erase(at + name.size(), text.find(" 9\r\n", at) - at - name.size());
  }
  return text;
}

inline void ExpectSavedText(ScriptedView& script, const std::string& expected, const std::string& when) {
  EXPECT_EQ(FirstDifference(SavedText(script), expected), "") << when;
}
