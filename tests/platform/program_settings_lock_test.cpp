#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/program_settings.h"

namespace {

// One drawing's options replace the search path while another drawing's
// font lookup copies it. The two paths are too long to sit inside the
// string and differ in length, so every other write frees the buffer a
// reader without the lock could still be copying.
TEST(ProgramSettingsLock, ReaderSeesOnlyWholeSearchPaths) {
  const std::string saved = ReadProgramSetting(&ProgramSettings::search_path);
  const std::string shortPath(200, 'a');
  const std::string longPath = "/usr/share/fonts;" + std::string(400, 'b');
  constexpr int kRounds = 20000;

  std::thread writer([&] {
    for (int i = 0; i < kRounds; ++i)
      WriteProgramSetting(&ProgramSettings::search_path, i % 2 == 0 ? longPath : shortPath);
  });
  int torn = 0;
  for (int i = 0; i < kRounds; ++i) {
    const std::string read = ReadProgramSetting(&ProgramSettings::search_path);
    if (read != shortPath && read != longPath && read != saved) ++torn;
  }
  writer.join();

  EXPECT_EQ(torn, 0);
  WriteProgramSetting(&ProgramSettings::search_path, saved);
}

}  // namespace
