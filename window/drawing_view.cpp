#include "window/drawing_view.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <mutex>

#include "commands/dialogs/dialog_text.h"
#include "database/graph.h"
#include "database/graph_view_link.h"
#include "database/layer.h"
#include "database/linetype_name.h"
#include "display/color_table.h"
#include "display/cursor_settings.h"
#include "display/display_surface.h"
#include "display/view_transform.h"
#include "files/autosave_files.h"
#include "platform/program_settings.h"
#include "window/screen_device.h"

namespace {

// The drawings that have a window, so that a repaint request from any
// thread finds its window, or nothing once the window has gone.
struct ViewRegistry {
  std::mutex mutex;
  std::map<const FcGraph*, DrawingView*> views;
  WindowThread* window = nullptr;
};

ViewRegistry& Registry() {
  static ViewRegistry registry;
  return registry;
}

void RequestFromDrawing(FcGraph& graph, FcViewRequest request) {
  ViewRegistry& registry = Registry();
  WindowThread* window = nullptr;
  {
    std::lock_guard lock(registry.mutex);
    window = registry.window;
  }
  if (window == nullptr) return;
  FcGraph* drawing = &graph;
  const bool redraw = request == FcViewRequest::kRedrawNow;
  window->Post([drawing, redraw] {
    if (DrawingView* view = DrawingView::OfDrawing(drawing)) view->RequestRepaint(redraw);
  });
}

// The timer counts milliseconds in an int: a longer stored interval would
// wrap round to a few seconds, or to no safety copy at all.
std::chrono::milliseconds AutoSaveDelay(int minutes) {
  constexpr int kLongestMinutes = std::numeric_limits<int>::max() / 60000;
  return std::chrono::minutes(std::min(minutes, kLongestMinutes));
}

bool SameWindow(const FcClipWindow& a, const FcClipWindow& b) {
  return a.xmin == b.xmin && a.ymin == b.ymin && a.xmax == b.xmax && a.ymax == b.ymax;
}

}  // namespace

DrawingView::DrawingView(WindowThread& window, UserQuestions& questions, QWidget* parent)
    : QWidget(parent),
      window_(window),
      questions_(&questions),
      untitledNumber_(NextUntitledAutosaveNumber()),
      core_(window, *this) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  // The screen device draws the crosshair where the mouse is.
  setCursor(Qt::BlankCursor);
  setMinimumSize(64, 48);
  autoSaveTimer_.setParent(this);
  autoSaveTimer_.setObjectName(QStringLiteral("autoSaveTimer"));
  autoSaveTimer_.setSingleShot(true);
  connect(&autoSaveTimer_, &QTimer::timeout, this, [this] { AutoSave(); });

  Surface().SetDevice(MakeScreenDevice());
  ApplyProgramLook();
  {
    ViewRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.views[&Drawing()] = this;
    registry.window = &window_;
  }
  SetViewRequestLink(RequestFromDrawing);
  core_.Create();
}

DrawingView::~DrawingView() {
  {
    ViewRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.views.erase(&Drawing());
    // The window thread may end with its last drawing window; a drawing
    // without a window must not post to it afterwards.
    if (registry.views.empty()) registry.window = nullptr;
  }
  // A command still waiting at a prompt (the program is ending) is
  // cancelled, and its completion taken in, so that its thread can take
  // the quit.
  while (core_.CommandRuns()) {
    if (core_.IsWaitingForInput()) core_.OnChar(27);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  core_.EndCommandThread();
}

DrawingView* DrawingView::OfDrawing(const FcGraph* graph) {
  ViewRegistry& registry = Registry();
  std::lock_guard lock(registry.mutex);
  const auto found = registry.views.find(graph);
  return found != registry.views.end() ? found->second : nullptr;
}

FcDisplaySurface& DrawingView::Surface() { return *Drawing().GetDisplaySurface(); }

void DrawingView::Changed() {
  if (onChanged_) onChanged_(*this);
}

void DrawingView::AddHistoryLine(const std::string& text) {
  commandLine_.AddHistoryLine(text);
  Changed();
}

void DrawingView::AddEarlierHistory(const std::vector<std::string>& lines) {
  commandLine_.AddEarlierHistory(lines);
  Changed();
}

ViewFrameLink::LineEnd DrawingView::FeedCommandLineChar(char ch, bool blankIsText, std::string& line) {
  const LineEnd end = commandLine_.Feed(ch, blankIsText, line);
  Changed();
  // A text typed at a text prompt shows in the drawing as it grows.
  update();
  return end;
}

void DrawingView::SetPromptText(const std::string& text) {
  commandLine_.SetPrompt(text);
  Changed();
}

void DrawingView::SetCommandActive(bool active) {
  commandLine_.SetActive(active);
  Changed();
}

void DrawingView::EchoCommandText(std::string& text) {
  commandLine_.Echo(text);
  Changed();
}

void DrawingView::RedrawDrawing() { RedrawNow(); }

void DrawingView::ClearGrips() {
  // Every command clears them as it starts: with none shown, a redraw of a
  // large drawing would only follow the one the command makes.
  if (!DrawingIsQuiet() || Surface().GetGripGroup().IsEmpty()) return;
  Surface().ClearGrips();
  RedrawNow();
}

void DrawingView::Unhighlight(const FcEntitySets& entities) {
  if (!DrawingIsQuiet()) return;
  Drawing().HighlightEntities(false, &entities);
  RedrawNow();
}

void DrawingView::CloseDrawingWindow() {
  // The window may close otherwise before this comes round (the program
  // ends, after its own question about this drawing): it is not closed,
  // nor the user asked, twice.
  QPointer<QWidget> frame = parentWidget() != nullptr ? parentWidget() : this;
  window_.Post([frame] {
    if (frame != nullptr && frame->isVisible()) frame->close();
  });
}

void DrawingView::FocusView() {
  // A command that ends in a drawing behind the one the user works in
  // leaves the keys there: bringing its window forward would send the
  // next command typed to the wrong drawing.
  auto* window = qobject_cast<QMdiSubWindow*>(parentWidget());
  QMdiArea* area = window != nullptr ? window->mdiArea() : nullptr;
  QMdiSubWindow* active = area != nullptr ? area->activeSubWindow() : nullptr;
  if (active == nullptr && area != nullptr) active = area->currentSubWindow();
  if (active != nullptr && active != window) return;
  setFocus();
}

QString DrawingView::Title() {
  const FcSystemVar& vars = Drawing().GetSysVars();
  const QString name = vars.dwgtitled != 0 ? QString::fromStdString(vars.dwgname.str()) : QStringLiteral("Untitled");
  // The mark leads, so that a long name cut short in a narrow title bar
  // or window list still shows it.
  return vars.Modified != 0 ? QStringLiteral(" * ") + name : name;
}

void DrawingView::UpdateTitle() {
  setWindowTitle(Title());
  FcSystemVar& vars = Drawing().GetSysVars();
  filePath_ = vars.dwgtitled != 0 ? vars.dwgprefix.str() + vars.dwgname.str() : std::string();
  if (vars.Modified == 0) DropAutoSave();
  ArmAutoSave();
  Changed();
}

void DrawingView::ArmAutoSave() {
  FcSystemVar& vars = Drawing().GetSysVars();
  const int minutes = GetProgramSettings().save_time;
  if (minutes <= 0 || vars.AutosaveState == 0 || autoSaveDue_) return;
  // Changes that have their timer keep it; those whose timer was stopped
  // (autosave was turned off meanwhile) still wait for their copy. A timer
  // that outlived a save is for changes saved since.
  if (vars.AutosaveState == 2 && autoSaveTimer_.isActive()) return;
  vars.AutosaveState = 2;
  autoSaveWaited_.start();
  autoSaveTimer_.start(AutoSaveDelay(minutes));
}

void DrawingView::ApplyAutoSaveInterval() {
  const int minutes = GetProgramSettings().save_time;
  if (minutes <= 0) {
    autoSaveTimer_.stop();
    autoSaveDue_ = false;
    return;
  }
  if (autoSaveTimer_.isActive()) {
    const std::chrono::milliseconds waited(autoSaveWaited_.elapsed());
    autoSaveTimer_.start(std::max(AutoSaveDelay(minutes) - waited, std::chrono::milliseconds(0)));
    return;
  }
  // A command that runs arms the copy at its next title update.
  if (!DrawingIsQuiet()) return;
  FcSystemVar& vars = Drawing().GetSysVars();
  // Changes made while autosave was off armed nothing; a drawing copied
  // since its last change is merely copied once more.
  if (vars.Modified != 0 && vars.AutosaveState == 0) vars.AutosaveState = 1;
  ArmAutoSave();
}

void DrawingView::AutoSaveIfDue() {
  if (autoSaveDue_) AutoSave();
}

bool DrawingView::CursorPoint(FcPoint2d& point) {
  if (!DrawingIsQuiet()) return false;
  // The point the cursor shows, in the current UCS: a click answers it and
  // a typed distance runs toward it.
  point = core_.ConstrainedPoint(WorldAt(cursor_));
  return true;
}

FcDevicePoint DrawingView::DeviceAt(const QPointF& pixel) const {
  return {static_cast<std::int32_t>(pixel.x()), height() - static_cast<std::int32_t>(pixel.y())};
}

FcPoint2d DrawingView::WorldAt(const QPointF& pixel) {
  FcPoint2d world;
  const FcDevicePoint device = DeviceAt(pixel);
  Surface().GetView()->DeviceToWorld(&world.x, &world.y, device.x, device.y);
  return world;
}

void DrawingView::RequestRepaint(bool needsRedraw) {
  if (needsRedraw && ownRegenRequests_ > 0) {
    --ownRegenRequests_;
    needsRedraw = false;
  }
  if (needsRedraw) redrawPending_ = true;
  update();
}

void DrawingView::ApplyProgramLook() {
  FcDisplayDevice* device = Surface().GetDevice();
  if (device == nullptr) return;
  const ProgramSettings& settings = GetProgramSettings();
  device->Lock();
  device->backgroundIndex = static_cast<std::int16_t>(settings.background_color);
  device->cursorColor = ColorIndexRgb(settings.cursor_color);
  device->UpdateCursorSize(0);
  device->Unlock();
  RedrawNow();
}

void DrawingView::RedrawNow() {
  redrawPending_ = true;
  update();
}

void DrawingView::RedrawPanned() {
  panRedrawPending_ = true;
  update();
}

void DrawingView::ApplySize() {
  FcDisplaySurface& surface = Surface();
  FcDisplayDevice* device = surface.GetDevice();
  FcViewTransform* view = surface.GetView();
  if (device == nullptr || view == nullptr) {
    surface.Resize(width(), height());
    redrawPending_ = true;
    return;
  }
  if (device->width == width() && device->height == height() && view->deviceX1 == width() &&
      view->deviceY1 == height()) {
    return;
  }
  redrawPending_ = true;
  device->Resize(width(), height());
  view->deviceX0 = 0;
  view->deviceY0 = 0;
  view->deviceX1 = width();
  view->deviceY1 = height();
  if (!fittedWindow_ || !SameWindow(*fittedWindow_, view->Window())) chosenWindow_ = view->Window();
  view->x0 = chosenWindow_.xmin;
  view->y0 = chosenWindow_.ymin;
  view->x1 = chosenWindow_.xmax;
  view->y1 = chosenWindow_.ymax;
  surface.FitWindowToDevice();
  fittedWindow_ = view->Window();
  // The list's device coordinates were made for the old size.
  surface.ViewChanged();
}

void DrawingView::RegenWhereChordsShow() {
  if (!Surface().ChordsShow()) return;
  FcCurrentGraphScope current(Drawing());
  Drawing().Regen();
  ++ownRegenRequests_;
  redrawPending_ = true;
}

void DrawingView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  sizePending_ = true;
  update();
}

void DrawingView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The display list belongs to the command thread while it computes; the
  // back buffer is shown as it is until the thread is quiet again.
  if (sizePending_ && core_.IsWaitingForInput() && size() != promptSize_) {
    // The prompt's rubber band and preview were placed for another size.
    // Only a size that shows counts: the windows of an area with one
    // maximized trade sizes unseen as the user switches drawings, and each
    // is back at its own when it shows again, its prompt still waiting.
    overlay_.End();
    core_.OnChar(27);
  }
  if (DrawingIsQuiet()) {
    if (sizePending_) {
      ApplySize();
      sizePending_ = false;
      // The preview is built for the view it was made in.
      if (core_.IsWaitingForInput()) MoveOverlayCursor();
    }
    if (fitPending_) {
      Surface().ZoomExtents();
      fitPending_ = false;
      redrawPending_ = true;
    }
    RegenWhereChordsShow();
    if (redrawPending_) {
      Surface().Redraw();
    } else if (panRedrawPending_) {
      Surface().RedrawPanned();
    }
    redrawPending_ = false;
    panRedrawPending_ = false;
  }
  FcDisplayDevice* device = Surface().GetDevice();
  if (device == nullptr) return;
  // So do the drawing's settings: the cursor keeps those it had then.
  if (DrawingIsQuiet()) device->cursorSettings = CursorSettingsOf(Drawing().GetSysVars());
  FcDeviceContext context(painter);
  device->Present(&context, 0, 0, &Drawing(), &Surface(), cursorInView_ ? 1 : 0);
}

StatusPanes DrawingView::Panes() {
  if (DrawingIsQuiet()) panes_ = PanesOfDrawing();
  return panes_;
}

StatusPanes DrawingView::PanesOfDrawing() {
  StatusPanes panes;
  FcGraph& graph = Drawing();
  const FcSystemVar& vars = graph.GetSysVars();
  if (const FcLayer* layer = graph.GetCurrentLayer())
    panes.layer = QString::fromStdString(DialogText(graph, layer->GetName()));
  panes.linetype = QString::fromStdString(DialogText(graph, LinetypeNameOf(graph.GetCurrentLinetype())));
  switch (vars.cecolor) {
    case 256:
      panes.color = QStringLiteral("ByLayer");
      break;
    case 0:
      panes.color = QStringLiteral("ByBlock");
      break;
    default:
      panes.color = QString::number(vars.cecolor);
      break;
  }
  panes.snap = vars.snapmode != 0;
  panes.grid = vars.gridmode != 0;
  panes.ortho = vars.orthomode != 0;
  panes.objectSnap = (vars.osmode & 0x4000) == 0 && (vars.osmode & 0x3FFF) != 0;
  return panes;
}
