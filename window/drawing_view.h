#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/point2d.h"
#include "display/device_point.h"
#include "display/view_transform.h"
#include "files/autosave_recovery.h"
#include "filers/file_kind.h"
#include "shell/request_overlay.h"
#include "shell/view_core.h"
#include "shell/view_frame_link.h"
#include "window/command_line_model.h"

class FcDisplaySurface;
class FcGraph;

// What the drawing window asks the user; the main frame answers with
// dialogs, tests with scripted answers.
class UserQuestions {
 public:
  enum class SaveAnswer { kYes, kNo, kCancel };
  using RecoverAnswer = ::RecoverAnswer;
  // The chosen path and kind of a save; an empty path when cancelled.
  struct SaveChoice {
    std::string path;
    FcFileKind kind = FcFileKind::kAsciiDxf;
  };

  virtual ~UserQuestions() = default;
  virtual SaveAnswer AskSaveChanges(const std::string& question) = 0;
  // Whether to take back a drawing's autosaved copy.
  virtual RecoverAnswer AskRecover(const std::string& question) = 0;
  // The dialog does not ask whether to replace the file of a drawing open
  // in another window than saving's: the save refuses it.
  virtual SaveChoice ChooseSavePath(FcFileKind currentKind, const FcGraph* saving) = 0;
  // The drawing files to open, in the order chosen; none when cancelled.
  virtual std::vector<std::string> ChooseOpenPaths() = 0;
  virtual void ShowMessage(const std::string& text) = 0;
  // A message under its own title (a picture that cannot be decoded).
  virtual void ShowTitledMessage(const std::string& title, const std::string& text) = 0;
};

// The status panes a drawing window fills: the current layer, colour and
// linetype and the four drafting modes.
struct StatusPanes {
  QString layer;
  QString color;
  QString linetype;
  bool snap = false;
  bool grid = false;
  bool ortho = false;
  bool objectSnap = false;
};

// One drawing's window: it paints the screen device's back buffer, turns
// keys and the mouse into the view core's input, keeps the drawing's
// command line and opens, saves and autosaves the drawing while its
// command thread is idle.
class DrawingView : public QWidget, public ViewFrameLink {
 public:
  // The drafting modes the status panes and function keys toggle.
  enum class Mode { kSnap, kGrid, kOrtho, kObjectSnap };

  DrawingView(WindowThread& window, UserQuestions& questions, QWidget* parent = nullptr);
  ~DrawingView() override;

  // Opens the file into this window's drawing; false (with the message
  // shown) when it cannot be read, and the window should then go. When an
  // autosaved copy newer than the file is there, the user is asked whether
  // to take it back instead; declined, the copy is removed once the file
  // has opened; left for later, nothing is opened (false, without a
  // message) and the copy stays.
  bool OpenFile(const std::string& path);
  // Opens the drawing of the path with the contents of its autosaved copy,
  // without asking; a copy that cannot be read is named and the file opens
  // as it was saved. False (with the message shown) when neither can.
  bool RecoverFile(const std::string& path, const std::string& autosave);
  // Takes back an untitled drawing's autosaved copy that an ended program
  // left; the drawing stays untitled and modified, and the copy becomes its
  // own. False when the copy cannot be read.
  bool RecoverUntitled(const std::string& autosave);
  // Fills a new drawing from the template drawing of the settings, when
  // that file exists; otherwise the drawing keeps its defaults.
  void LoadTemplate();
  // True when the window may close: nothing to save, saved, or discarded.
  bool SaveModified();
  // Saves under the drawing's name, or asks for one when it has none;
  // false when cancelled or failed, or when the file could not hold all of
  // the drawing (a box names what it lacks); the drawing stays modified.
  bool SaveNow();
  // Writes the ASCII DXF safety copy without renaming the drawing or
  // counting as a save; deferred while a command computes. A copy that
  // cannot be written says so once in the history, until one is written.
  void AutoSave();
  // The safety copy's path for the drawing as it is named now; every
  // untitled drawing has one of its own.
  std::string AutoSavePath();
  // The program settings' autosave interval, changed, times this
  // drawing's copy from now on: the changes that wait for it have it
  // within the new interval, what they have waited counted; off, none
  // waits.
  void ApplyAutoSaveInterval();

  // Flips a drafting mode (an undoable variable change); false while a
  // command computes. Object snap without any mode to switch opens the
  // object-snap settings instead.
  bool ToggleMode(Mode mode);
  // The drafting settings sheet on its object-snap page, shown while the
  // command (if any) keeps waiting; an OK is one undoable change.
  bool EditObjectSnapModes();
  // F6: the coordinate display cycles 0, 1, 2.
  void CycleCoords();

  // The window of the drawing; null once its window is going. Any thread.
  static DrawingView* OfDrawing(const FcGraph* graph);

  void SetQuestions(UserQuestions& questions) { questions_ = &questions; }
  CChildView& Core() { return core_; }
  FcGraph& Drawing() { return core_.GetWorkThread().GetGraph(); }
  FcDisplaySurface& Surface();
  const CommandLineModel& CommandLine() const { return commandLine_; }
  // What the status panes show: the drawing's settings while it is quiet,
  // else those it had when it was last quiet, since the command thread
  // changes them under the window's hands.
  StatusPanes Panes();
  QString Title();
  // The file the drawing was last opened from or saved to, as of its last
  // quiet moment; empty while it has no name. Other windows read it while
  // this drawing's command may be renaming it.
  const std::string& FilePath() const { return filePath_; }
  // The command thread is idle or suspended at a prompt, so the window
  // thread may touch the drawing.
  bool DrawingIsQuiet() { return !core_.CommandRuns() || core_.IsWaitingForInput(); }
  // A history line printed on this drawing's behalf.
  void AddHistoryLine(const std::string& text);
  // History lines told before this window opened, put ahead of its own.
  void AddEarlierHistory(const std::vector<std::string>& lines);

  // Called on the window thread after anything the command-line bar, the
  // status panes or the title show has changed.
  void SetOnChanged(std::function<void(DrawingView&)> call) { onChanged_ = std::move(call); }
  // Called with the path of a file opened into this window or saved under
  // a newly chosen name.
  void SetOnFileNamed(std::function<void(const std::string&)> call) { onFileNamed_ = std::move(call); }
  // Asked with the name chosen for a save: true refuses it, the refusal
  // said to the user (a file another window holds).
  void SetRefuseName(std::function<bool(const std::string&)> call) { refuseName_ = std::move(call); }
  // Called with the coordinates text whenever the cursor moves (COORDS).
  void SetOnCoordinates(std::function<void(const QString&)> call) { onCoordinates_ = std::move(call); }

  // ViewFrameLink.
  LineEnd FeedCommandLineChar(char ch, bool blankIsText, std::string& line) override;
  bool HasTypedInput() override { return commandLine_.HasInput(); }
  std::string TypedInput() override { return commandLine_.Input(); }
  void SetPromptText(const std::string& text) override;
  void SetCommandActive(bool active) override;
  void EchoCommandText(std::string& text) override;
  void RedrawDrawing() override;
  void ClearGrips() override;
  void Unhighlight(const FcEntitySets& entities) override;
  void RefreshStatusPanes() override { Changed(); }
  void UpdateTitle() override;
  void AutoSaveIfDue() override;
  void CloseDrawingWindow() override;
  void FocusView() override;
  void ShowRequest(const InputRequest& request) override;
  void EndRequestDisplay() override;
  bool CursorPoint(FcPoint2d& point) override;
  void TrackPreview(const FcPoint2d& point) override;

  // Takes the background colour, crosshair colour and crosshair size of
  // the program settings and redraws.
  void ApplyProgramLook();

  // The drawing asked for a repaint (needsRedraw: the display list must be
  // drawn into the back buffer first).
  void RequestRepaint(bool needsRedraw);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The device point of the widget pixel.
  FcDevicePoint DeviceAt(const QPointF& pixel) const;
  // The world point under the widget pixel. The view is the command
  // thread's while it computes (a zoom replaces it): only while the drawing
  // is quiet.
  FcPoint2d WorldAt(const QPointF& pixel);
  // Redraws the display list into the back buffer and repaints.
  void RedrawNow();
  // The same after the pan of a drag, which moves what is drawn and draws
  // only what it uncovered, unless a whole redraw is asked for as well.
  void RedrawPanned();
  void Changed();
  StatusPanes PanesOfDrawing();
  // Brings the device to the widget's size; the world window the user
  // chose last is fitted whole into it, so that shrinking and growing the
  // window (tiling, cascading) comes back to that window instead of
  // widening the view at every step.
  void ApplySize();
  // Regenerates the list for the view shown when the curves' chords would
  // show in it: after an open fitted the drawing, after a zoom.
  void RegenWhereChordsShow();
  void FeedText(const std::string& text);
  // The object-snap marker and its name at the cursor while a point prompt
  // waits; cleared otherwise (drawing_view_snap.cpp).
  void ShowSnapMarker();
  // The cursor's coordinates, or its distance and angle from the pending
  // prompt's base point, for the status bar.
  void ShowCoordinates();
  // The overlay follows the cursor (drawing_view_overlay.cpp): the cursor,
  // the pending prompt's rubber band and its drag object's preview.
  void MoveOverlayCursor();
  // While a command computes, the cursor goes to the mouse's pixel without
  // the view.
  void PlaceCursorOnPixel();
  // An unfinished preview gets its next slice on a later turn of the event
  // loop, after any input that came in meanwhile.
  void QueuePreviewSlice();
  // A left click (or the end of a drag) where it happened.
  struct MouseClick {
    QPointF pixel;
    Qt::KeyboardModifiers modifiers;
  };
  // Answers the waiting point or selection prompt with a left click;
  // false when the prompt takes no click. Only while the drawing is quiet.
  bool AnswerClick(const MouseClick& click);

  WindowThread& window_;
  UserQuestions* questions_;
  // The window last chosen by a zoom or a pan, and what fitting it to the
  // widget's size made of it.
  FcClipWindow chosenWindow_;
  std::optional<FcClipWindow> fittedWindow_;
  CommandLineModel commandLine_;
  std::function<void(DrawingView&)> onChanged_;
  std::function<void(const std::string&)> onFileNamed_;
  std::function<bool(const std::string&)> refuseName_;
  std::function<void(const QString&)> onCoordinates_;
  QTimer autoSaveTimer_;
  // Since the timer was started for the changes that wait.
  QElapsedTimer autoSaveWaited_;
  QPointF cursor_;
  bool panning_ = false;
  QString snapTip_;
  FcPoint2d panAnchor_;
  // A left-button drag from a pick prompt: where it began, and its end
  // kept for the box corner prompt that the press itself brings up.
  bool leftDown_ = false;
  QPointF leftPressAt_;
  std::optional<MouseClick> dragEnd_;
  bool redrawPending_ = false;
  bool panRedrawPending_ = false;
  // Redraw requests that regens this thread ran have posted to it: the
  // paint that ran the regen has redrawn already.
  int ownRegenRequests_ = 0;
  bool sizePending_ = false;
  // The widget's size when the waiting prompt was shown.
  QSize promptSize_;
  RequestOverlay overlay_;
  bool cursorInView_ = false;
  bool sliceQueued_ = false;
  // An opened drawing is fitted once the window has its real size.
  bool fitPending_ = false;
  // The drawing is shown afresh after it has been read.
  void ShowReadDrawing();
  // Opens the file, or its autosaved copy when one is given.
  bool ReadFile(const std::string& path, const std::string& autosave);
  // The safety copy becomes this drawing's; a named drawing's is noted in
  // the autosave folder, so that a start after a crash offers it back.
  void KeepAutoSave(const std::string& path);
  // Removes the safety copy this drawing owns, and its note: its contents
  // are saved or were given up.
  void DropAutoSave();
  // Starts the timer for changes that wait for their copy, unless it runs
  // or autosave is off. The drawing is quiet.
  void ArmAutoSave();
  const int untitledNumber_;
  // The safety copy written for this drawing, or taken back into it, and
  // the note that tells where a named drawing's copy is.
  std::string autoSaveFile_;
  std::string autoSaveNote_;
  bool autoSaveFailed_ = false;
  // The autosave timer fired while a command ran: the copy is written once
  // it is done. Kept here, not in the drawing, which the command thread
  // owns meanwhile.
  bool autoSaveDue_ = false;
  StatusPanes panes_;
  std::string filePath_;
  // Last, so that the command thread ends before the members it uses go.
  CChildView core_;
};
