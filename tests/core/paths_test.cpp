/*
 * Checks, from tables of literal paths, how a path is cut into folder, title and extension and how
 * a new path is built from such parts. Backslashes separate folders, and come out as slashes,
 * where the path holds no slash of its own; splitting and swapping the extension share that rule.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/paths.h"
#include "core/prepend_char.h"

TEST(PathsTest, SplitsIntoDirectoryTitleAndExtension) {
  struct Case {
    const char* path;
    const char* directory;
    const char* title;
    const char* extension;
  };
  const Case cases[] = {
      {"/home/ann/plans/site.dwg", "/home/ann/plans/", "site", ".dwg"},
      {"C:\\dir\\file.dwg", "C:/dir/", "file", ".dwg"},
      {"..\\img\\photo.jpg", "../img/", "photo", ".jpg"},
      // Beside a slash a backslash is a character of a name.
      {"/home/ann/a\\b.dwg", "/home/ann/", "a\\b", ".dwg"},
      {"/home/ann\\x/plan.dxf", "/home/ann\\x/", "plan", ".dxf"},
      {"archive.tar.gz", "", "archive.tar", ".gz"},
      {"/usr/share/README", "/usr/share/", "README", ""},
      {"/usr/share/", "/usr/share/", "", ""},
      {"/home/ann/.kovra", "/home/ann/", ".kovra", ""},
      {"/a.b/file", "/a.b/", "file", ""},
      {"name.", "", "name", "."},
      {"", "", "", ""},
  };
  // The extension runs from the last dot of the name and keeps it, so name. has a lone dot. A dot
  // that opens the name, as in .kovra, or lies in a folder, as in /a.b/file, starts none.
  for (const Case& c : cases) {
    EXPECT_EQ(PathDirectory(c.path), c.directory) << c.path;
    EXPECT_EQ(PathFileTitle(c.path), c.title) << c.path;
    EXPECT_EQ(PathExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(PathFileName(c.path), std::string(c.title) + c.extension) << c.path;
  }
}

TEST(PathsTest, PathWithoutExtensionAppendsTheGivenText) {
  // The given text brings its own dot: an empty one strips the extension, and a name without one
  // just gains the text.
  EXPECT_EQ(PathWithoutExtension("C:\\dir\\file.dwg", ".bak"), "C:/dir/file.bak");
  EXPECT_EQ(PathWithoutExtension("/menus/kovra.mnu", ".mnp"), "/menus/kovra.mnp");
  EXPECT_EQ(PathWithoutExtension("/fonts/face.ttf", ""), "/fonts/face");
  EXPECT_EQ(PathWithoutExtension("noext", ".ttc"), "noext.ttc");
  EXPECT_EQ(PathWithoutExtension("/home/ann/a\\b.dwg", ".bak"), "/home/ann/a\\b.bak");
}

TEST(PathsTest, ATypedNameLiesInTheFolderShown) {
  const struct {
    const char* typed;
    const char* folder;
    const char* path;
  } cases[] = {
      {"plan.pdf", "/home/ann/plans/", "/home/ann/plans/plan.pdf"},
      {"plan.pdf", "/home/ann/plans", "/home/ann/plans/plan.pdf"},
      {"out/plan.pdf", "/home/ann", "/home/ann/out/plan.pdf"},
      {"../plan.pdf", "/home/ann/plans/", "/home/ann/plans/../plan.pdf"},
      {"/tmp/plan.pdf", "/home/ann/", "/tmp/plan.pdf"},
      {"plan.pdf", "", "plan.pdf"},
      {"", "/home/ann/", ""},
  };
  // A slash is put in where the folder lacks one. A path from the root and an empty name ignore
  // the folder, and .. stays unresolved.
  for (const auto& c : cases) EXPECT_EQ(PathInFolder(c.typed, c.folder), c.path) << c.typed << " in " << c.folder;
}

TEST(PathsTest, PrependChar) {
  EXPECT_EQ(PrependChar('*', "LINE"), "*LINE");
  EXPECT_EQ(PrependChar('_', ""), "_");
}
