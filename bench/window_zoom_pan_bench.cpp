#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QSettings>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/child_step.h"
#include "display/display_surface.h"
#include "display/view_transform.h"
#include "platform/qt/program_settings_store.h"
#include "window/drawing_view.h"
#include "window/main_frame.h"
#include "window/program_start.h"

// Zoom Extents and a pan in the program's window (offscreen Qt) on the
// full and the quarter office drawing (bench/make_office_drawing.py), each
// timed from the input event the window gets to the frame it paints after
// it: what a user waits for between the gesture and the picture.
//
// The drawings are the ones the large-drawing benchmark keeps in the build
// folder; they are written here the same way when they are not there yet.

namespace {

// The benchmarks' argument: which office drawing the window shows.
constexpr const char* kOfficeSizes[] = {"full", "quarter"};

std::string OfficeDxf(int sizeIndex) {
  const std::string size = kOfficeSizes[sizeIndex];
  const std::string path = KOVRA_BENCH_DATA_DIR "/office_" + size + ".dxf";
  if (std::filesystem::exists(path)) return path;
  std::printf("writing %s with ezdxf...\n", path.c_str());
  std::fflush(stdout);
  const std::string command =
      "/usr/bin/python3 '" KOVRA_BENCH_SOURCE_DIR "/make_office_drawing.py' '" + path + "' " + size;
  return std::system(command.c_str()) == 0 && std::filesystem::exists(path) ? path : std::string();
}

QApplication& Application() {
  if (auto* running = qobject_cast<QApplication*>(QCoreApplication::instance())) return *running;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "window_zoom_pan_bench";
  static char* argv[] = {name, nullptr};
  static auto* application = new QApplication(argc, argv);
  return *application;
}

// A home of its own for the program's settings and autosaves, with the
// source tree's fonts and support files beside it.
class BenchHome {
 public:
  BenchHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kovra_window_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern + "/";
    // The program writes its compiled menu into Support: a copy keeps that
    // out of the source tree.
    std::error_code error;
    std::filesystem::create_directory_symlink(KOVRA_BENCH_SOURCE_DIR "/../Fonts", path_ + "Fonts", error);
    std::filesystem::copy(KOVRA_BENCH_SOURCE_DIR "/../Support", path_ + "Support",
                          std::filesystem::copy_options::recursive, error);
    qputenv("HOME", QByteArray::fromStdString(path_));
  }
  ~BenchHome() {
    std::error_code error;
    if (!path_.empty()) std::filesystem::remove_all(path_, error);
  }
  BenchHome(const BenchHome&) = delete;
  BenchHome& operator=(const BenchHome&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Where the view shows the drawing: a painted frame counts only once it
// shows the view the gesture asked for.
struct ViewPlace {
  std::int32_t x = 0;
  std::int32_t y = 0;
  double scale = 0.0;

  bool operator==(const ViewPlace&) const = default;
};

ViewPlace PlaceOf(DrawingView& view) {
  ViewPlace place;
  const FcViewTransform* transform = view.Surface().GetView();
  transform->WorldToDevice(0.0, 0.0, &place.x, &place.y);
  place.scale = transform->WorldLengthToDevice(1.0);
  return place;
}

// Sees the window's paint events; the frame is on the screen once the
// event loop has handed one on, since the view paints it synchronously.
class FrameWatcher : public QObject {
 public:
  explicit FrameWatcher(DrawingView& view) : view_(view) { view_.installEventFilter(this); }
  ~FrameWatcher() override { view_.removeEventFilter(this); }

  // From now on a paint counts when the view's command thread is idle and
  // it shows a view other than `from`; armed before the gesture, since the
  // gesture's own handling may already paint.
  void Arm(const ViewPlace& from) {
    painted_ = false;
    awayFrom_ = from;
  }
  // Runs the event loop until such a paint has happened. A command that
  // redraws on its own thread has the frame painted before the window
  // takes its end in: one more paint is asked for once it has, which shows
  // the same picture.
  void Wait() {
    bool askedOnceIdle = false;
    while (!painted_) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      if (painted_ || askedOnceIdle || view_.Core().CommandRuns() || PlaceOf(view_) == awayFrom_) continue;
      askedOnceIdle = true;
      view_.update();
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &view_ && event->type() == QEvent::Paint && !view_.Core().CommandRuns() &&
        !(PlaceOf(view_) == awayFrom_))
      painted_ = true;
    return false;
  }

 private:
  DrawingView& view_;
  bool painted_ = false;
  ViewPlace awayFrom_;
};

void SendMouse(DrawingView& view, QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, view.mapToGlobal(at), Qt::MiddleButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(&view, &event);
}

void SendWheel(DrawingView& view, const QPointF& at, int delta) {
  QWheelEvent wheel(at, view.mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                    false);
  QApplication::sendEvent(&view, &wheel);
}

// The program with the drawing open in a 1024 x 768 window, its first
// frame painted.
struct OpenWindow {
  BenchHome home;
  std::unique_ptr<QSettings> store;
  std::unique_ptr<MainFrame> frame;
  DrawingView* view = nullptr;

  explicit OpenWindow(const std::string& path) {
    Application();
    store = OpenSettingsStore(home.path() + "kovra.ini");
    frame = StartProgram({QString::fromStdString(path)}, *store, home.path() + "kovra");
    frame->resize(1024, 768);
    frame->show();
    view = frame->ActiveView();
    if (view == nullptr) return;
    FrameWatcher watcher(*view);
    watcher.Arm({});
    watcher.Wait();
  }
};

// A gesture the view takes only while its command thread is idle.
void WaitUntilIdle(DrawingView& view) {
  while (view.Core().CommandRuns()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Seconds from sending the gesture to the painted frame it leads to.
template <typename Gesture>
double TimeToFrame(DrawingView& view, Gesture gesture) {
  FrameWatcher watcher(view);
  watcher.Arm(PlaceOf(view));
  const auto start = std::chrono::steady_clock::now();
  gesture();
  watcher.Wait();
  return SecondsSince(start);
}

// One wheel step in, waiting for its frame; a step the view refuses (one
// that would need a regen) paints nothing new and is not waited for.
void WheelIn(DrawingView& view, const QPointF& at) {
  FrameWatcher watcher(view);
  const ViewPlace before = PlaceOf(view);
  watcher.Arm(before);
  SendWheel(view, at, 120);
  if (!(PlaceOf(view) == before)) watcher.Wait();
}

void Report(benchmark::State& state, const char* step, double seconds) {
  std::printf("%-24s office %-7s %7.3f s\n", step, kOfficeSizes[state.range(0)], seconds);
  std::fflush(stdout);
  state.SetIterationTime(std::max(seconds, 1e-9));
}

std::unique_ptr<OpenWindow>& OpenedWindow() {
  static std::unique_ptr<OpenWindow> window;
  return window;
}

// One window at a time: the program is closed before it opens the other
// drawing, so that the two never share the machine. The last one is closed
// at exit before Qt's own globals go, which its widgets still use.
OpenWindow* Window(benchmark::State& state) {
  std::unique_ptr<OpenWindow>& window = OpenedWindow();
  static int shownSize = -1;
  const int sizeIndex = static_cast<int>(state.range(0));
  if (shownSize != sizeIndex) {
    window.reset();
    shownSize = sizeIndex;
    const std::string path = OfficeDxf(sizeIndex);
    if (path.empty()) {
      state.SkipWithError("the office drawing could not be written");
      return nullptr;
    }
    window = std::make_unique<OpenWindow>(path);
    // Qt's globals that this window was the first to use go at exit before
    // a hook set earlier runs: each window sets its own.
    std::atexit([] { OpenedWindow().reset(); });
  }
  if (window == nullptr || window->view == nullptr) {
    state.SkipWithError("the drawing did not open in a window");
    return nullptr;
  }
  return window.get();
}

// From a view zoomed in by two wheel steps (not timed), a double click of
// the middle button: Zoom Extents, run as a command.
void ZoomExtents(benchmark::State& state) {
  OpenWindow* window = Window(state);
  if (window == nullptr) return;
  DrawingView& view = *window->view;
  const QPointF centre(view.width() / 2.0, view.height() / 2.0);
  for (auto _ : state) {
    WaitUntilIdle(view);
    for (int step = 0; step < 2; ++step) WheelIn(view, centre);
    Report(state, "zoom extents", TimeToFrame(view, [&] {
             SendMouse(view, QEvent::MouseButtonPress, centre, Qt::MiddleButton);
             SendMouse(view, QEvent::MouseButtonRelease, centre, Qt::NoButton);
             SendMouse(view, QEvent::MouseButtonDblClick, centre, Qt::MiddleButton);
             SendMouse(view, QEvent::MouseButtonRelease, centre, Qt::NoButton);
           }));
  }
}

// A drag of the middle button by a fifth of the window and back again.
void Pan(benchmark::State& state) {
  OpenWindow* window = Window(state);
  if (window == nullptr) return;
  DrawingView& view = *window->view;
  const QPointF from(view.width() / 2.0, view.height() / 2.0);
  double direction = 1.0;
  for (auto _ : state) {
    const QPointF to = from + QPointF(direction * view.width() / 5.0, 0.0);
    direction = -direction;
    WaitUntilIdle(view);
    Report(state, "pan", TimeToFrame(view, [&] {
             SendMouse(view, QEvent::MouseButtonPress, from, Qt::MiddleButton);
             SendMouse(view, QEvent::MouseMove, to, Qt::MiddleButton);
             SendMouse(view, QEvent::MouseButtonRelease, to, Qt::NoButton);
           }));
  }
}

// Both gestures on one drawing before the other drawing opens.
BENCHMARK(Pan)->Arg(0)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ZoomExtents)->Arg(0)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Pan)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ZoomExtents)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
