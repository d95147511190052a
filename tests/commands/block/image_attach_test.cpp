/*
 * Runs the ImageAttach command from file choice to stored image and checks what the drawing then
 * holds. A test queues the file to pick and a handler for the attach box, in that order, then runs
 * the command with the answers typed at its prompts. What the box leaves to the screen is asked
 * for on the command line. The results are read back as images, definition names, message boxes
 * and undo names, and in some tests also from a saved file. A run that is refused or cancelled
 * must leave no image, definition or undo step behind.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "files/drawing_file.h"
#include "tests/support/run_command.h"
#include "tests/support/image_command_test.h"

namespace {

using ImageAttachTest = ImageCommandTest;

TEST_F(ImageAttachTest, TheLongerSideOfThePictureMeasuresTheScaleAndUndoTakesBackImageAndDefinition) {
  // The vectors u and v span one pixel, so a scale of 10 over the longer side of 400 pixels gives
  // 10 / 400 = 0.025 for both. The printed base size brings the longer side to 1, which leaves 200
  // / 400 = 0.5 for the height.
  AttachFromBox(WriteBlankBmp(temp_.path() + "site.bmp", 400, 200), 3.0, 4.0, 10.0);
  EXPECT_EQ(dialogs_.Unexpected(), 0);
  // Point, scale and angle all came from the box, so the command line must not have asked for
  // them.
  for (const std::string& prompt : script_.Frame().Prompts()) EXPECT_EQ(prompt.find("Specify"), std::string::npos);
  EXPECT_EQ(Printed(), std::vector<std::string>{"Base image size: Width: 1.0000, Height: 0.5000"});
  std::vector<Placed> images = Images();
  ASSERT_EQ(images.size(), 1u);
  ExpectPointEq(images[0].insertion, {3.0, 4.0});
  ExpectPointEq(images[0].u, {0.025, 0.0});
  ExpectPointEq(images[0].v, {0.0, 0.025});
  EXPECT_TRUE(images[0].bound);
  EXPECT_EQ(ImageNames(), std::vector<std::string>{"site"});
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"ImageAttach"});

  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_TRUE(Images().empty());
  EXPECT_TRUE(ImageNames().empty());
  // Redo has to bring back the definition as well as the image, and join them again, or the image
  // would be there unbound.
  ASSERT_TRUE(script_.Run({"redo"}));
  images = Images();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_TRUE(images[0].bound);
  EXPECT_EQ(ImageNames(), std::vector<std::string>{"site"});
}

TEST_F(ImageAttachTest, TheScreenGivesPointScaleAndAngleAndAScaleOfZeroIsAskedAgain) {
  PickFile(WriteBlankBmp(temp_.path() + "site.bmp", 400, 200));
  AnswerAttach([](CImgAttachDlg& dialog) {
    dialog.m_bPointOnScreen = 1;
    dialog.m_bScaleOnScreen = 1;
    dialog.m_bRotationOnScreen = 1;
  });
  // The empty answer takes the default point 0,0. The 0 is turned down as a scale and the prompt
  // comes again, so 10 answers the second asking and 90 is the angle.
  ASSERT_TRUE(RunScript(script_, "ImageAttach", {"", "0", "10", "90"}));
  const std::vector<std::string> prompts = script_.Frame().Prompts();
  for (const char* prompt :
       {"Specify insertion point <0,0>", "Specify scale factor <1>", "Specify rotation angle <0>"}) {
    EXPECT_NE(std::find(prompts.begin(), prompts.end(), prompt), prompts.end()) << prompt;
  }
  const std::vector<Placed> images = Images();
  ASSERT_EQ(images.size(), 1u);
  ExpectPointEq(images[0].insertion, {0.0, 0.0});
  // Turned by 90 degrees, u points up and v to the left. The cosine of a right angle is not
  // exactly 0 in floating point, hence the small tolerance.
  ExpectPointNear(images[0].u, {0.0, 0.025}, 1e-12);
  ExpectPointNear(images[0].v, {-0.025, 0.0}, 1e-12);
}

TEST_F(ImageAttachTest, AnAttachedImageIsSavedAndReadBackWithItsDefinition) {
  AttachFromBox(WriteBlankBmp(temp_.path() + "site.bmp", 400, 200), 3.0, 4.0, 10.0);
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kDwg}) {
    const std::string path = temp_.path() + (kind == FcFileKind::kDwg ? "saved.dwg" : "saved.dxf");
    ASSERT_EQ(script_.OnWindowThread([&] { return SaveDrawing(script_.Drawing(), path, kind, false, false); }),
              FcSaveResult::kDone);
    // Reading into a second drawing makes sure that the values come from the file and not from the
    // drawing still in memory.
    FcGraph read;
    ASSERT_EQ(OpenDrawing(read, path, false, nullptr), FcOpenResult::kDone) << path;
    const FcRasterImage* image = nullptr;
    for (const FcEntity* entity : *read.GetCurrentEntitySet())
      if (const auto* found = dynamic_cast<const FcRasterImage*>(entity)) image = found;
    ASSERT_NE(image, nullptr) << path;
    ExpectPointNear(image->GetU(), {0.025, 0.0}, 1e-12, path);
    const FcRasterImageDef* definition = FindImageDef(read, image->GetImageDefHandle());
    ASSERT_NE(definition, nullptr) << path;
    EXPECT_EQ(definition->GetFilePath(), temp_.path() + "site.bmp");
    // One image was attached, so one reactor is expected on its definition after the round trip.
    EXPECT_EQ(definition->GetReactors().GetCount(), 1) << path;
  }
  // The script looks at the DXF file independently of the program's own reader, which could share
  // a mistake with its writer.
  const CommandResult audit =
      RunCommand("/usr/bin/python3 '" + LibraryScript() + "' audit '" + temp_.path() + "saved.dxf'");
  EXPECT_EQ(audit.status, 0) << audit.output;
}

// The drawing keeps the path and the image's name in its code page, so
// that another program reads the same letters from its file: the Western
// page holds "é" but not "Ω", the Chinese one both as double bytes.
TEST_F(ImageAttachTest, LettersOfThePathAreKeptInTheDrawingsCodePageAndShownAsLetters) {
  for (const int page : {1252, 936}) {
    SCOPED_TRACE(page);
    // The page is set before the attach, because the name and the path are stored in the page that
    // is current then.
    script_.OnWindowThread([&] { return script_.Drawing().GetSysVars().SetCodePage(page); });
    const std::string picture = WriteBlankBmp(temp_.path() + "Plan Ω é " + std::to_string(page) + "/é Ω.bmp", 4, 2);
    PickFile(picture);
    std::vector<std::string> names;
    AnswerAttach([&](CImgAttachDlg& dialog) {
      names = dialog.Names();
      FromBox(dialog, 0.0, 0.0, 1.0, 0.0);
    });
    ASSERT_TRUE(RunScript(script_, "ImageAttach", {}));
    EXPECT_EQ(names, std::vector<std::string>{"é Ω"});
    ASSERT_EQ(Images().size(), 1u);
    ASSERT_TRUE(Images()[0].bound);
    ASSERT_TRUE(script_.Run({"list", "last", ""}));
    const std::vector<std::string> listed = Printed();
    EXPECT_NE(std::find(listed.begin(), listed.end(), "  Image: é Ω"), listed.end());

    // Chosen again, the file is the definition the drawing has.
    PickFile(picture);
    // The box has to show the saved path in the same UTF-8 letters as the picked file, although
    // the drawing keeps it in bytes of its page.
    AnswerAttach([&](CImgAttachDlg& dialog) {
      names = dialog.Names();
      EXPECT_EQ(dialog.m_strSavedPath, picture);
      FromBox(dialog, 5.0, 0.0, 1.0, 0.0);
    });
    ASSERT_TRUE(RunScript(script_, "ImageAttach", {}));
    EXPECT_EQ(names, std::vector<std::string>{"é Ω"});
    EXPECT_EQ(MessageBoxes(), std::vector<std::string>{});

    const std::string saved = temp_.path() + "saved.dxf";
    ASSERT_EQ(script_.OnWindowThread([&] {
      return SaveDrawing(script_.Drawing(), saved, FcFileKind::kAsciiDxf, false, false);
    }), FcSaveResult::kDone);
    // Two images were attached, yet the script prints a single line of name and path, since both
    // share one definition.
    const CommandResult paths = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' image_paths '" + saved + "'");
    EXPECT_EQ(paths.output, "é Ω " + picture + "\n");
    // Two undos take back the two attaches, so the next page starts with no images.
    ASSERT_TRUE(script_.Run({"undo"}));
    ASSERT_TRUE(script_.Run({"undo"}));
    ASSERT_TRUE(Images().empty());
  }
}

TEST_F(ImageAttachTest, ARelativePathIsFoundFromTheDrawingsFolder) {
  const std::string maps = temp_.MakeDirectory("maps/");
  // A relative path needs a folder to start from, so the drawing gets one before the box opens.
  script_.OnWindowThread([&] {
    script_.Drawing().GetSysVars().dwgtitled = 1;
    script_.Drawing().GetSysVars().SetDwgPrefix(maps);
    return 0;
  });
  PickFile(WriteBlankBmp(temp_.path() + "img/site.bmp", 4, 2));
  // The text starts as "unset" so that an empty one afterwards proves two things: the handler ran,
  // and the change of path type gave no message.
  std::string message = "unset";
  AnswerAttach([&](CImgAttachDlg& dialog) {
    EXPECT_EQ(dialog.m_strDrawingFolder, maps);
    message = dialog.ChangePathType(CImgAttachDlg::kRelativePath);
    FromBox(dialog, 0.0, 0.0, 1.0, 0.0);
  });
  ASSERT_TRUE(RunScript(script_, "ImageAttach", {}));
  EXPECT_EQ(message, "");
  const std::vector<Placed> images = Images();
  ASSERT_EQ(images.size(), 1u);
  ASSERT_TRUE(images[0].bound);
  const std::string saved = script_.OnWindowThread([&] {
    return FindImageDef(script_.Drawing(), images[0].definition)->GetFilePath();
  });
  // From maps/ the way leads one folder up and then into img/, which gives "../img/site.bmp".
  EXPECT_EQ(saved, "../img/site.bmp");

  // The file chosen again is the same file, not another of the same name.
  PickFile(temp_.path() + "img/site.bmp");
  std::string newFile = "unset";
  AnswerAttach([&](CImgAttachDlg& dialog) {
    newFile = dialog.m_strNewFile;
    FromBox(dialog, 10.0, 0.0, 1.0, 0.0);
  });
  ASSERT_TRUE(RunScript(script_, "ImageAttach", {}));
  EXPECT_EQ(MessageBoxes(), std::vector<std::string>{});
  // An empty new file means that the box opened on the definition already in the drawing. For
  // that, the full path picked and the relative one saved must be seen as the same file.
  EXPECT_EQ(newFile, "");
  const std::vector<Placed> both = Images();
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[1].definition, both[0].definition);
}

// The file box says where the file is, whatever path the drawing keeps.
TEST_F(ImageAttachTest, ABarePathAttachesTheChosenFileFromItsFolder) {
  const std::string path = WriteBlankBmp(temp_.path() + "img/site.bmp", 4, 2);
  PickFile(path);
  AnswerAttach([](CImgAttachDlg& dialog) {
    EXPECT_EQ(dialog.ChangePathType(CImgAttachDlg::kNoPath), "");
    FromBox(dialog, 0.0, 0.0, 1.0, 0.0);
  });
  ASSERT_TRUE(RunScript(script_, "ImageAttach", {}));
  EXPECT_EQ(MessageBoxes(), std::vector<std::string>{});
  const std::vector<Placed> images = Images();
  ASSERT_EQ(images.size(), 1u);
  ASSERT_TRUE(images[0].bound);
  // The definition keeps two paths: the one saved with the drawing, here just the file name, and
  // the one where the file was found. The picture is not in the drawing's own folder, so the bare
  // name alone would not lead to it.
  const auto [saved, found] = script_.OnWindowThread([&] {
    const FcRasterImageDef* definition = FindImageDef(script_.Drawing(), images[0].definition);
    return std::pair(definition->GetFilePath(), definition->GetResolvedPath());
  });
  EXPECT_EQ(saved, "site.bmp");
  EXPECT_EQ(found, path);
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"ImageAttach"});

  // Undo and redo load the definitions again: the file is still where it
  // was found.
  ASSERT_TRUE(script_.Run({"undo"}));
  ASSERT_TRUE(script_.Run({"redo"}));
  const bool loaded = script_.OnWindowThread([&] {
    const FcRasterImageDef* definition = FindImageDef(script_.Drawing(), images[0].definition);
    return definition != nullptr && definition->IsImageLoaded();
  });
  EXPECT_TRUE(loaded);
}

// The box takes its angle in degrees, while angbase is in radians. With a scale of 10 over 400
// pixels u is 0.025 long. An angle of 90 points it up, or down when angdir is 1, and an angle of 0
// points it up when angbase is a quarter turn.
TEST_F(ImageAttachTest, TheBoxAngleFollowsAngbaseAndAngdir) {
  struct Case {
    double angbase;
    int angdir;
    double angle;
    FcPoint2d u;
  };
  const double p = 0.025;
  const Case cases[] = {
      {0.0, 0, 90.0, {0.0, p}},
      {0.0, 1, 90.0, {0.0, -p}},
      {kHalfPi, 0, 0.0, {0.0, p}},
  };
  const std::string path = WriteBlankBmp(temp_.path() + "site.bmp", 400, 200);
  for (const Case& c : cases) {
    script_.OnWindowThread([&] {
      script_.Drawing().GetSysVars().angbase = c.angbase;
      script_.Drawing().GetSysVars().angdir = static_cast<std::uint8_t>(c.angdir);
      return 0;
    });
    PickFile(path);
    AnswerAttach([&](CImgAttachDlg& dialog) { FromBox(dialog, 0.0, 0.0, 10.0, c.angle); });
    ASSERT_TRUE(RunScript(script_, "ImageAttach", {}));
    // The images of earlier cases stay in the drawing, so the newest is the last one.
    ExpectPointNear(Images().back().u, c.u, 1e-12, std::to_string(c.angle));
  }
}

TEST_F(ImageAttachTest, TheSameFileReusesItsDefinitionAndAnotherFileOfTheSameNameIsRefused) {
  // A title longer than a dictionary entry holds is cut to fit.
  const std::string title = "site" + std::string(70, 'x');
  const std::string path = WriteBlankBmp(temp_.path() + title + ".bmp", 400, 200);
  AttachFromBox(path, 0.0, 0.0, 1.0);
  std::string newFile = "unset";
  std::vector<std::string> names;
  PickFile(path);
  AnswerAttach([&](CImgAttachDlg& dialog) {
    newFile = dialog.m_strNewFile;
    names = dialog.Names();
    FromBox(dialog, 20.0, 0.0, 1.0, 0.0);
  });
  ASSERT_TRUE(RunScript(script_, "ImageAttach", {}));
  const std::string name = title.substr(0, 63);
  EXPECT_EQ(newFile, "");
  EXPECT_EQ(names, std::vector<std::string>{name});
  std::vector<Placed> images = Images();
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].definition, images[1].definition);
  EXPECT_EQ(ImageNames(), std::vector<std::string>{name});

  // This file has the same long title in another folder, so its shortened name meets the entry in
  // use while its path differs. No handler is queued for the attach box, because the refusal must
  // come before it opens.
  PickFile(WriteBlankBmp(temp_.path() + "elsewhere/" + title + ".bmp", 10, 10));
  ASSERT_TRUE(RunScript(script_, "ImageAttach", {}));
  EXPECT_EQ(MessageBoxes(), std::vector<std::string>{CImgAttachDlg::kSameName});
  EXPECT_EQ(dialogs_.Unexpected(), 0);
  EXPECT_EQ(Images().size(), 2u);
}

// A definition whose entry name is not its file's title (a drawing from
// another program, or a saved path changed in the manager) must not be
// replaced by a new file of that title: its images would lose it.
TEST_F(ImageAttachTest, ANewFileNeverTakesTheEntryOfADefinitionInUse) {
  AttachFromBox(WriteBlankBmp(temp_.path() + "site.bmp", 400, 200), 0.0, 0.0, 1.0);
  const std::string map = WriteBlankBmp(temp_.path() + "map.bmp", 40, 20);
  // This sets up the mismatch by hand: the entry is still called "site" but now loads map.bmp. A
  // check by path alone would then take a new site.bmp for a free name.
  script_.OnWindowThread([&] {
    auto* dictionary = dynamic_cast<FcDictionary*>(script_.Drawing().GetNamedObjects().GetAt(kImageDictionaryName));
    auto* definition = dynamic_cast<FcRasterImageDef*>(dictionary->GetAt("site"));
    definition->SetFilePath(map);
    return definition->Load(&script_.Drawing());
  });
  const FcHandle before = Images()[0].definition;

  // The first pick, other.bmp, clashes with nothing and lets the box open. Browsing to d2/site.bmp
  // inside the box is accepted without a message, and the clash with the entry is reported only
  // once the box closes with OK.
  PickFile(WriteBlankBmp(temp_.path() + "other.bmp", 10, 10));
  std::string browseMessage = "unset";
  AnswerAttach([&](CImgAttachDlg& dialog) {
    browseMessage = dialog.TakeBrowsedFile(WriteBlankBmp(temp_.path() + "d2/site.bmp", 10, 10));
    FromBox(dialog, 0.0, 0.0, 1.0, 0.0);
  });
  ASSERT_TRUE(RunScript(script_, "ImageAttach", {}));
  EXPECT_EQ(browseMessage, "");
  EXPECT_EQ(MessageBoxes(), std::vector<std::string>{CImgAttachDlg::kSameName});
  const std::vector<Placed> images = Images();
  ASSERT_EQ(images.size(), 1u);
  // The handle is the same as before, so the entry was neither replaced nor made anew, and the
  // image is still bound to it.
  EXPECT_EQ(images[0].definition, before);
  EXPECT_TRUE(images[0].bound);
  EXPECT_EQ(ImageNames(), std::vector<std::string>{"site"});
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"ImageAttach"});
}

TEST_F(ImageAttachTest, AnAttachThatStopsHalfWayKeepsNothing) {
  // A file that is no picture has no pixel size, so no image extent.
  PickFile(temp_.Write("bad.bmp", "not a picture"));
  AnswerAttach([](CImgAttachDlg& dialog) { FromBox(dialog, 0.0, 0.0, 1.0, 0.0); });
  ASSERT_TRUE(RunScript(script_, "ImageAttach", {}));
  EXPECT_EQ(LastPrinted(), "Can not load the raster image!");

  // Esc at the scale prompt.
  PickFile(WriteBlankBmp(temp_.path() + "site.bmp", 4, 2));
  AnswerAttach([](CImgAttachDlg& dialog) {
    dialog.m_bPointOnScreen = 1;
    dialog.m_bScaleOnScreen = 1;
  });
  // The first answer gives the point, so that Esc arrives at the scale prompt, when the file and
  // the point are already known.
  ASSERT_TRUE(RunScript(script_, "ImageAttach", {"1,1", kEsc}));

  // The file box or the attach box cancelled.
  ASSERT_TRUE(RunScript(script_, "ImageAttach", {}));
  PickFile(temp_.path() + "site.bmp");
  // A file is queued but no handler for the attach box, so this run gets past the file box and
  // ends at the attach box.
  ASSERT_TRUE(RunScript(script_, "ImageAttach", {}));

  // With no answers left over, the queued files and handlers were really used, so the empty
  // drawing below does not come from runs that stopped too early.
  EXPECT_EQ(dialogs_.AnswersLeft(), 0);
  EXPECT_TRUE(Images().empty());
  EXPECT_TRUE(ImageNames().empty());
  EXPECT_TRUE(UndoNames().empty());
}

}  // namespace
