/*
 * Works the image manager opened by the Image command, and the file details and size texts that go
 * with it. Handlers press the manager's buttons while the command waits. Their changes reach the
 * drawing when the box closes with OK, and closing with the attach code leads on into the attach
 * box. The drawing is then read back through its image dictionary, its images and its undo names.
 * The details box and the size format are tested directly, without a command.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "commands/dialogs/img_mng_dlg.h"
#include "tests/support/huge_pictures.h"
#include "tests/support/image_command_test.h"
#include "tests/support/peak_memory.h"
#include "tests/support/temp_dir.h"

namespace {

// A drawing with an image of "site" and the unreferenced definition
// "spare", whose image was erased.
class ImageManagerTest : public ImageCommandTest {
 protected:
  void SetUp() override {
    sitePath_ = WriteBlankBmp(temp_.path() + "site.bmp", 40, 20);
    AttachFromBox(sitePath_, 0.0, 0.0, 1.0);
    AttachFromBox(WriteBlankBmp(temp_.path() + "spare.bmp", 4, 4), 10.0, 10.0, 1.0);
    // "last" is the image of spare.bmp, since it was attached second.
    ASSERT_TRUE(script_.Run({"erase", "last", ""}));
    script_.Printed().Clear();
  }
  // The manager opens and fills its list; the test works its buttons; it
  // closes with the code.
  void AnswerManager(std::function<void(CImgMngDlg&)> work, int code = CModalDialog::kOk) {
    // The work and the code are captured by value because the handler runs later, inside the
    // command, when this function's parameters are gone.
    dialogs_.Answer<CImgMngDlg>([work, code](CImgMngDlg& dialog) {
      dialog.Rows();
      work(dialog);
      return code;
    });
  }
  // The drawing's definition of the name, as the manager lists it.
  struct Listed {
    bool present = false;
    // A missing definition keeps -1 here, so it cannot be mistaken for an unloaded one, whose flag
    // is 0.
    int loadedFlag = -1;
    bool pictureLoaded = false;
    std::string savedPath;
  };
  Listed Definition(const std::string& name) {
    return script_.OnWindowThread([&] {
      Listed listed;
      const auto* dictionary =
          dynamic_cast<const FcDictionary*>(script_.Drawing().GetNamedObjects().GetAt(kImageDictionaryName));
      const auto* definition =
          dictionary != nullptr ? dynamic_cast<const FcRasterImageDef*>(dictionary->GetAt(name)) : nullptr;
      if (definition == nullptr) return listed;
      return Listed{true, definition->GetLoaded(), definition->IsImageLoaded(), definition->GetFilePath()};
    });
  }

  std::string sitePath_;
};

TEST_F(ImageManagerTest, TheListShowsEachDefinitionAndOnlyAnUnreferencedOneCanBeDetached) {
  std::vector<ImageRow> rows;
  // Both flags start with the opposite of what is expected, so the test fails if the handler never
  // runs.
  bool detachSite = true;
  bool detachSpare = false;
  AnswerManager([&](CImgMngDlg& dialog) {
    rows = dialog.Rows();
    dialog.SelectRow(0);
    detachSite = dialog.CanDetach();
    // Detach is called even though the row does not allow it, and "site" must still be in the
    // drawing afterwards.
    dialog.Detach();
    dialog.SelectRow(1);
    detachSpare = dialog.CanDetach();
    dialog.Detach();
    // Detaching removes the selected row, so no row may stay selected.
    EXPECT_EQ(dialog.m_nSelectedRow, -1);
  });
  ASSERT_TRUE(RunScript(script_, "Image", {}));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, "site");
  EXPECT_EQ(rows[0].status, "Loaded");
  EXPECT_EQ(rows[0].type, "BMP");
  EXPECT_EQ(rows[0].savedPath, sitePath_);
  EXPECT_EQ(rows[0].size, FormatImageFileSize(std::filesystem::file_size(sitePath_), false));
  EXPECT_FALSE(rows[0].date.empty());
  EXPECT_EQ(rows[1].name, "spare");
  EXPECT_EQ(rows[1].status, "Unreferenced");
  EXPECT_FALSE(detachSite);
  EXPECT_TRUE(detachSpare);
  EXPECT_EQ(ImageNames(), std::vector<std::string>{"site"});
  EXPECT_EQ(UndoNames().back(), "Image");
  EXPECT_TRUE(Images().at(0).bound);

  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(ImageNames(), (std::vector<std::string>{"site", "spare"}));
  EXPECT_TRUE(Images().at(0).bound);
}

TEST_F(ImageManagerTest, UnloadAndReloadReachTheDrawingOnlyWithOk) {
  AnswerManager([](CImgMngDlg& dialog) {
    dialog.SelectRow(0);
    dialog.Unload();
    EXPECT_EQ(dialog.Rows()[0].status, "Unloaded");
  }, CModalDialog::kCancel);
  ASSERT_TRUE(RunScript(script_, "Image", {}));
  EXPECT_TRUE(Definition("site").pictureLoaded);
  // The last step is still the erase from SetUp, so the cancelled box recorded nothing, although
  // its own list already showed "Unloaded".
  EXPECT_EQ(UndoNames().back(), "Erase");

  AnswerManager([](CImgMngDlg& dialog) {
    dialog.SelectRow(0);
    dialog.Unload();
  });
  ASSERT_TRUE(RunScript(script_, "Image", {}));
  // Unloading has two effects that must go together: the stored flag becomes 0 and the picture
  // itself is dropped.
  EXPECT_EQ(Definition("site").loadedFlag, 0);
  EXPECT_FALSE(Definition("site").pictureLoaded);

  AnswerManager([](CImgMngDlg& dialog) {
    dialog.SelectRow(0);
    dialog.Reload();
    EXPECT_EQ(dialog.Rows()[0].status, "Loaded");
  });
  ASSERT_TRUE(RunScript(script_, "Image", {}));
  EXPECT_EQ(Definition("site").loadedFlag, 1);
  EXPECT_TRUE(Definition("site").pictureLoaded);
  EXPECT_EQ(UndoNames().back(), "Image");
}

TEST_F(ImageManagerTest, SavePathTakesALoadableFileAndKeepsTheOldPathOtherwise) {
  const std::string moved = WriteBlankBmp(temp_.path() + "moved/site.bmp", 40, 20);
  AnswerManager([&](CImgMngDlg& dialog) {
    dialog.SelectRow(0);
    EXPECT_EQ(dialog.m_strFoundPath, sitePath_);
    dialog.m_strFoundPath = temp_.path() + "missing.bmp";
    EXPECT_EQ(dialog.SavePath(), CImgMngDlg::kCannotLoad);
    EXPECT_EQ(dialog.Rows()[0].savedPath, sitePath_);
    // A name of 304 characters gets the same message as a missing file. Both refusals leave the
    // row on its old path, and the box stays usable for the good path that follows.
    dialog.m_strFoundPath = std::string(300, 'x') + ".bmp";
    EXPECT_EQ(dialog.SavePath(), CImgMngDlg::kCannotLoad);
    dialog.m_strFoundPath = moved;
    EXPECT_EQ(dialog.SavePath(), "");
  });
  ASSERT_TRUE(RunScript(script_, "Image", {}));
  EXPECT_EQ(Definition("site").savedPath, moved);
  EXPECT_TRUE(Images().at(0).bound);
}

TEST_F(ImageManagerTest, AttachGoesOnWithTheSelectedDefinitionOrAFileToPick) {
  std::string newFile = "unset";
  // With a row selected the command goes straight to the attach box, so no file is queued. The new
  // image then shares the definition of "site".
  AnswerManager([](CImgMngDlg& dialog) { dialog.SelectRow(0); }, CImgMngDlg::kAttach);
  AnswerAttach([&](CImgAttachDlg& dialog) {
    newFile = dialog.m_strNewFile;
    FromBox(dialog, 50.0, 0.0, 1.0, 0.0);
  });
  ASSERT_TRUE(RunScript(script_, "Image", {}));
  EXPECT_EQ(newFile, "");
  std::vector<Placed> images = Images();
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].definition, images[1].definition);

  // With no row selected the command needs a file first, so one is queued ahead of the attach box.
  AnswerManager([](CImgMngDlg&) {}, CImgMngDlg::kAttach);
  PickFile(WriteBlankBmp(temp_.path() + "third.bmp", 4, 4));
  AnswerAttach([](CImgAttachDlg& dialog) { FromBox(dialog, 0.0, 50.0, 1.0, 0.0); });
  ASSERT_TRUE(RunScript(script_, "Image", {}));
  EXPECT_EQ(Images().size(), 3u);
  EXPECT_EQ(ImageNames(), (std::vector<std::string>{"site", "spare", "third"}));
  EXPECT_EQ(dialogs_.Unexpected(), 0);
  EXPECT_EQ(dialogs_.AnswersLeft(), 0);
}

TEST_F(ImageManagerTest, DetailsReadTheFileAtTheFoundPath) {
  CImgDetailDlg details;
  details.m_strFoundPath = sitePath_;
  details.Fill();
  EXPECT_EQ(details.m_strFileType, "Bitmap file");
  EXPECT_EQ(details.m_strPixelWidth, "40");
  EXPECT_EQ(details.m_strPixelHeight, "20");
  EXPECT_EQ(details.m_strFileSize, FormatImageFileSize(std::filesystem::file_size(sitePath_), true));
  // The longer side counts as 1 unit, so 40 x 20 pixels give 1.00 x 0.50.
  EXPECT_EQ(details.m_strDefaultSize, "1.00 x 0.50 drawing units");
  EXPECT_EQ(details.m_dibPicture.GetWidth(), 40);

  CImgDetailDlg missing;
  missing.m_strFoundPath = temp_.path() + "gone.jpg";
  missing.Fill();
  // The type comes from the file's extension, so it is filled in even when there is no file, while
  // size and date stay empty.
  EXPECT_EQ(missing.m_strFileType, "JPEG file");
  EXPECT_EQ(missing.m_strFileSize, "");
  EXPECT_EQ(missing.m_strFileDate, "");
  EXPECT_EQ(missing.m_strDefaultSize, "");
}

// The details read a picture as a definition loads it: one larger than a
// definition holds is refused from its header, never read whole.
TEST(ImageDetailsTest, APictureOverTheLimitIsRefusedBeforeItIsRead) {
  TempDir dir;
  // Both files are written before the loop starts, so the memory used for writing them is already
  // part of the first peak reading.
  for (const std::string& path : {WriteHugeBmp(dir), WriteHugeJpeg(dir)}) {
    SCOPED_TRACE(path);
    CImgDetailDlg details;
    details.m_strFoundPath = path;
    const long before = PeakKilobytes();
    details.Fill();
    // The peak never falls, so the difference is what Fill added to it. The bound is 64 * 1024
    // kilobytes, or 64 MB.
    EXPECT_LT(PeakKilobytes() - before, 64L * 1024);
    EXPECT_TRUE(details.m_dibPicture.IsEmpty());
    EXPECT_EQ(details.m_strDefaultSize, "");
  }
}

// A size moves to the next unit only above the limit: 1024 stays in bytes and 1048576 is still
// 1024.0K. The last case is 1572864 bytes, which makes 1.5M. The list shows one decimal and the
// details show two.
TEST(ImageFileSizeTest, SizesShowInBytesKilobytesOrMegabytes) {
  struct Case {
    std::uint64_t size;
    const char* listed;
    const char* detailed;
  };
  const Case cases[] = {
      {1024, "1024bytes", "1024bytes"},
      {1536, "1.5K", "1.50Kb"},
      {1048576, "1024.0K", "1024.00Kb"},
      {3 * 1048576 / 2, "1.5M", "1.50Mb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatImageFileSize(c.size, false), c.listed) << c.size;
    EXPECT_EQ(FormatImageFileSize(c.size, true), c.detailed) << c.size;
  }
}

}  // namespace
