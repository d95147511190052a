/*
 * Runs drawing paths through NamedAutosavePath: .sv$ replaces a lower-case .dwg but follows other
 * extensions, .DWG included, unless the file name would grow too long.
 */
#include "files/autosave_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NamedAutosavePath, KeepsTheExtensionOfAnyFileButADrawingFileWhileTheNameFits) {
  // 251 bytes with ".dxf": with ".sv$" the longest name a file system here takes.
  const std::string fits(247, 'f');
  // Keeping .dxf would make 248 + 4 + 4 = 256 bytes, one more than the 255 of the name above, so
  // .sv$ takes its place.
  const std::string tooLong(248, 'l');
  const struct {
    std::string drawing;
    std::string autosave;
  } cases[] = {
      {"/plans/house.dwg", "/plans/house.sv$"},
      {"/plans/house.dxf", "/plans/house.dxf.sv$"},
      {"/plans/house.DWG", "/plans/house.DWG.sv$"},
      {"/plans/house.v2.dxf", "/plans/house.v2.dxf.sv$"},
      {"/plans/" + fits + ".dxf", "/plans/" + fits + ".dxf.sv$"},
      {"/plans/" + tooLong + ".dxf", "/plans/" + tooLong + ".sv$"},
  };
  for (const auto& c : cases) EXPECT_EQ(NamedAutosavePath(c.drawing), c.autosave) << c.drawing;
}

}  // namespace
