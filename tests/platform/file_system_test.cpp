/*
 * Checks the file system helpers against real files in a temporary folder that each test makes for
 * itself. Most tests lay out files, folders and symbolic links first, then run a table of cases
 * through one helper and compare both the answer and what it wrote to its output arguments. The
 * expected paths are built from the folder's path, which ends in a slash. The line reader is the
 * exception and works on an anonymous temporary file.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// The two questions exclude each other: a folder is no file, with or without a trailing slash, and
// a missing or empty path is neither.
TEST(FileSystem, FileAndDirectoryTests) {
  TempDir dir;
  std::string file = dir.Write("a.dwg", "12345");
  std::string folder = dir.MakeDirectory("sub");
  struct Case {
    std::string path;
    bool file;
    bool directory;
  } cases[] = {
      {file, true, false}, {folder, false, true}, {folder + "/", false, true}, {dir.path() + "missing", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileExists(c.path), c.file) << c.path;
    EXPECT_EQ(DirectoryExists(c.path), c.directory) << c.path;
  }
}

// Saves and exports write the file a link leads to, however the link
// names it, and never through a link that leads nowhere.
TEST(FileSystem, ReplacedFileIsTheFileALinkLeadsTo) {
  TempDir dir;
  const std::string file = dir.Write("plan.dxf");
  // The temporary folder may itself be reached through a link, so what a link leads to is compared
  // with the canonical path. A path that is no link must come back as it was spelled, which is why
  // the first case expects the plain name.
  const std::string real = std::filesystem::canonical(file).string();
  const std::string absolute = dir.path() + "absolute.dxf";
  const std::string relative = dir.path() + "relative.dxf";
  const std::string chained = dir.path() + "chained.dxf";
  const std::string dangling = dir.path() + "dangling.dxf";
  std::filesystem::create_symlink(file, absolute);
  // A relative target counts from the folder the link stands in, not from the working directory,
  // so reading the link's text alone would not give a usable path.
  std::filesystem::create_symlink("plan.dxf", relative);
  // Two links in a row: chained.dxf leads to relative.dxf, which leads to plan.dxf. Stopping after
  // one step would replace a link instead of the file.
  std::filesystem::create_symlink("relative.dxf", chained);
  // Since gone.dxf does not exist, the answer is the link's own path.
  std::filesystem::create_symlink("gone.dxf", dangling);
  const std::pair<std::string, std::string> cases[] = {
      {file, file},    {absolute, real},     {relative, real},
      {chained, real}, {dangling, dangling}, {dir.path() + "new.dxf", dir.path() + "new.dxf"},
  };
  for (const auto& [path, replaced] : cases) EXPECT_EQ(ReplacedFile(path), replaced) << path;
}

// A drawing's file is known by any spelling of its path, and still by
// its place once it has gone.
TEST(FileSystem, SameFileByAnySpellingAndOnceGone) {
  TempDir dir;
  const std::string file = dir.Write("plan.dxf");
  const std::string other = dir.Write("other.dxf");
  const std::string link = dir.path() + "link.dxf";
  std::filesystem::create_symlink(file, link);
  // This file is never made, so its cases can only be decided by the path. The folder "sub" does
  // not exist either, so "sub/../gone.dxf" has to be folded as text to match.
  const std::string gone = dir.path() + "gone.dxf";
  const struct {
    std::string a;
    std::string b;
    bool same;
  } cases[] = {
      {file, file, true},   {file, dir.path() + "./plan.dxf", true},      {file, link, true},
      {file, other, false}, {gone, dir.path() + "sub/../gone.dxf", true}, {gone, file, false},
      {file, gone, false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(FileSystem, FileTimeAndSize) {
  TempDir dir;
  std::string file = dir.Write("a.bmp", "12345");
  std::chrono::system_clock::time_point time;
  std::uint64_t size = 0;
  // The checks below read both outputs, so the test stops here if they were not filled in.
  ASSERT_TRUE(GetFileTimeAndSize(file, &time, &size));
  EXPECT_EQ(size, 5u);
  // The age is bounded on both sides: a time converted from the wrong clock epoch would be off by
  // years, while a file clock slightly ahead of the system clock may give a small negative age.
  auto age = std::chrono::system_clock::now() - time;
  EXPECT_LT(age, std::chrono::minutes(5));
  EXPECT_GT(age, -std::chrono::minutes(5));
  // A folder has a time too, yet the call must refuse it as it refuses a missing path.
  EXPECT_FALSE(GetFileTimeAndSize(dir.path(), &time, &size));
  EXPECT_FALSE(GetFileTimeAndSize(dir.path() + "missing", &time, &size));
}

TEST(FileSystem, FindFileInPathList) {
  TempDir dir;
  std::string one = dir.MakeDirectory("one");
  std::string two = dir.MakeDirectory("two");
  std::string three = dir.MakeDirectory("three");
  // The names on disk mix upper and lower case on purpose. The search ignores case, in folder
  // parts as well, and hands back the spelling on disk: "support/kovra.mnu" is found as
  // "Support/Kovra.MNU".
  dir.Write("two/kovra.lin");
  dir.Write("two/SIMPLEX.shx");
  dir.Write("three/only.pat");
  dir.Write("two/Support/Kovra.MNU");
  dir.MakeDirectory("one/kovra.pat");  // a directory of that name is not the file
  dir.Write("three/kovra.pat");
  // Both ";" and "," separate folders, and a folder that already ends in a slash gets no second
  // one. An empty entry ends the search even when later folders hold the file, so one;;three never
  // reaches three/only.pat.
  struct Case {
    std::string list;
    std::string name;
    std::string found;  // empty: not found
  } cases[] = {
      {one + ";" + two, "kovra.lin", two + "/kovra.lin"},
      {one + "," + two + "/", "kovra.lin", two + "/kovra.lin"},
      {two, "simplex.SHX", two + "/SIMPLEX.shx"},
      {two, "support/kovra.mnu", two + "/Support/Kovra.MNU"},
      {one + ";" + three, "kovra.pat", three + "/kovra.pat"},
      {one + ";;" + three, "only.pat", ""},  // the search ends at an empty entry
      {";" + three, "only.pat", ""},
      {one + ";" + two, "absent.lin", ""},
      {"", "kovra.lin", ""},
      {two, "", ""},
  };
  for (const Case& c : cases) {
    // A failed search must leave the caller's string as it was, which an initially empty string
    // could not show.
    std::string found = "untouched";
    EXPECT_EQ(FindFileInPathList(c.list, &found, c.name), !c.found.empty()) << c.list << " " << c.name;
    EXPECT_EQ(found, c.found.empty() ? "untouched" : c.found);
  }
}

TEST(FileSystem, FindFilesRecursive) {
  TempDir dir;
  dir.Write("b.DWG");
  dir.Write("a.dwg");
  dir.Write("readme");
  dir.Write("x.txt");
  dir.Write("sub/c.dwg");
  dir.Write("sub/deeper/d.dwg");
  // Followed, this link would lead back to the top and list a.dwg again as sub/loop/a.dwg, and so
  // on without end.
  std::filesystem::create_directory_symlink(dir.path(), dir.path() + "sub/loop");  // not followed
  // The expected paths have a slash between root and name, so the search has to add the one
  // missing here.
  std::string root = dir.path().substr(0, dir.path().size() - 1);                  // without the slash
  // Masks ignore case, and "*.*" and "readme.*" also match a name without a dot, as in DOS.
  struct Case {
    std::string mask;
    bool recurse;
    std::vector<std::string> found;
  } cases[] = {
      {"*.dwg", false, {"a.dwg", "b.DWG"}}, {"*.dwg", true, {"a.dwg", "b.DWG", "sub/c.dwg", "sub/deeper/d.dwg"}},
      {"?.TXT", false, {"x.txt"}},          {"*.*", false, {"a.dwg", "b.DWG", "readme", "x.txt"}},
      {"readme.*", false, {"readme"}},      {"*.bmp", true, {}},
  };
  for (const Case& c : cases) {
    // Results are added behind what the list already holds.
    std::vector<std::string> paths{"kept"};
    FindFilesRecursive(root, c.mask, c.recurse, &paths);
    std::vector<std::string> expected{"kept"};
    for (const std::string& name : c.found) expected.push_back(dir.path() + name);
    // The order counts too: a.dwg comes before b.DWG although it was written later, and a folder's
    // own files come before those of its subfolders.
    EXPECT_EQ(paths, expected) << c.mask;
  }
  std::vector<std::string> none;
  FindFilesRecursive(dir.path() + "missing", "*.*", true, &none);
  EXPECT_TRUE(none.empty());
}

TEST(FileSystem, ReadTextLineSkipsBlankLines) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // A carriage return, a line feed and a zero byte each end a line. The length written below is
  // sizeof less one, which keeps the zero inside the text and drops only the closing one; strlen
  // would stop after "second".
  const char text[] = "\r\n\nfirst line\r\n\r\nsecond\0third\rlast";
  std::fwrite(text, 1, sizeof text - 1, file);
  std::rewind(file);
  // Blank lines are skipped, so an empty answer can only mean the end of the file. It is asked for
  // twice to show that reading on past the end stays harmless.
  for (const char* expected : {"first line", "second", "third", "last", "", ""})
    EXPECT_EQ(ReadTextLine(file), expected);
  std::fclose(file);
}

}  // namespace
