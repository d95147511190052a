#pragma once

// Runs one script of steps on a drawing that holds every entity kind, two
// dimensions drawing one block and a reference of that block among them:
// the day steps (undo_steps.h), drawing and editing commands, and Undo and
// Redo, moves, rotations, scales and explodes of one of the drawing's
// dimensions, leaders or block references, and DXF and DWG saves between
// the steps. After every step each entity must sit on a layer of the drawing
// and name applications of its table, the drawing must draw, and a DXF
// save must open again; at the end, with every step the script left
// undone redone, Undo must give back the DXF save of the start and Redo
// that of the edited drawing, the handle seed aside. The view has a device
// and is painted whenever it waits, as a window is: the sanitizers watch
// every copy an undo step keeps across the others, and everything the
// display list keeps.
//
// Each step is one byte choosing the command and a few bytes choosing its
// answers; the script ends with its bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/dialogs/img_attach_dlg.h"
#include "commands/dialogs/input_text_dlg.h"
#include "commands/dialogs/insert_blk_dlg.h"
#include "commands/dialogs/layer_set_dlg.h"
#include "commands/dialogs/open_dwg_dlg.h"
#include "commands/dialogs/purge_dlg.h"
#include "commands/dialogs/question_dlg.h"
#include "commands/dialogs/text_style_dlg.h"
#include "database/app_id.h"
#include "database/extended_data.h"
#include "entities/blocks/insert.h"
#include "entities/dimensions/dimension.h"
#include "entities/dimensions/leader.h"
#include "fuzz/fuzz_session.h"
#include "fuzz/saved_records.h"
#include "fuzz/undo_steps.h"
#include "filers/file_object.h"
#include "imaging/dib.h"
#include "shell/modal_dialog.h"
#include "shell/testing/scripted_view.h"
#include "tests/support/painted_view.h"
#include "tests/support/source_paths.h"

namespace undo_script {

inline constexpr int kMostSteps = 24;
inline constexpr int kMostEscapes = 64;
inline constexpr int kMostUndoSteps = 200;
inline const std::string kDrawingPath = KovraSourceDir() + "/fuzz/undo_drawing.dxf";
inline const std::string kStepsDrawingPath = KovraSourceDir() + "/fuzz/undo_steps_drawing.dxf";

// A small picture for the image steps, written once per process and
// removed when it ends.
inline const std::string& PicturePath() {
  struct Picture {
    Picture() {
      CDib dib;
      FcFile file;
      if (!dib.CreateBlank(24, 8, 4) || !file.Open(path, kFcOpenWrite | kFcOpenCreate) || !dib.WriteFile(file) ||
          !file.Close())
        Fail("the picture for the image steps cannot be written");
    }
    ~Picture() { std::remove(path.c_str()); }
    std::string path = ScratchFile("_picture.bmp");
  };
  static const Picture picture;
  return picture.path;
}

// Ways to choose what a command works on, around the drawing's parts: the
// first dimension, the second one drawing its block, the reference of that
// block, the line with extended data, the leader and the tolerance with a
// style override, everything, the last entity.
const std::vector<std::string> kSelections[] = {
    {"all"},
    {"w", "90,90", "210,170"},
    {"c", "90,190", "210,260"},
    {"c", "-5,290", "210,360"},
    {"w", "-1,-1", "11,6"},
    {"c", "65,35", "110,50"},
    {"l"},
    {"c", "-10,-10", "230,400"},
};
// Crossing windows for Stretch, which moves the vertices inside them.
const std::vector<std::string> kStretchWindows[] = {
    {"c", "150,90", "210,170"},
    {"c", "90,140", "210,160"},
    {"c", "-1,-1", "5,6"},
    {"c", "60,30", "100,50"},
};
const char* const kPoints[] = {"0,0", "10,0", "5,5", "150,150", "-20,40", "100,100", "3,-7", "200,300"};
const char* const kAngles[] = {"90", "45", "180", "-30", "0"};
inline const std::string kDimensionCommand = "dimlinear";
// Points on the texts of the two drawings, for a text edit to pick.
const char* const kTextPoints[] = {"1,1", "21,1", "6,19.5"};
// The steps that save the drawing where it stands, with no regen first, as
// DXF and as DWG.
inline const std::string kSaveStep = "(save)";
inline const std::string kDwgSaveStep = "(save as DWG)";
// The commands of the steps that edit one dimension, leader or block
// reference about its middle, and what each takes after the base point:
// a displacement as a share of the entity's size, an angle, a factor.
const char* const kKindEditCommands[] = {"move", "rotate", "scale", "explode"};
const double kKindEditShifts[] = {0.5, -1.25, 3.0};
const char* const kKindEditFactors[] = {"2", "0.5", "1.5"};

// Answers each dialog a command shows from the script's bytes.
class ScriptDialogs : public ModalDialogRunner {
 public:
  ScriptDialogs(Bytes& bytes, const std::string& drawingPath) : bytes_(bytes), drawingPath_(drawingPath) {
    SetModalDialogRunner(this);
  }
  ~ScriptDialogs() override { SetModalDialogRunner(nullptr); }
  ScriptDialogs(const ScriptDialogs&) = delete;
  ScriptDialogs& operator=(const ScriptDialogs&) = delete;

  int Run(CModalDialog& dialog) override {
    if (auto* browse = dynamic_cast<COpenDwgDlg*>(&dialog)) {
      browse->m_strPathName = PicturePath();
      return CModalDialog::kOk;
    }
    if (auto* attach = dynamic_cast<CImgAttachDlg*>(&dialog)) return Attach(*attach);
    if (auto* purge = dynamic_cast<CPurgeDlg*>(&dialog)) return Purge(*purge);
    // Whatever the step would lose or replace, it goes on.
    if (dynamic_cast<CQuestionDlg*>(&dialog) != nullptr) return CQuestionDlg::kYes;
    if (auto* insert = dynamic_cast<CInsertBlkDlg*>(&dialog)) return Insert(*insert);
    if (auto* layers = dynamic_cast<CLayerSetDlg*>(&dialog)) return Layers(*layers);
    if (auto* styles = dynamic_cast<CTextStyleDlg*>(&dialog)) return Styles(*styles);
    if (auto* text = dynamic_cast<CInputTextDlg*>(&dialog)) {
      text->m_strText = "Edited" + std::to_string(bytes_.Next());
      return CModalDialog::kOk;
    }
    return CModalDialog::kCancel;
  }

 private:
  // Every candidate of a page, or none, by one bit each.
  int Purge(CPurgeDlg& dialog) {
    const std::uint8_t pages = bytes_.Next();
    for (int i = 0; i < CPurgeDlg::kPageCount; ++i) {
      if ((pages >> i & 1) != 0) dialog.m_pages[i].m_names = dialog.m_pages[i].m_candidates;
    }
    return CModalDialog::kOk;
  }

  // Beside the drawing, ten units a pixel, nothing left to the screen.
  int Attach(CImgAttachDlg& dialog) {
    dialog.InitDialog();
    dialog.m_bPointOnScreen = 0;
    dialog.m_bScaleOnScreen = 0;
    dialog.m_bRotationOnScreen = 0;
    dialog.m_dX = 300.0 + bytes_.Next();
    dialog.m_dScale = 10.0;
    return dialog.Accept().empty() ? CModalDialog::kOk : CModalDialog::kCancel;
  }

  int Insert(CInsertBlkDlg& dialog) {
    dialog.ChooseFile(drawingPath_);
    dialog.m_bOnScreen = 0;
    dialog.m_dInsertX = 300.0 + bytes_.Next();
    dialog.m_dAngle = bytes_.Next();
    dialog.m_bExplode = bytes_.Next() % 4 == 0 ? 1 : 0;
    return CModalDialog::kOk;
  }

  FcLayer* LayerAt(CLayerSetDlg& dialog) {
    const auto& layers = dialog.Layers();
    if (layers.empty()) return nullptr;
    return layers[bytes_.Next() % layers.size()].get();
  }

  int Layers(CLayerSetDlg& dialog) {
    const int changes = 1 + bytes_.Next() % 3;
    for (int i = 0; i < changes; ++i) {
      const std::uint8_t choice = bytes_.Next();
      if (choice % 7 == 0) {
        dialog.NewLayer();
        continue;
      }
      FcLayer* layer = LayerAt(dialog);
      if (layer == nullptr) continue;
      switch (choice % 7) {
        case 1:
          dialog.Delete(*layer);
          break;
        case 2:
          dialog.SetFrozen(*layer, (choice & 0x80) != 0);
          break;
        case 3:
          dialog.MakeCurrent(*layer);
          break;
        case 4:
          dialog.Rename(*layer, "Renamed" + std::to_string(choice));
          break;
        case 5: {
          const auto linetypes = dialog.LinetypeChoices();
          if (!linetypes.empty()) dialog.SetLinetype(*layer, linetypes[choice % linetypes.size()].handle);
          break;
        }
        default:
          dialog.SetColor(*layer, static_cast<short>(1 + choice % 200));
          break;
      }
    }
    return bytes_.Next() % 5 == 0 ? CModalDialog::kCancel : CModalDialog::kOk;
  }

  int Styles(CTextStyleDlg& dialog) {
    const std::uint8_t choice = bytes_.Next();
    if (!dialog.Styles().empty()) dialog.ShowStyleAt(static_cast<int>(choice % dialog.Styles().size()));
    switch (choice % 3) {
      case 0:
        dialog.NewStyle(dialog.ProposedName());
        break;
      case 1:
        dialog.Rename("Renamed" + std::to_string(choice));
        break;
      default:
        break;
    }
    dialog.m_dWidthFactor = 0.5 + (choice % 4) * 0.25;
    dialog.Apply();
    return CModalDialog::kOk;
  }

  Bytes& bytes_;
  std::string drawingPath_;
};

// The script's steps in a view of the drawing at the path, which the
// insert steps insert as well.
class Session {
 public:
  Session(Bytes& bytes, const std::string& drawingPath, ScriptedView& view)
      : bytes_(bytes), drawingPath_(drawingPath), dialogs_(bytes, drawingPath), view_(view) {}

  // False when the drawing does not open: the run then has nothing to do.
  bool Open() {
    const std::string text = ReadWholeFile(drawingPath_);
    return OpenStartDrawing(view_, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }

  void Run() {
    const std::string start = WithoutHandleSeed(Checked("the start"));
    for (int step = 0; step < kMostSteps && !bytes_.Empty(); ++step) {
      const std::vector<std::string> lines = NextStep();
      PerformStep(lines);
      Checked(lines.front());
    }
    // What the script left undone comes back first: Redo of everything
    // below must give back the drawing with every step in it.
    RepeatCommand(view_, "redo", "There isn't any redo data!", kMostUndoSteps);
    const std::string edited = WithoutHandleSeed(Checked("the last step"));
    ExpectUndoAndRedoOfEverything(
        view_, start, edited, [this](const std::string& after) { return WithoutHandleSeed(Checked(after)); },
        kMostUndoSteps);
  }

  // The drawing shown whole, so that windows pick from it, and copied when
  // a paste follows (a copy writes the whole drawing); then the steps of
  // the script with nothing checked between them, then Undo of every step,
  // which must give back the DXF save from before them, Redo of every
  // step, which must give back the save from after them, Undo of the last
  // and a line drawn, which drops the undone step from the list: the
  // drawing must then draw, pass the checks, and save as DXF and as DWG,
  // each file opening again with the drawing's records. The number of
  // undo steps the script's own steps left. The save from before the
  // steps is the same for every sequence from the same start: the first
  // sequence to find start empty fills it.
  int RunSequence(bool pastes, std::string& start) {
    Perform({"zoom", "e"});
    if (pastes) Perform({"copyclip", "all", ""});
    if (start.empty()) start = Saved();
    while (!bytes_.Empty()) PerformStep(NextStep());
    // Steps the script undid and left so come back first, as a script's
    // do: Redo of everything below must give back every step.
    RepeatCommand(view_, "redo", "There isn't any redo data!", kMostUndoSteps);
    const std::string edited = Saved();
    const int steps = ExpectUndoAndRedoOfEverything(
        view_, start, edited, [this](const std::string&) { return Saved(); }, kMostUndoSteps);
    Perform({"undo"});
    Perform({"line", "0,0", "3,3", ""});
    PaintQuietView(view_);
    view_.OnWindowThread([&] {
      FcGraph& graph = view_.Drawing();
      FcCurrentGraphScope current(graph);
      graph.Regen();
      CheckEntities(graph, "the sequence");
      CheckApplications(graph, "the sequence");
      CheckSavedRecords(graph, FcFileKind::kAsciiDxf, ".dxf", "the sequence");
      CheckSavedRecords(graph, FcFileKind::kDwg, ".dwg", "the sequence");
      return true;
    });
    return steps;
  }

 private:
  template <typename T, std::size_t N>
  void Append(std::vector<std::string>& lines, const T (&table)[N]) {
    const auto& chosen = bytes_.Pick(table);
    lines.insert(lines.end(), std::begin(chosen), std::end(chosen));
  }
  void Select(std::vector<std::string>& lines) {
    Append(lines, kSelections);
    lines.emplace_back("");
  }
  std::string Point() { return bytes_.Pick(kPoints); }
  // A point of the table that is not the one given.
  std::string OtherPoint(const std::string& point) {
    const auto at = std::find(std::begin(kPoints), std::end(kPoints), point) - std::begin(kPoints);
    return kPoints[(at + 1 + bytes_.Next() % (std::size(kPoints) - 1)) % std::size(kPoints)];
  }

  // The command's name and its answers: a day step, or one of the editing
  // commands, Undo, Redo or a save after them.
  std::vector<std::string> NextStep() {
    const std::size_t days = DaySteps().size();
    const std::size_t choice = bytes_.Next() % (days + 16);
    if (choice < days) return DaySteps()[choice].lines;
    std::vector<std::string> lines;
    switch (choice - days) {
      case 0:
        lines = {"copyclip"};
        Select(lines);
        break;
      case 1:
        lines = {"move"};
        Select(lines);
        lines.insert(lines.end(), {Point(), Point()});
        break;
      case 2:
        lines = {"stretch"};
        Append(lines, kStretchWindows);
        lines.insert(lines.end(), {"", Point(), Point()});
        break;
      case 3:
        lines = {"rotate"};
        Select(lines);
        lines.insert(lines.end(), {Point(), bytes_.Pick(kAngles)});
        break;
      case 4:
        lines = {"erase"};
        Select(lines);
        break;
      case 5:
        // Two points apart, where the dimension line goes, and the
        // measured text taken as it stands.
        lines = {kDimensionCommand, Point(), "", Point(), ""};
        lines[2] = OtherPoint(lines[1]);
        break;
      case 6:
      case 7:
        lines = {"undo"};
        break;
      case 8:
      case 9:
        lines = {"redo"};
        break;
      case 10:
        lines = {"explode"};
        Select(lines);
        break;
      case 11:
        lines = {"hatch"};
        Select(lines);
        break;
      case 12:
        lines = {"ddedit", bytes_.Pick(kTextPoints)};
        break;
      case 13:
        lines = {kSaveStep};
        break;
      case 14:
        lines = {kDwgSaveStep};
        break;
      default:
        lines = KindEdit();
        break;
    }
    return lines;
  }

  // The box of the grip points of one dimension, leader or block reference
  // of the current space, by the kind and the choice among them; none when
  // the space holds none of the kind.
  struct Box {
    FcPoint2d low;
    FcPoint2d high;
  };
  std::optional<Box> KindBox(std::uint8_t kind, std::uint8_t choice) {
    return view_.OnWindowThread([&]() -> std::optional<Box> {
      const FcBlock* space = view_.Drawing().GetCurrentBlock();
      if (space == nullptr) return std::nullopt;
      std::vector<FcEntity*> found;
      const FcEntitySets& entities = space->GetEntities();
      for (int i = 0; i < entities.GetCount(); ++i) {
        FcEntity* entity = entities.GetAt(i);
        const bool fits = kind == 0   ? dynamic_cast<FcDimension*>(entity) != nullptr
                          : kind == 1 ? dynamic_cast<FcLeader*>(entity) != nullptr
                                      : dynamic_cast<FcInsert*>(entity) != nullptr;
        if (fits) found.push_back(entity);
      }
      if (found.empty()) return std::nullopt;
      FcPoint2dArray grips;
      found[choice % found.size()]->GetGripPoints(grips);
      std::optional<Box> box;
      for (int g = 0; g < grips.count; ++g) {
        const FcPoint2d& point = grips.data[g];
        if (!Finite(point)) continue;
        if (!box) box = Box{point, point};
        box->low = {std::min(box->low.x, point.x), std::min(box->low.y, point.y)};
        box->high = {std::max(box->high.x, point.x), std::max(box->high.y, point.y)};
      }
      return box;
    });
  }

  static std::string Coordinates(double x, double y) {
    std::ostringstream text;
    text.precision(12);
    text << x << ',' << y;
    return text.str();
  }

  // A move, rotation, scale or explode of one dimension, leader or block
  // reference, picked by a crossing window around its grip points, about
  // the window's middle; of everything when the drawing has none of them.
  std::vector<std::string> KindEdit() {
    const std::uint8_t kind = bytes_.Next() % 3;
    const std::uint8_t choice = bytes_.Next();
    const std::string command = bytes_.Pick(kKindEditCommands);
    const std::uint8_t amount = bytes_.Next();
    const std::optional<Box> box = KindBox(kind, choice);
    std::vector<std::string> lines = {command};
    FcPoint2d middle{0.0, 0.0};
    double size = 1.0;
    if (box) {
      const double margin = 1e-3 * std::max({1.0, box->high.x - box->low.x, box->high.y - box->low.y});
      lines.insert(lines.end(), {"c", Coordinates(box->low.x - margin, box->low.y - margin),
                                 Coordinates(box->high.x + margin, box->high.y + margin)});
      middle = {(box->low.x + box->high.x) / 2, (box->low.y + box->high.y) / 2};
      size = std::max({1.0, box->high.x - box->low.x, box->high.y - box->low.y});
    } else {
      lines.emplace_back("all");
    }
    lines.emplace_back("");
    if (command == "explode") return lines;
    lines.push_back(Coordinates(middle.x, middle.y));
    if (command == "move") {
      const double shift = kKindEditShifts[amount % std::size(kKindEditShifts)] * size;
      lines.push_back(Coordinates(middle.x + shift, middle.y - shift / 2));
    } else if (command == "rotate") {
      lines.emplace_back(kAngles[amount % std::size(kAngles)]);
    } else {
      lines.emplace_back(kKindEditFactors[amount % std::size(kKindEditFactors)]);
    }
    return lines;
  }

  // The step, which must leave what it makes: a dimension step that ended
  // at a prompt would leave nothing to undo or redo.
  void PerformStep(const std::vector<std::string>& lines) {
    const FcHandle newest = NewestHandle();
    Perform(lines);
    if (lines.front() != kDimensionCommand) return;
    const bool made = view_.OnWindowThread([&] {
      const FcEntity* last = view_.Drawing().GetLastEntity();
      return last != nullptr && last->GetHandle() != newest && dynamic_cast<const FcDimension*>(last) != nullptr;
    });
    if (!made) Fail("the dimension step made no dimension");
  }

  FcHandle NewestHandle() {
    return view_.OnWindowThread([this] {
      const FcEntity* last = view_.Drawing().GetLastEntity();
      return last != nullptr ? last->GetHandle() : FcHandle{0};
    });
  }

  // Types the command and its answers while it asks, then ends it.
  void Perform(const std::vector<std::string>& lines) {
    if (lines.front() == kSaveStep || lines.front() == kDwgSaveStep) {
      Transcript().push_back(lines.front());
      SaveWhereItStands(lines.front());
      return;
    }
    Type(lines.front());
    for (std::size_t i = 1; i < lines.size(); ++i) {
      Wait(lines.front());
      if (!view_.IsWaitingForInput()) break;
      Type(lines[i]);
    }
    for (int i = 0; i < kMostEscapes; ++i) {
      Wait(lines.front());
      if (!view_.IsWaitingForInput()) return;
      Transcript().push_back("Esc");
      view_.PressEsc();
    }
    Fail("Esc does not end " + lines.front());
  }

  void Type(const std::string& text) { TypeLine(view_, text); }

  void Wait(const std::string& command) {
    if (!view_.WaitForPromptOrIdle()) Fail("a command hangs: " + command);
  }

  // The DXF save of the drawing, the handle seed aside.
  std::string Saved() {
    return view_.OnWindowThread([this] {
      FcCurrentGraphScope current(view_.Drawing());
      std::vector<char> bytes;
      if (!SaveBytes(view_.Drawing(), FcFileKind::kAsciiDxf, ".dxf", bytes)) Fail("the DXF save failed");
      return WithoutHandleSeed(std::string(bytes.begin(), bytes.end()));
    });
  }

  // The drawing saves as it stands, as DXF or as DWG, and opens again; the
  // DWG with every record, as a DWG path that loses what undo steps
  // rebuilt shows only there.
  void SaveWhereItStands(const std::string& step) {
    view_.OnWindowThread([&] {
      FcCurrentGraphScope current(view_.Drawing());
      if (step == kSaveStep) return SaveAndCheck(view_.Drawing(), step);
      CheckSavedRecords(view_.Drawing(), FcFileKind::kDwg, ".dwg", step);
      return std::string();
    });
  }

  // The drawing draws, passes the checks and saves; the saved text.
  std::string Checked(const std::string& after) {
    return view_.OnWindowThread([&] {
      FcGraph& graph = view_.Drawing();
      FcCurrentGraphScope current(graph);
      graph.Regen();
      CheckEntities(graph, after);
      CheckApplications(graph, after);
      return SaveAndCheck(graph, after);
    });
  }

  Bytes& bytes_;
  std::string drawingPath_;
  ScriptDialogs dialogs_;
  ScriptedView& view_;
};

// Between a script and the drawing file it starts from, when it brings
// one: no script the generators write holds these bytes.
inline const std::string kDrawingMark = "\n--- the drawing ---\n";

// One input: the whole script on a fresh view of the drawing, with the
// commands registered. The drawing is the one after the mark, written
// where the insert steps find it, when the input brings one; one that
// does not open leaves nothing to do.
inline void RunScript(const std::uint8_t* data, std::size_t size) {
  Transcript().clear();
  MemoryClipboard clipboard;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t mark = input.find(kDrawingMark);
  const std::size_t scriptSize = std::min(mark, size);
  Bytes script(data, scriptSize);
  std::string drawingPath = kDrawingPath;
  struct Scratch {
    ~Scratch() {
      if (!path.empty()) std::remove(path.c_str());
    }
    std::string path;
  } scratch;
  if (mark != std::string::npos) {
    const std::string drawing = input.substr(mark + kDrawingMark.size());
    // The insert steps take the file's kind from its name.
    scratch.path = drawingPath = ScratchFile(drawing.starts_with("AC10") ? "_start.dwg" : "_start.dxf");
    FcFile file;
    if (!file.Open(drawingPath, kFcOpenWrite | kFcOpenCreate)) Fail("the drawing to start from cannot be written");
    file.Write(drawing.data(), drawing.size());
    if (!file.Close()) Fail("the drawing to start from cannot be written");
  }
  ScriptedView view;
  Session session(script, drawingPath, view);
  if (!session.Open()) {
    if (mark != std::string::npos) return;
    Fail("the drawing does not open");
  }
  GiveRasterDevice(view);
  session.Run();
}

// Sequences of day steps, each as Session::RunSequence runs it on the
// small drawing whose every record carries extended data and an extension
// dictionary, one after another in one view: a view and its command
// thread cost more to start than a short sequence costs to run. Each
// sequence starts from the drawing read again from the same bytes, with
// no undo step, clipboard or transcript left of the one before.
class DaySequences {
 public:
  DaySequences() : DaySequences(kStepsDrawingPath) {}
  // Sequences on the drawing at the path, which must open.
  explicit DaySequences(const std::string& drawingPath)
      : drawingPath_(drawingPath), start_(ReadWholeFile(drawingPath)) {}

  // The undo steps the sequence's own steps left.
  int Run(const std::vector<std::size_t>& sequence) {
    const bool pastes = std::any_of(sequence.begin(), sequence.end(),
                                    [](std::size_t step) { return DaySteps()[step].lines.front() == "pasteclip"; });
    return RunBytes(DayScript(sequence), pastes);
  }

  // Any script, as Session::RunSequence runs it; copied first when pastes.
  int RunBytes(const std::vector<std::uint8_t>& script, bool pastes) {
    Transcript().clear();
    Restart();
    MemoryClipboard clipboard;
    Bytes bytes(script.data(), script.size());
    Session session(bytes, drawingPath_, view_);
    return session.RunSequence(pastes, starts_[pastes ? 1 : 0]);
  }

  // The drawing read again, as each sequence starts. The undo list goes
  // first: its steps keep copies of the records of the drawing the read
  // replaces.
  void Restart() {
    view_.OnWindowThread([this] {
      view_.Drawing().GetUndoList().Clear();
      return true;
    });
    if (!OpenStartDrawing(view_, reinterpret_cast<const std::uint8_t*>(start_.data()), start_.size()))
      Fail("the drawing does not open");
    GiveRasterDevice(view_);
  }

  ScriptedView& View() { return view_; }

 private:
  std::string drawingPath_;
  std::string start_;
  // The start's save before the steps, without and with the copy a paste
  // takes first.
  std::string starts_[2];
  ScriptedView view_;
};

}  // namespace undo_script
