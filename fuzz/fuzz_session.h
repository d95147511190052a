#pragma once

// What the fuzz targets that drive commands in a scripted view share: the
// script's bytes, the transcript a failure prints, a clipboard of the
// input's own, the settings of a new run of the program and the checks a
// drawing must pass after each command.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "commands/command_families.h"
#include "commands/draw/draw_settings.h"
#include "database/block.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/layer.h"
#include "files/drawing_file.h"
#include "files/drawing_services.h"
#include "fuzz/fuzz_drawings.h"
#include "platform/clipboard.h"
#include "platform/program_settings.h"
#include "shell/testing/scripted_view.h"
#include "tests/support/painted_view.h"
#include "tests/support/source_paths.h"
#include "tests/support/whole_file.h"

// The script. A dialog may take its answers from it on another thread.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const {
    std::lock_guard lock(mutex_);
    return at_ >= size_;
  }
  std::uint8_t Next() {
    std::lock_guard lock(mutex_);
    return at_ >= size_ ? 0 : data_[at_++];
  }
  template <typename T, std::size_t N>
  const T& Pick(const T (&table)[N]) {
    return table[Next() % N];
  }

 private:
  mutable std::mutex mutex_;
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// What the script typed, with the prompts it answered, shown when a check
// fails so that the fault can be repeated by hand.
inline std::vector<std::string>& Transcript() {
  static std::vector<std::string> lines;
  return lines;
}

[[noreturn]] inline void Fail(const std::string& what) {
  for (const std::string& line : Transcript()) std::fprintf(stderr, "  %s\n", line.c_str());
  std::fprintf(stderr, "command fuzz: %s\n", what.c_str());
  std::abort();
}

// A clipboard of this input alone, so that a paste finds only what the
// same input copied.
class MemoryClipboard {
 public:
  MemoryClipboard() {
    SetClipboardAccess({.put =
                            [this](const std::string& format, const std::vector<char>& bytes) {
                              format_ = format;
                              bytes_ = bytes;
                              return true;
                            },
                        .formats =
                            [this](std::vector<std::string>& formats) {
                              if (!format_.empty()) formats.push_back(format_);
                              return true;
                            },
                        .get =
                            [this](const std::string& format, std::vector<char>& bytes) {
                              if (format != format_) return false;
                              bytes = bytes_;
                              return true;
                            },
                        .runOnOwner = {}});
  }
  ~MemoryClipboard() { SetClipboardAccess({}); }
  MemoryClipboard(const MemoryClipboard&) = delete;
  MemoryClipboard& operator=(const MemoryClipboard&) = delete;

 private:
  std::string format_;
  std::vector<char> bytes_;
};

// Each input starts from the settings of a new run of the program: the
// commands keep some of their choices program-wide.
inline void SetupCommandRun() {
  static const ProgramSettings start = [] {
    InstallDrawingServices();
    RegisterDrawCommands();
    ProgramSettings settings = GetProgramSettings();
    settings.search_path = KovraSourceDir() + "/Fonts";
    return settings;
  }();
  GetProgramSettings() = start;
  SetDrawCommandSettings({});
}

// Opens the drawing file's bytes into the view's drawing and draws it, on
// the window thread; false when they do not open. Read once, straight
// over what the drawing held: a run whose start does not open ends.
inline bool OpenStartDrawing(ScriptedView& view, const std::uint8_t* data, std::size_t size) {
  return view.OnWindowThread([&] {
    FcCurrentGraphScope current(view.Drawing());
    InstallDrawingServices();
    std::uint8_t skipped = 0;
    if (OpenDrawingOverFromMemory(view.Drawing(), std::vector<char>(data, data + size), &skipped) !=
        FcOpenResult::kDone)
      return false;
    view.Drawing().Regen();
    return true;
  });
}

inline bool Finite(const FcPoint2d& point) { return std::isfinite(point.x) && std::isfinite(point.y); }

// Every entity of every block has finite grip points and sits on a layer of
// the drawing's table.
inline void CheckEntities(FcGraph& graph, const std::string& after) {
  const FcBlockList& blocks = graph.GetBlockList();
  for (int b = 0; b < blocks.GetBlockCount(); ++b) {
    FcBlock* block = blocks.GetAt(b);
    if (block == nullptr) continue;
    const FcEntitySets& entities = block->GetEntities();
    for (int i = 0; i < entities.GetCount(); ++i) {
      FcEntity* entity = entities.GetAt(i);
      if (entity == nullptr) continue;
      FcLayer* layer = entity->GetLayer();
      if (layer == nullptr || graph.GetLayerList().FindByHandle(layer->GetHandle()) != layer)
        Fail("an entity sits on no layer of the drawing after " + after);
      FcPoint2dArray grips;
      entity->GetGripPoints(grips);
      for (int g = 0; g < grips.count; ++g)
        if (!Finite(grips.data[g])) Fail("an entity has a point that is not finite after " + after);
    }
  }
}

inline std::string Section(const std::string& dxf, const std::string& name) {
  const std::size_t begin = dxf.find("\n" + name + "\n");
  if (begin == std::string::npos) return {};
  const std::size_t end = dxf.find("\nENDSEC\n", begin);
  return dxf.substr(begin, end - begin);
}

// The block definitions, the entities and the objects, which hold the
// extension dictionaries, of a DXF text; Undo and Redo keep the handles.
inline std::string UndoneSections(const std::string& dxf) {
  return Section(dxf, "BLOCKS") + Section(dxf, "ENTITIES") + Section(dxf, "OBJECTS");
}

// The DXF text with the value of the handle seed left out: Undo and Redo
// give back what the drawing held, not the handles its steps used up.
inline std::string WithoutHandleSeed(std::string dxf) {
  const std::size_t at = dxf.find("\n$HANDSEED");
  if (at == std::string::npos) return dxf;
  const std::size_t name = dxf.find('\n', at + 1);
  const std::size_t code = name == std::string::npos ? name : dxf.find('\n', name + 1);
  if (code == std::string::npos) return dxf;
  const std::size_t value = dxf.find_first_of("\r\n", code + 1);
  if (value != std::string::npos) dxf.erase(code + 1, value - code - 1);
  return dxf;
}

// The ASCII DXF save of the view's drawing, the handle seed aside, taken
// on the window thread.
inline std::string SavedWithoutHandleSeed(ScriptedView& view) {
  return view.OnWindowThread([&view] {
    FcCurrentGraphScope current(view.Drawing());
    std::vector<char> bytes;
    if (!SaveBytes(view.Drawing(), FcFileKind::kAsciiDxf, ".dxf", bytes)) Fail("the DXF save failed");
    return WithoutHandleSeed(std::string(bytes.begin(), bytes.end()));
  });
}

// Saves the drawing as the kind, which must open again into again;
// answers the saved bytes.
inline std::string SaveAndOpenAgain(FcGraph& graph, FcFileKind kind, const char* extension, const std::string& after,
                                    FcGraph& again) {
  const std::string path = ScratchFile(extension);
  std::string failure;
  if (SaveDrawing(graph, path, kind, false, false, &failure) != FcSaveResult::kDone)
    Fail(std::string("the ") + extension + " save failed after " + after + ": " + failure);
  std::string text = ReadWholeFile(path);
  std::uint8_t skipped = 0;
  // The file that does not open is kept for a look at it.
  if (OpenDrawing(again, path, false, &skipped, nullptr, &failure) != FcOpenResult::kDone)
    Fail(std::string("the ") + extension + " saved after " + after + " does not open again: " + failure);
  std::remove(path.c_str());
  return text;
}

// Saves the drawing as DXF, which must open again; answers the saved text.
inline std::string SaveAndCheck(FcGraph& graph, const std::string& after) {
  FcGraph again;
  return SaveAndOpenAgain(graph, FcFileKind::kAsciiDxf, ".dxf", after, again);
}

// Types the text into the view, written to the transcript after the prompt
// it answers. The view is quiet while it waits for the text: a view with a
// device is painted then, as its window would be.
inline void TypeLine(ScriptedView& view, const std::string& text) {
  PaintQuietView(view);
  const std::string prompt = view.OnWindowThread(
      [&view] { return view.IsWaitingForInput() ? view.View().GetInputRequest().prompt : std::string("Command"); });
  Transcript().push_back(prompt + " <- \"" + text + "\"");
  view.Type(text);
}

// The two DXF texts are the same, else the failure shows both around the
// first byte apart.
inline void ExpectSameSave(const std::string& expected, const std::string& saved, const std::string& failure) {
  if (saved == expected) return;
  const auto [at, ignored] = std::mismatch(expected.begin(), expected.end(), saved.begin(), saved.end());
  const std::size_t offset = static_cast<std::size_t>(at - expected.begin());
  const std::size_t from = offset > 300 ? offset - 300 : 0;
  const auto shown = [from](const std::string& text) { return text.substr(std::min(from, text.size()), 400); };
  Fail(failure + " at byte " + std::to_string(offset) + ":\n" + shown(expected) + "\n--- saved ---\n" + shown(saved));
}

// Runs the command until it prints the line that says nothing is left;
// answers how often it did something.
inline int RepeatCommand(ScriptedView& view, const std::string& command, const std::string& nothingLeft, int most) {
  for (int i = 0; i < most; ++i) {
    view.Printed().Clear();
    TypeLine(view, command);
    if (!view.WaitUntilIdle()) Fail(command + " hangs");
    const std::vector<std::string> lines = view.Printed().HistoryLines();
    if (std::find(lines.begin(), lines.end(), nothingLeft) != lines.end()) return i;
  }
  Fail(command + " never ends");
}

// Undo as often as there is something to undo must give back the start,
// and Redo then the edited drawing, each as the text that saved(after)
// answers for the drawing after the step it names; at most `most` of
// each. The number of steps undone.
template <typename Saved>
int ExpectUndoAndRedoOfEverything(ScriptedView& view, const std::string& start, const std::string& edited,
                                  Saved saved, int most) {
  const int undone = RepeatCommand(view, "undo", "There isn't any undo data!", most);
  ExpectSameSave(start, saved("undoing everything"), "undoing everything does not give back the start");
  RepeatCommand(view, "redo", "There isn't any redo data!", most);
  if (undone > 0)
    ExpectSameSave(edited, saved("redoing everything"), "redoing everything does not give back the edited drawing");
  return undone;
}
