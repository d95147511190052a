/*
 * Saves drawings to disk and checks three things after each kind of save: the bytes and the number
 * of files in the folder, the drawing's own record of its name, format and unsaved changes, and
 * the message given on failure. A typical test saves once to get a known file, changes the drawing
 * or the conditions, saves again and compares with the bytes read in between. Saved files are also
 * opened again, since a save counts as right only if the drawing comes back the same. The frame
 * link, the program settings and the file size limit belong to the whole process, so they are set
 * around the calls that need them and put back afterwards.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "database/dictionary.h"
#include "entities/text/mtext.h"
#include "files/drawing_file.h"
#include "filers/dxf_values.h"
#include "platform/file_system.h"
#include "platform/program_settings.h"
#include "platform/recording_frame_link.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unwritable_folder.h"
#include "tests/support/whole_file.h"

namespace {

// Counts the directory's entries by walking the iterator to its end, which the empty braces
// construct. Names with a leading dot, links and subfolders count too, so a temporary file left by
// a save shows up as one entry too many. The directory must exist, or the iterator throws.
int FilesIn(const std::string& directory) {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator(directory), {}));
}

TEST(DrawingSaveTest, SavingOverADrawingKeepsTheOldBytesAsBackup) {
  TempDir dir;
  const std::string path = dir.path() + "plan.dxf";
  FcGraph graph;
  ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kAsciiDxf, true, false), FcSaveResult::kDone);
  // These bytes of the still empty drawing are what the backup must hold after the second save.
  const std::string first = ReadWholeFile(path);

  FillTestDrawing(graph);
  // Set by hand, so that the 0 expected below can only come from the save.
  graph.GetSysVars().Modified = 1;
  ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kAsciiDxf, true, false), FcSaveResult::kDone);

  EXPECT_EQ(ReadWholeFile(dir.path() + "plan.bak"), first);
  EXPECT_NE(ReadWholeFile(path), first);
  EXPECT_EQ(graph.GetSysVars().Modified, 0);
  EXPECT_EQ(graph.GetSysVars().dwgname.str(), "plan.dxf");
  EXPECT_EQ(graph.GetSysVars().dwgprefix.str(), dir.path());
  EXPECT_EQ(graph.GetSysVars().dwgtitled, 1);
  // The drawing and its backup; a temporary file left behind would make three.
  EXPECT_EQ(FilesIn(dir.path()), 2);

  // What was saved opens again as the same drawing.
  FcGraph reopened;
  std::uint8_t skipped = 1;
  ASSERT_EQ(OpenDrawing(reopened, path, false, &skipped), FcOpenResult::kDone);
  EXPECT_EQ(FirstDifference(AsciiDxfWithoutSeed(reopened), AsciiDxfWithoutSeed(graph)), "");
  EXPECT_EQ(reopened.GetFileKind(), FcFileKind::kAsciiDxf);
}

// A drawing saved through a link goes into the file the link leads to:
// the link stays a link, and that file's old contents become its backup.
TEST(DrawingSaveTest, SavingThroughALinkReplacesTheFileItLeadsTo) {
  TempDir dir;
  // The link and the file it leads to lie in different folders, so counting each folder shows
  // where the backup went.
  TempDir shared;
  const std::string real = shared.path() + "plan.dxf";
  FcGraph graph;
  ASSERT_EQ(SaveDrawing(graph, real, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  const std::string first = ReadWholeFile(real);
  const std::string link = dir.path() + "link.dxf";
  std::filesystem::create_symlink(real, link);

  // Makes the second save differ from the first; without it a backup wrongly holding the new
  // contents would still equal the old ones.
  AddTestLine(graph, {0, 0}, {1, 1});
  std::string failure;
  ASSERT_EQ(SaveDrawing(graph, link, FcFileKind::kAsciiDxf, false, false, &failure), FcSaveResult::kDone) << failure;

  EXPECT_TRUE(std::filesystem::is_symlink(link));
  // Only the link itself: neither a backup nor a temporary file may appear beside it.
  EXPECT_EQ(FilesIn(dir.path()), 1);
  EXPECT_EQ(ReadWholeFile(shared.path() + "plan.bak"), first);
  EXPECT_EQ(FilesIn(shared.path()), 2);
  // The drawing takes its name and folder from the path it was given, not from the file the link
  // leads to.
  EXPECT_EQ(graph.GetSysVars().dwgname.str(), "link.dxf");
  EXPECT_EQ(graph.GetSysVars().dwgprefix.str(), dir.path());
  FcGraph reopened;
  ASSERT_EQ(OpenDrawing(reopened, real, false, nullptr), FcOpenResult::kDone);
  EXPECT_EQ(FirstDifference(AsciiDxfWithoutSeed(reopened), AsciiDxfWithoutSeed(graph)), "");
}

TEST(DrawingSaveTest, SavingToANewPathMakesNoBackup) {
  TempDir dir;
  FcGraph graph;
  const int saved = GetProgramSettings().save_backup;
  GetProgramSettings().save_backup = 1;
  // EXPECT and not ASSERT: a failed ASSERT would leave the test here and the changed setting would
  // stay for the tests that follow.
  EXPECT_EQ(SaveDrawing(graph, dir.path() + "new.dxf", FcFileKind::kBinaryDxf, false, false), FcSaveResult::kDone);
  GetProgramSettings().save_backup = saved;
  EXPECT_EQ(FilesIn(dir.path()), 1);
  EXPECT_EQ(graph.GetFileKind(), FcFileKind::kBinaryDxf);
}

TEST(DrawingSaveTest, DxfOfADwgDrawingIsBinaryAndShowsProgress) {
  TempDir dir;
  FcGraph graph;
  FillTestDrawing(graph);
  // A drawing that was never saved counts as DWG. WriteDxf is given no format, so it is this kind
  // that leads to the binary form checked below.
  ASSERT_EQ(graph.GetFileKind(), FcFileKind::kDwg);
  RecordingFrameLink link;
  SetFrameLink(&link);
  const FcSaveResult result = WriteDxf(graph, dir.path() + "out.dxf", false);
  // The link is a local object, so it is unset before the first ASSERT: a failed one returns at
  // once and would leave the program pointing at a destroyed link.
  SetFrameLink(nullptr);
  ASSERT_EQ(result, FcSaveResult::kDone);
  EXPECT_EQ(graph.GetFileKind(), FcFileKind::kBinaryDxf);
  // The sentinel that starts a binary DXF file is 22 bytes long; its readable words are the first
  // 18.
  EXPECT_EQ(ReadWholeFile(dir.path() + "out.dxf").substr(0, 18), "AutoCAD Binary DXF");

  const std::vector<RecordingFrameLink::Call> calls = link.Calls();
  // front() and back() below need a call to look at, and the start and the end must be two
  // separate calls.
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls.front().message, FrameMessage::kProgressStart);
  EXPECT_EQ(calls.front().text, "Saving file...");
  EXPECT_EQ(calls.back().message, FrameMessage::kProgressEnd);
  // Holds the last percentage seen. Starting from 0 also rules out a negative first position;
  // equal positions in a row are allowed, a step back is not.
  int previous = 0;
  int steps = 0;
  for (const RecordingFrameLink::Call& call : calls) {
    if (call.message != FrameMessage::kProgressPosition) continue;
    EXPECT_GE(call.percent, previous);
    EXPECT_LE(call.percent, 100);
    previous = call.percent;
    ++steps;
  }
  EXPECT_LE(steps, 77);
}

// Every failure leaves the file and the drawing as they were and says what
// went wrong, naming the file.
TEST(DrawingSaveTest, FailedSaveLeavesTheFileAndTheDrawingAsTheyWereAndSaysWhy) {
  TempDir dir;
  const std::string path = dir.path() + "plan.dxf";
  FcGraph graph;
  ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  const std::string before = ReadWholeFile(path);
  // Makes the drawing much larger than the file on disk, so a limit just above the old file's size
  // is reached in the middle of the write.
  for (int i = 0; i < 200; ++i) AddTestLine(graph, {0, 0}, {static_cast<double>(i), 1});
  // This flag and the name below are values a finished save would replace with 0 and the file's
  // name, so finding them unchanged shows that the failed save touched neither.
  graph.GetSysVars().Modified = 1;
  graph.GetSysVars().SetDwgName("old.dwg");
  // The entities' own texts are bounded; a variable a file brought may be
  // longer than the DWG form holds.
  auto* variables = dynamic_cast<FcDictionary*>(graph.GetNamedObjects().GetAt("AcDbVariableDictionary"));
  ASSERT_NE(variables, nullptr);
  auto* tooLong = new FcDictionaryVar;
  // The variable needs its handle before the cases are built, because the expected message for the
  // DWG case names it.
  graph.TakeHandle(*tooLong);
  tooLong->SetDwgType(graph.GetCustomClassType("DICTIONARYVAR"));
  // 40000 bytes is over the 32767 named in the expected message. The value stays in the drawing
  // for the DXF cases too, which fail for reasons of their own.
  tooLong->SetValue(std::string(40000, 'x'));
  variables->SetAt("LONGNOTE", tooLong);
  std::string handle;
  AppendDxfHandle(handle, tooLong->GetHandle());
  // Elsewhere, so that the folder is not counted among the files beside
  // the drawing.
  TempDir elsewhere;
  const std::string folder = elsewhere.path() + "plan.dxf";
  std::filesystem::create_directory(folder);

  // RLIM_INFINITY means no limit on the file's size. The first two cases stop the write with a
  // limit, the others with a path, a value or a permission. The path "plan.dxf/inside.dxf" uses an
  // ordinary file as if it were a folder. Only the last case protects the file.
  struct Case {
    const char* name;
    std::string path;
    FcFileKind kind;
    rlim_t limit;
    bool protect;
    std::string why;
  } cases[] = {
      {"write stops part-way", path, FcFileKind::kAsciiDxf, before.size() + 100, false,
       "the file would be larger than the system allows"},
      {"binary write stops part-way", path, FcFileKind::kBinaryDxf, before.size() / 2, false,
       "the file would be larger than the system allows"},
      {"folder is a file", path + "/inside.dxf", FcFileKind::kAsciiDxf, RLIM_INFINITY, false,
       "the folder does not exist"},
      {"name is a folder", folder, FcFileKind::kAsciiDxf, RLIM_INFINITY, false, "a folder has that name"},
      {"text too long for DWG", path, FcFileKind::kDwg, RLIM_INFINITY, false,
       "a text of DICTIONARYVAR " + handle + " is 40000 bytes long; a DWG file holds at most 32767"},
      {"write-protected file", path, FcFileKind::kAsciiDxf, RLIM_INFINITY, true,
       "the file is write-protected and was left as it is"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    using std::filesystem::perms;
    // Set anew in each round, so the protection of one case does not carry over to another. The
    // owner may still read the file, which the comparison below needs.
    std::filesystem::permissions(path, c.protect ? perms::owner_read : perms::owner_read | perms::owner_write);
    FcSaveResult result = FcSaveResult::kDone;
    std::string failure;
    {
      // The block ends the limit right after the save, before the checks read files and report.
      const FileSizeLimit limit(c.limit);
      result = SaveDrawing(graph, c.path, c.kind, false, false, &failure);
    }
    EXPECT_NE(result, FcSaveResult::kDone);
    EXPECT_EQ(failure, "Cannot save " + c.path + ": " + c.why + ".");
    // Reads the drawing's own file, also in the cases that save to another path: no failure may
    // alter it.
    EXPECT_EQ(ReadWholeFile(path), before);
    // No backup and no temporary file may remain, even where the write had already begun.
    EXPECT_EQ(FilesIn(dir.path()), 1);
    EXPECT_EQ(graph.GetSysVars().Modified, 1);
    EXPECT_EQ(graph.GetSysVars().dwgname.str(), "old.dwg");
    // Stays ASCII although some cases tried binary DXF and DWG: the format changes only with a
    // finished save.
    EXPECT_EQ(graph.GetFileKind(), FcFileKind::kAsciiDxf);
  }
}

// A value longer than the DWG form holds is saved cut short, but never
// silently: the save names it (a text by its record and its first
// characters) in the history and to its caller, and the drawing stays
// marked as changed, with its safety copy due, since its file lacks part
// of it. Saved as DXF, the same drawing is saved whole.
TEST(DrawingSaveTest, ADwgSaveThatCutsAValueNamesItAndTheDrawingStaysChanged) {
  // Writes a handle as the DXF form does, which is how the expected messages show it.
  const auto handleOf = [](const FcObject& object) {
    std::string handle;
    AppendDxfHandle(handle, object.GetHandle());
    return handle;
  };
  // "Site notes: " is 12 bytes, so this text has 40012, over the 32767 that are kept. The survey
  // text has 12 + 300 = 312, over the 255 kept of it.
  const std::string notes = "Site notes: " + std::string(40000, 'n');
  const std::string survey = "Survey mark " + std::string(300, 's');
  // 9 + 191 = 200 bytes, and the next text is 11 + 189 = 200 as well. Either would fit the
  // linetype's 256 bytes alone; together they are counted as 402, one byte more for each than its
  // length.
  const std::string gasMain = "Gas main " + std::string(191, 'g');
  const std::string waterMain = "Water main " + std::string(189, 'w');
  struct Case {
    const char* name;
    // Adds the value to the drawing and answers the history line it earns.
    std::function<std::string(FcGraph&)> add;
    // How the cut text begins: its first 40 bytes and three dots, or empty where what was cut is
    // no text.
    std::string start;
  };
  const Case cases[] = {
      {"multiline text",
       [&](FcGraph& graph) {
         auto* text = new FcMText;
         text->SetContents(std::string_view(notes));
         graph.AddEntity(text, false);
         return "The multiline text " + handleOf(*text) +
                " is 40012 bytes long, more than a DWG file holds: its first 32767 bytes were saved.";
       },
       notes.substr(0, 40) + "..."},
      {"text of extended data",
       [&](FcGraph& graph) {
         FcAppID* app = graph.AddAppId("KOVRA_TEST");
         FcLine* line = AddTestLine(graph, {0, 0}, {1, 1});
         // 1000 is the DXF group code of a string in extended data.
         line->GetXdata().GetForApp(app)->SetChain(BuildResBufList(1000, survey.c_str(), 0));
         return "A text in the extended data of LINE " + handleOf(*line) +
                " is 312 bytes long, more than a DWG file holds: its first 255 bytes were saved.";
       },
       survey.substr(0, 40) + "..."},
      {"texts of a linetype",
       [&](FcGraph& graph) {
         FcLineType* pipes = graph.GetOrCreateLinetype("PIPES");
         pipes->SetPattern("A,.5,-.25,.5,-.25");
         FcLinetypeShape text;
         text.flags = FcLinetypeShape::kText;
         text.style = graph.FindOrCreateTextStyle("Pipes")->GetHandle();
         text.scale = 1.0;
         text.text = gasMain;
         pipes->SetShape(1, text);
         // The description is used again with only its text changed. This second text is the one
         // the save is expected to name, since the first still fits the space.
         text.text = waterMain;
         pipes->SetShape(3, text);
         return std::string("The texts of the linetype PIPES take 402 bytes, more than the 256 a DWG file holds for "
                            "them: they were saved cut short.");
       },
       waterMain.substr(0, 40) + "..."},
      {"elements of a multiline style",
       [&](FcGraph& graph) {
         auto* style = new FcMLineStyle;
         style->name = "Wide";
         // Three more than the 127 that are saved.
         for (int i = 0; i < 130; ++i) style->AddElement(1, FcMLineStyle::kByLayerLinetype, i);
         graph.TakeHandle(*style);
         dynamic_cast<FcDictionary*>(graph.GetNamedObjects().GetAt("ACAD_MLINESTYLE"))->SetAt("Wide", style);
         return std::string(
             "The multiline style Wide has 130 elements, more than a DWG file holds: its first 127 were saved.");
       },
       ""},
  };
  // Set to a known interval whatever the program's setting is, because each round checks the state
  // of the safety copy; the old value comes back after the loop.
  const int savedInterval = GetProgramSettings().save_time;
  GetProgramSettings().save_time = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    FcGraph graph;
    // The value has to be added before its message can be written, since some messages contain the
    // handle the object has just been given.
    const std::string told = c.add(graph);
    graph.GetSysVars().Modified = 1;
    RecordingFrameLink link;
    SetFrameLink(&link);
    std::vector<FcDwgCut> cuts;
    const FcSaveResult result = SaveDrawing(graph, dir.path() + "plan.dwg", FcFileKind::kDwg, false, false, nullptr, &cuts);
    SetFrameLink(nullptr);
    ASSERT_EQ(result, FcSaveResult::kDone);
    // Exactly one cut: the two texts of the linetype are told of together. The checks below read
    // the first element, so an empty list must end the test here.
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts[0].told, told);
    EXPECT_EQ(cuts[0].start, c.start);
    const std::vector<std::string> lines = link.HistoryLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), told), lines.end());
    // The save reports success, yet the drawing still counts as changed, unlike after a save that
    // held everything.
    EXPECT_EQ(graph.GetSysVars().Modified, 1);
    EXPECT_EQ(graph.GetSysVars().AutosaveState, 1);
    EXPECT_EQ(graph.GetSysVars().dwgname.str(), "plan.dwg");

    // The list still holds the cut of the DWG save, so finding it empty below shows that a save
    // clears what it is handed.
    ASSERT_EQ(SaveDrawing(graph, dir.path() + "plan.dxf", FcFileKind::kAsciiDxf, false, false, nullptr, &cuts),
              FcSaveResult::kDone);
    EXPECT_TRUE(cuts.empty());
    EXPECT_EQ(graph.GetSysVars().Modified, 0);
  }
  GetProgramSettings().save_time = savedInterval;
}

// A folder the user may not write in is named as the cause, whether the
// save goes over the drawing's file (which itself may be written) or to a
// new name; the drawing stays open, unsaved and named as it was, and
// nothing is left in the folder.
TEST(DrawingSaveTest, SavingIntoAFolderTheUserMayNotWriteInSaysSo) {
  TempDir dir;
  const std::string path = dir.path() + "plan.dxf";
  FcGraph graph;
  ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  const std::string before = ReadWholeFile(path);
  AddTestLine(graph, {0, 0}, {1, 1});
  graph.GetSysVars().Modified = 1;
  // Declared after the temporary folder and so destroyed before it, which ends the lock by the
  // time the folder is cleared away. The first save has to come earlier, while the folder can
  // still be written.
  const UnwritableFolder locked(dir.path());
  // Permission bits do not stop a user such as root, and then there is no failure to observe.
  if (!locked.Bites()) GTEST_SKIP() << "this user writes in any folder";
  const std::pair<std::string, FcFileKind> targets[] = {{path, FcFileKind::kAsciiDxf},
                                                        {dir.path() + "new.dwg", FcFileKind::kDwg}};
  for (const auto& [target, kind] : targets) {
    SCOPED_TRACE(target);
    std::string failure;
    EXPECT_EQ(SaveDrawing(graph, target, kind, false, false, &failure), FcSaveResult::kCannotCreate);
    EXPECT_EQ(failure, "Cannot save " + target + ": you have no permission to write in its folder.");
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_EQ(FilesIn(dir.path()), 1);
    EXPECT_EQ(graph.GetSysVars().Modified, 1);
    // The name and the format are still those of the first save, also after the attempt to save as
    // new.dwg.
    EXPECT_EQ(graph.GetSysVars().dwgname.str(), "plan.dxf");
    EXPECT_EQ(graph.GetFileKind(), FcFileKind::kAsciiDxf);
  }
}

// The backup is the previous file whole, or the backup before it: a disk
// that fills up while the old file is kept must not leave a part of it
// in the backup's place. A drawing saved under a backup's own name has no
// backup and leaves no temporary file behind.
TEST(DrawingSaveTest, TheBackupIsTheWholePreviousFileWhenTheDiskFillsUp) {
  TempDir dir;
  const std::string path = dir.path() + "plan.dxf";
  FcGraph large;
  for (int i = 0; i < 300; ++i) AddTestLine(large, {0, 0}, {static_cast<double>(i), 1});
  ASSERT_EQ(SaveDrawing(large, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  // One line more makes the second file differ from the first, which is now its backup. The check
  // further down can then tell the previous file from the backup before it.
  AddTestLine(large, {0, 0}, {-1, 1});
  ASSERT_EQ(SaveDrawing(large, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  const std::string previous = ReadWholeFile(path);

  FcGraph small;
  // Saved under another name only to learn its size, then removed so that it does not count among
  // the files below.
  ASSERT_EQ(SaveDrawing(small, dir.path() + "small.dxf", FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  const std::string smallBytes = ReadWholeFile(dir.path() + "small.dxf");
  std::filesystem::remove(dir.path() + "small.dxf");
  // The limit must lie between the two sizes; otherwise the old file could be copied whole under
  // it and the test would show nothing.
  ASSERT_LT(smallBytes.size() + 100, previous.size());
  {
    // The new drawing fits with 100 bytes to spare, while a copy of the previous file would be
    // stopped part-way.
    const FileSizeLimit limit(smallBytes.size() + 100);
    ASSERT_EQ(SaveDrawing(small, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  }
  EXPECT_EQ(ReadWholeFile(path).size(), smallBytes.size());
  const std::string backup = ReadWholeFile(dir.path() + "plan.bak");
  // Compared with == inside EXPECT_TRUE, so a failure prints the two sizes and not two whole
  // files.
  EXPECT_TRUE(backup == previous) << "the backup holds " << backup.size() << " of " << previous.size() << " bytes";
  EXPECT_EQ(FilesIn(dir.path()), 2);

  const std::string backupNamed = dir.path() + "old.bak";
  // The second round is the one that finds a file in place, whose backup would have the very name
  // being saved.
  for (int save = 0; save < 2; ++save) {
    ASSERT_EQ(SaveDrawing(small, backupNamed, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  }
  EXPECT_EQ(ReadWholeFile(backupNamed).size(), smallBytes.size());
  // plan.dxf, plan.bak and old.bak.
  EXPECT_EQ(FilesIn(dir.path()), 3);
}

// A name as long as the folder allows is the user's to choose: the save
// writes beside it under a shorter name of its own and replaces it, backup
// and all.
TEST(DrawingSaveTest, TheLongestNameTheFolderAllowsSavesAndIsReplaced) {
  TempDir dir;
  // The limit counts bytes. With 255, the first title is 251 letters, and ".dxf" brings the name
  // to exactly 255.
  const auto longest = static_cast<std::size_t>(pathconf(dir.path().c_str(), _PC_NAME_MAX));
  // Each added character takes two bytes in UTF-8, and the 4 is for the extension. With a limit of
  // 255 the title grows to 250 bytes: at 248 another two still fit, at 250 they would make 256. A
  // name shortened at an odd byte would split a character.
  std::string accented;
  while (accented.size() + 2 + 4 <= longest) accented += "\xC3\xA9";
  for (const std::string& title : {std::string(longest - 4, 'p'), accented}) {
    SCOPED_TRACE(title.size());
    const std::string path = dir.path() + title + ".dxf";
    FcGraph graph;
    std::string failure;
    ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kAsciiDxf, false, false, &failure), FcSaveResult::kDone) << failure;
    const std::string first = ReadWholeFile(path);
    AddTestLine(graph, {0, 0}, {1, 1});
    ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kAsciiDxf, false, false, &failure), FcSaveResult::kDone) << failure;
    // ".bak" is as long as ".dxf", so the backup's name fits wherever the drawing's does.
    EXPECT_EQ(ReadWholeFile(dir.path() + title + ".bak"), first);
    EXPECT_NE(ReadWholeFile(path), first);
    EXPECT_EQ(FilesIn(dir.path()), 2);
    // Both titles share one folder, and the count above expects only this round's two files.
    std::filesystem::remove(path);
    std::filesystem::remove(dir.path() + title + ".bak");
  }
}

// A save killed half-way leaves its temporary file behind; the next save
// or open in that folder removes it, and only what no running save may
// still be writing.
TEST(DrawingSaveTest, TemporaryFilesOfKilledSavesGoOnTheNextSaveOrOpen) {
  // A child that ends at once supplies the number of a process that no longer runs. It leaves
  // through _exit, so it runs none of the exit handlers and flushes none of the buffers it shares
  // with the test.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  // Until it is waited for, an ended child still occupies its process number and could pass for a
  // running one.
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string dead = std::to_string(gone);
  const std::string own = std::to_string(getpid());
  // A file goes only if its name has a leading dot, ".kovra-", the number of an ended process, a
  // dash and a number. Which drawing it belongs to does not matter: the one of other.dxf goes too.
  // Those of this process and of process 1, which is running, stay, as do names without the dot,
  // with "x" for the last number or with no last part.
  const struct {
    std::string name;
    bool stays;
  } files[] = {
      {".plan.dwg.kovra-" + dead + "-0", false},
      {".other.dxf.kovra-" + dead + "-17", false},
      {".plan.dwg.kovra-" + own + "-0", true},
      {".plan.dwg.kovra-1-0", true},
      {"plan.dwg.kovra-" + dead + "-0", true},
      {".plan.dwg.kovra-" + dead + "-x", true},
      {".plan.dwg.kovra-" + dead, true},
  };
  for (const bool byOpen : {false, true}) {
    SCOPED_TRACE(byOpen ? "open" : "save");
    TempDir dir;
    FcGraph graph;
    // Comes before the files are planted, so that it cannot remove them itself and the open has a
    // drawing to read.
    ASSERT_EQ(SaveDrawing(graph, dir.path() + "plan.dxf", FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
    for (const auto& file : files) std::ofstream(dir.path() + file.name) << "part of a drawing";
    if (byOpen) {
      FcGraph opened;
      ASSERT_EQ(OpenDrawing(opened, dir.path() + "plan.dxf", false, nullptr), FcOpenResult::kDone);
    } else {
      ASSERT_EQ(SaveDrawing(graph, dir.path() + "plan.dxf", FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
    }
    for (const auto& file : files) EXPECT_EQ(FileExists(dir.path() + file.name), file.stays) << file.name;
  }
}

TEST(DrawingSaveTest, OpeningAMissingFileLeavesTheDrawing) {
  TempDir dir;
  FcGraph graph;
  FillTestDrawing(graph);
  const std::string before = AsciiDxfOf(graph);
  std::uint8_t skipped = 0;
  EXPECT_EQ(OpenDrawing(graph, dir.path() + "absent.dxf", false, &skipped), FcOpenResult::kCannotOpen);
  // Compared with the handle seed included: nothing was read, so not even a handle may have been
  // taken.
  EXPECT_EQ(AsciiDxfOf(graph), before);
}

TEST(DrawingSaveTest, TemplateKeepsTheDrawingsNameAndFallsBackToDefaults) {
  TempDir dir;
  FcGraph source;
  FillTestDrawing(source);
  const std::string templatePath = dir.path() + "start.dxf";
  ASSERT_EQ(SaveDrawing(source, templatePath, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  // The section is opened but never closed, and the file has no end marker, so reading it fails.
  const std::string brokenPath = dir.Write("broken.dxf", "0\r\nSECTION\r\n2\r\nENTITIES\r\n");

  for (const bool broken : {false, true}) {
    SCOPED_TRACE(broken ? "broken template" : "template");
    FcGraph graph;
    graph.GetSysVars().SetDwgName("Untitled.dwg");
    // Neither 0 nor 1, so the 1 expected below must have been set by the opening, with either
    // template.
    graph.GetSysVars().Modified = 5;
    std::uint8_t skipped = 0;
    const FcOpenResult result = OpenDrawing(graph, broken ? brokenPath : templatePath, true, &skipped);
    EXPECT_EQ(result == FcOpenResult::kDone, !broken);
    // An ordinary open would give the drawing the name of its file; a template leaves it the one
    // it had.
    EXPECT_EQ(graph.GetSysVars().dwgname.str(), "Untitled.dwg");
    EXPECT_EQ(graph.GetSysVars().Modified, 1);
    // "Walls" comes only from the template, while layer "0" must be there both ways: after a
    // failure the drawing is still a usable one with its defaults.
    EXPECT_EQ(graph.GetLayerList().FindByName("Walls") != nullptr, !broken);
    EXPECT_NE(graph.GetLayerList().FindByName("0"), nullptr);
  }
}

}  // namespace
