#include "files/autosave_recovery.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "files/autosave_files.h"
#include "platform/program_settings.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_dir.h"

namespace {

// Answers every offer alike and opens windows as told, keeping what it
// was asked, shown and told to open.
class ScriptedHost : public AutosaveRecoveryHost {
 public:
  ScriptedHost(RecoverAnswer answer, bool opens) : answer_(answer), opens_(opens) {}
  RecoverAnswer AskRecover(const std::string& question) override {
    questions.push_back(question);
    return answer_;
  }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  bool OpenNamedCopy(const std::string& drawing, const std::string& autosave) override {
    opened.push_back(drawing + " from " + autosave);
    return opens_;
  }
  bool OpenUntitledCopy(const std::string& autosave) override {
    opened.push_back(autosave);
    return opens_;
  }

  std::vector<std::string> questions;
  std::vector<std::string> messages;
  std::vector<std::string> opened;

 private:
  RecoverAnswer answer_;
  bool opens_;
};

// The safety copies and notes of a program that has ended, in an autosave
// folder of the test's own.
class AutosaveRecoveryPolicyTest : public testing::Test {
 protected:
  AutosaveRecoveryPolicyTest() : saved_(GetProgramSettings()) {
    GetProgramSettings().autosave_directory = folder_.path();
    GetProgramSettings().autosave_file_name = "auto.sv$";
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    ended_ = std::to_string(child);
  }
  ~AutosaveRecoveryPolicyTest() override { GetProgramSettings() = saved_; }

  std::string Left(const std::string& extension) { return folder_.path() + "auto-" + ended_ + "-1" + extension; }

  // The drawing, its copy written a minute after (or before) it, and the
  // note the ended program kept of them.
  void LeaveNamed(bool copyNewer) {
    folder_.Write("plan.dxf", "0\nEOF\n");
    folder_.Write("plan.dxf.sv$", "0\nEOF\n");
    std::filesystem::last_write_time(copy_, std::filesystem::last_write_time(drawing_) +
                                                std::chrono::minutes(copyNewer ? 1 : -1));
    ASSERT_TRUE(WriteAutosaveNote(Left(".named"), drawing_, copy_));
  }

  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  TempDir folder_;
  ProgramSettings saved_;
  std::string ended_;
  const std::string drawing_ = folder_.path() + "plan.dxf";
  const std::string copy_ = folder_.path() + "plan.dxf.sv$";
};

// What stays of a named drawing's copy for each answer and outcome: the
// copy goes only at a No while the drawing file is there, the note once
// the copy is dealt with, and the drawing file never.
TEST_F(AutosaveRecoveryPolicyTest, ANamedDrawingsCopyGoesOnlyWhileItsDrawingIsSafe) {
  const struct {
    const char* name;
    bool copyNewer;
    RecoverAnswer answer;
    bool opens;
    bool drawingGone;
    bool asked;
    bool copyKept;
    bool noteKept;
    bool opened;
  } cases[] = {
      {"older copy", false, RecoverAnswer::kRecover, true, false, false, true, false, false},
      {"Yes", true, RecoverAnswer::kRecover, true, false, true, true, false, true},
      {"Yes, no window opens", true, RecoverAnswer::kRecover, false, false, true, true, true, false},
      {"No", true, RecoverAnswer::kDecline, true, false, true, false, false, false},
      {"No, the drawing file gone", true, RecoverAnswer::kDecline, true, true, true, true, true, false},
      {"Cancel", true, RecoverAnswer::kLater, true, false, true, true, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LeaveNamed(c.copyNewer);
    if (c.drawingGone) std::filesystem::remove(drawing_);
    ScriptedHost host(c.answer, c.opens);
    EXPECT_EQ(RecoverLeftAutosaves(host), c.opened);
    EXPECT_EQ(host.questions.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_NE(host.questions[0].find(copy_), std::string::npos) << host.questions[0];
    }
    EXPECT_EQ(Exists(copy_), c.copyKept);
    EXPECT_EQ(Exists(Left(".named")), c.noteKept);
    EXPECT_EQ(Exists(drawing_), !c.drawingGone);
    if (c.answer == RecoverAnswer::kRecover && c.asked) {
      EXPECT_EQ(host.opened, std::vector<std::string>{drawing_ + " from " + copy_});
    } else {
      EXPECT_TRUE(host.opened.empty());
    }
    EXPECT_EQ(host.messages.size(), c.drawingGone ? 1u : 0u);
    std::filesystem::remove(copy_);
    std::filesystem::remove(Left(".named"));
  }
}

// An untitled drawing's copy is all there is of it: it goes only at a No,
// and one that cannot be read stays where it is, said so.
TEST_F(AutosaveRecoveryPolicyTest, AnUntitledDrawingsCopyGoesOnlyAtANo) {
  const struct {
    const char* name;
    RecoverAnswer answer;
    bool opens;
    bool copyKept;
    bool opened;
    std::size_t messages;
  } cases[] = {
      {"Yes", RecoverAnswer::kRecover, true, true, true, 0},
      {"Yes, unreadable", RecoverAnswer::kRecover, false, true, false, 1},
      {"No", RecoverAnswer::kDecline, true, false, false, 0},
      {"Cancel", RecoverAnswer::kLater, true, true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    folder_.Write("auto-" + ended_ + "-1.sv$", "0\nEOF\n");
    ScriptedHost host(c.answer, c.opens);
    EXPECT_EQ(RecoverLeftAutosaves(host), c.opened);
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_NE(host.questions[0].find(Left(".sv$")), std::string::npos) << host.questions[0];
    EXPECT_EQ(Exists(Left(".sv$")), c.copyKept);
    EXPECT_EQ(host.messages.size(), c.messages);
    std::filesystem::remove(Left(".sv$"));
  }
}

// Opening a drawing whose copy is newer: the copy is read only at a Yes,
// and goes at a No only after the drawing it gives way to has opened.
TEST_F(AutosaveRecoveryPolicyTest, OpeningADrawingOffersItsNewerCopy) {
  const struct {
    const char* name;
    bool copyNewer;
    RecoverAnswer answer;
    bool opens;
    bool result;
    std::vector<std::string> reads;
    bool copyKept;
  } cases[] = {
      {"older copy", false, RecoverAnswer::kRecover, true, true, {""}, true},
      {"Yes", true, RecoverAnswer::kRecover, true, true, {copy_}, true},
      {"No", true, RecoverAnswer::kDecline, true, true, {""}, false},
      {"No, the drawing unreadable", true, RecoverAnswer::kDecline, false, false, {""}, true},
      {"Cancel", true, RecoverAnswer::kLater, true, false, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LeaveNamed(c.copyNewer);
    std::vector<std::string> questions;
    std::vector<std::string> reads;
    const bool result = OpenOfferingAutosave(
        drawing_,
        [&](const std::string& question) {
          questions.push_back(question);
          return c.answer;
        },
        [&](const std::string& autosave) {
          EXPECT_TRUE(Exists(copy_));
          reads.push_back(autosave);
          return c.opens;
        });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(questions.size(), c.copyNewer ? 1u : 0u);
    EXPECT_EQ(reads, c.reads);
    EXPECT_EQ(Exists(copy_), c.copyKept);
    EXPECT_TRUE(Exists(drawing_));
    std::filesystem::remove(copy_);
  }
}

// A note the disk takes only in part is not written at all: the note
// before it, whole, still names the drawing and its copy, and no note is
// found naming a copy cut short.
TEST_F(AutosaveRecoveryPolicyTest, ANoteTheDiskRefusesLeavesTheNoteBefore) {
  LeaveNamed(true);
  const std::string note = Left(".named");
  const std::string longer = folder_.path() + std::string(200, 'x') + "/plan.dxf";
  bool written = true;
  {
    const FileSizeLimit limit(std::filesystem::file_size(note) + 10);
    written = WriteAutosaveNote(note, longer, longer + ".sv$");
  }
  EXPECT_FALSE(written);
  const std::vector<LeftAutosave> left = OrphanedNamedAutosaves();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].drawing, drawing_);
  EXPECT_EQ(left[0].autosave, copy_);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 3);
}

}  // namespace
