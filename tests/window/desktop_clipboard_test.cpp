#include "window/desktop_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/clipboard.h"
#include "platform/event.h"
#include "tests/support/gui_application.h"
#include "window/qt_window_thread.h"

namespace {

struct DesktopClipboardScope {
  explicit DesktopClipboardScope(WindowThread& window) { InstallDesktopClipboard(window); }
  ~DesktopClipboardScope() { RemoveDesktopClipboard(); }
};

TEST(DesktopClipboard, CarriesTheDrawingFormatAndUnicodeTextThroughTheDesktopClipboard) {
  GuiApplication();
  QtWindowThread window;
  DesktopClipboardScope scope(window);

  // Bytes of every value, a 0 among them, come back as they went.
  const std::vector<char> drawing{'\0', '\x01', 'S', '\xff', '\0'};
  ASSERT_TRUE(PutClipboardData(kDrawingClipboardFormat, drawing));
  std::vector<std::string> formats;
  ASSERT_TRUE(GetClipboardFormats(formats));
  EXPECT_EQ(formats, std::vector<std::string>{kDrawingClipboardFormat});
  std::vector<char> back;
  ASSERT_TRUE(GetClipboardData(kDrawingClipboardFormat, back));
  EXPECT_EQ(back, drawing);
  EXPECT_FALSE(GetClipboardData(kTextClipboardFormat, back));

  // Text another program put there arrives as UTF-8.
  QGuiApplication::clipboard()->setText(QString::fromUtf8("Ma\xc3\x9f 3\xc3\x97"));
  ASSERT_TRUE(GetClipboardFormats(formats));
  EXPECT_NE(std::find(formats.begin(), formats.end(), kTextClipboardFormat), formats.end());
  ASSERT_TRUE(GetClipboardData(kTextClipboardFormat, back));
  EXPECT_EQ(std::string(back.begin(), back.end()), "Ma\xc3\x9f 3\xc3\x97");
}

// Tells when a call from another thread is on its way to the window
// thread, which then has not run it yet.
class WatchedWindowThread : public WindowThread {
 public:
  explicit WatchedWindowThread(WindowThread& inner) : inner_(inner) {}
  void Post(std::function<void()> call) override { inner_.Post(std::move(call)); }
  void Send(std::function<void()> call) override {
    if (!inner_.IsCurrent()) sendWaiting.Set();
    inner_.Send(std::move(call));
  }
  bool IsCurrent() const override { return inner_.IsCurrent(); }

  Event sendWaiting{Event::ResetMode::kManual};

 private:
  WindowThread& inner_;
};

// A copy on a command thread waits for the window thread to reach the
// desktop's clipboard; meanwhile the window thread asks the clipboard for
// text, as the command line's context menu does. Both must go on.
TEST(DesktopClipboard, ACopyWaitingForTheWindowThreadLetsTheWindowThreadReadTheClipboard) {
  GuiApplication();
  QtWindowThread qtWindow;
  WatchedWindowThread window(qtWindow);
  DesktopClipboardScope scope(window);
  QGuiApplication::clipboard()->setText("before");

  Event copied(Event::ResetMode::kManual);
  std::atomic<bool> put{false};
  std::thread command([&] {
    put = PutClipboardData(kDrawingClipboardFormat, {'d'});
    copied.Set();
  });
  ASSERT_TRUE(window.sendWaiting.Wait(std::chrono::minutes(1)));

  std::vector<std::string> formats;
  EXPECT_TRUE(GetClipboardFormats(formats));
  EXPECT_NE(std::find(formats.begin(), formats.end(), kTextClipboardFormat), formats.end());

  while (!copied.TryWait()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  command.join();
  EXPECT_TRUE(put);
  ASSERT_TRUE(GetClipboardFormats(formats));
  EXPECT_EQ(formats, std::vector<std::string>{kDrawingClipboardFormat});
}

}  // namespace
