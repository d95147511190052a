/*
 * Exercises how a command thread accepts, runs and completes one command at a time, with no real
 * view behind it. A test sets a command body with UseTestCommand, starts the thread and posts a
 * message; PostCommand gives 1 when it is taken and 0 when refused. The status comes back through
 * the owner's mailbox, and printed lines and progress calls land in a recording frame link. Until
 * SetReady is called, the thread refuses the next command.
 */
#include "shell/work_thread.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/frame_link.h"
#include "platform/mailbox.h"
#include "platform/recording_frame_link.h"
#include "platform/thread_slot.h"
#include "shell/command_view_link.h"
#include "tests/support/test_command.h"

namespace {

// The view side reduced to its completion messages, which arrive in a
// mailbox for the test to take; the test plays the view's part of setting
// ready once it has taken one.
class CompletionRecorder : public CommandViewLink {
 public:
  InputRequest& GetInputRequest() override { return request_; }
  AnswerGate& GetAnswerGate() override { return gate_; }
  int SendInputRequest(int) override { return 0; }
  void PostCommandDone(int status) override { done_.Post(status); }
  bool TakeQueuedPiece(std::string&) override { return false; }

  // An empty result reads as status 0, so a test expecting 42 or 7 fails on it.
  int NextStatus() { return done_.Get().value_or(0); }

 private:
  InputRequest request_;
  AnswerGate gate_;
  Mailbox<int> done_;
};

class WorkThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFrameLink(&printed_);
    thread_.SetOwnerView(&owner_);
  }
  // Runs before the members are destroyed, so the frame link never points to a dead printed_.
  void TearDown() override { SetFrameLink(nullptr); }

  // Waits for the completion, then does what the view does with it.
  int Finish() {
    const int status = owner_.NextStatus();
    // Holding the status does not yet mean the thread has stopped running, so that is waited for
    // before it is made ready.
    thread_.WaitUntilNotRunning();
    thread_.SetReady();
    return status;
  }

  // Members are destroyed in reverse order: thread_ goes first, while the owner it points to still
  // exists.
  RecordingFrameLink printed_;
  CompletionRecorder owner_;
  CWorkThread thread_;
};

TEST_F(WorkThreadTest, TakesTheFirstCommandRightAfterStart) {
  CWorkThread* ranOn = nullptr;
  FcGraph* drawing = nullptr;
  UseTestCommand([&] {
    ranOn = CWorkThread::Current();
    drawing = CurrentGraph();
    return 42;
  });
  thread_.Start();
  ASSERT_EQ(thread_.PostCommand(WM_FC_RUN_COMMAND, "testbody"), 1);
  EXPECT_EQ(Finish(), 42);
  EXPECT_EQ(ranOn, &thread_);
  EXPECT_EQ(drawing, &thread_.GetGraph());
  EXPECT_EQ(thread_.GetGraph().GetWorkThread(), &thread_);
  EXPECT_EQ(CWorkThread::Current(), nullptr);
}

TEST_F(WorkThreadTest, RefusesWhileACommandRunsAndUntilItsCompletionIsProcessed) {
  Event inside(Event::ResetMode::kManual);
  // Manual reset keeps this set after the one release below, so the second run passes its wait
  // without another Set.
  Event release(Event::ResetMode::kManual);
  UseTestCommand([&] {
    inside.Set();
    release.Wait();
    return kStatusDone;
  });
  thread_.Start();
  ASSERT_EQ(thread_.PostCommand(WM_FC_RUN_COMMAND, "TestBody"), 1);
  inside.Wait();
  EXPECT_TRUE(thread_.IsRunning());
  EXPECT_EQ(thread_.PostCommand(WM_FC_RUN_COMMAND, "TestBody"), 0);

  release.Set();
  // Taken without Finish, which would also set ready and skip the state checked next.
  EXPECT_EQ(owner_.NextStatus(), kStatusDone);
  thread_.WaitUntilNotRunning();
  // Completed, but the view has not processed the completion yet.
  EXPECT_EQ(thread_.PostCommand(WM_FC_RUN_COMMAND, "TestBody"), 0);
  thread_.SetReady();
  EXPECT_EQ(thread_.PostCommand(WM_FC_RUN_COMMAND, "TestBody"), 1);
  EXPECT_EQ(Finish(), kStatusDone);
}

TEST_F(WorkThreadTest, AThrowingCommandEndsWithOneLineAndTheNextRuns) {
  UseTestCommand([]() -> int { throw std::runtime_error("broken"); });
  thread_.Start();
  ASSERT_EQ(thread_.PostCommand(WM_FC_RUN_COMMAND, "TestBody"), 1);
  EXPECT_EQ(Finish(), kStatusDone);
  EXPECT_EQ(printed_.HistoryLines(), std::vector<std::string>{kUnknownErrorMessage});

  UseTestCommand([] { return 7; });
  ASSERT_EQ(thread_.PostCommand(WM_FC_RUN_COMMAND, "TestBody"), 1);
  EXPECT_EQ(Finish(), 7);
}

// A progress display the command began is not left showing, with the
// status bar frozen on it, by the exception that ended the command.
TEST_F(WorkThreadTest, AThrowingCommandEndsTheProgressItShowed) {
  UseTestCommand([]() -> int {
    ProgressStart("Regenerating...");
    ProgressPosition(40);
    throw std::runtime_error("broken");
  });
  thread_.Start();
  ASSERT_EQ(thread_.PostCommand(WM_FC_RUN_COMMAND, "TestBody"), 1);
  EXPECT_EQ(Finish(), kStatusDone);
  const std::vector<RecordingFrameLink::Call> calls = printed_.Calls();
  ASSERT_FALSE(calls.empty());
  // Only the last call counts: the end must follow the start and position calls.
  EXPECT_EQ(calls.back().message, FrameMessage::kProgressEnd);
}

TEST_F(WorkThreadTest, OtherThreadMessagesCompleteWithDone) {
  thread_.Start();
  // This message carries no command name, yet it must still post a completion, or Finish would
  // keep waiting.
  ASSERT_EQ(thread_.PostCommand(0x0400), 1);
  EXPECT_EQ(Finish(), kStatusDone);
}

TEST_F(WorkThreadTest, QuittingAnIdleThreadEndsIt) {
  thread_.Start();
  EXPECT_EQ(thread_.PostCommand(WM_QUIT), 1);
  thread_.Join();
  EXPECT_FALSE(thread_.IsStarted());
  EXPECT_EQ(thread_.PostCommand(WM_FC_RUN_COMMAND, "TestBody"), 0);
}

// SetUp leaves the thread unstarted, so the other tests call Start themselves.
TEST_F(WorkThreadTest, RefusesBeforeItWasStarted) { EXPECT_EQ(thread_.PostCommand(WM_FC_RUN_COMMAND, "TestBody"), 0); }

}  // namespace
