// Drives the commands as a careless user would: each byte of the script
// starts a command of the table or answers the waiting prompt with an
// offered keyword, a wrong one, a point, a number from the odd end of the
// range, an empty line, Esc, a click, Undo, another command's name. The
// dialogs are cancelled: their OK checks live in the widgets. After
// each command the drawing's entities must be sane and a DXF save must
// open again; at the end Undo must give back the starting entities and
// Redo the edited ones.
//
// The input is the script; a 0xff byte ends it and the bytes after it, when
// there are any, are the drawing file to start from (else a new drawing).

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_families.h"
#include "commands/draw/draw_settings.h"
#include "database/block.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/layer.h"
#include "files/drawing_file.h"
#include "fuzz/fuzz_drawings.h"
#include "fuzz/fuzz_setup.h"
#include "platform/clipboard.h"
#include "platform/program_settings.h"
#include "shell/keyword_list.h"
#include "shell/testing/scripted_view.h"

namespace {

constexpr std::uint8_t kScriptEnd = 0xff;
// Enough for a few commands with their answers; more only slows each input.
constexpr int kMostSteps = 96;
// A command still asking after this many answers is cancelled.
constexpr int kMostAnswersPerCommand = 24;
constexpr int kMostEscapes = 64;
constexpr int kMostUndoSteps = 400;

// Commands that write or print files, or close the drawing: the fuzzer
// must leave the machine as it found it.
const std::set<std::string_view> kLeftOut = {"Save", "SaveAs", "QSave",  "Close",  "Export",
                                             "plot", "print",  "WBlock", "AttExt", "ImageAttach"};

// Where a click may land: a view shows only a modest window.
const char* const kClickCoordinates[] = {"0", "1", "2", "5", "10", "-3", "0.5", "3", "-0", "100", "4", "2.5"};
// Coordinates near the entities of the seed drawings, and odd ones.
const char* const kCoordinates[] = {"0",      "1",  "2",      "5",   "10",  "-3", "0.5", "3",    "1e300",
                                    "-1e300", "-0", "1e-300", "100", "1e6", "4",  "2.5", "1e15", "-1e15"};
const char* const kNumbers[] = {"0",     "-0",   "1",  "2",      "5",           "0.5",  "-1",   "1e300", "nan",
                                "inf",   "-inf", "3",  "1e-300", "360",         "-90",  "45",   "90d",   "0.3r",
                                "1'2\"", "2/3",  "1e", "abc",    "99999999999", "1e-9", "1e15", "-1e15"};
const char* const kOddTexts[] = {" ",
                                 ",",
                                 "1,",
                                 ",1",
                                 "@",
                                 "@<",
                                 "<45",
                                 "1,2,3",
                                 "*",
                                 "'",
                                 "^C",
                                 "u",
                                 "undo",
                                 "_u",
                                 "redo",
                                 "line",
                                 "'zoom",
                                 "%%c%%d",
                                 "\xc3\xa9\xe6\xbc\xa2",
                                 "\t",
                                 "_",
                                 "all",
                                 "l",
                                 "p",
                                 "w",
                                 "c",
                                 "r",
                                 "x",
                                 ".x",
                                 "Hello",
                                 "1.#IND",
                                 "@-0,-0",
                                 "@1e300<1e300",
                                 "0,0,0"};

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return at_ >= size_; }
  std::uint8_t Next() { return Empty() ? 0 : data_[at_++]; }
  template <typename T, std::size_t N>
  const T& Pick(const T (&table)[N]) {
    return table[Next() % N];
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// What the script typed, with the prompts it answered, shown when a check
// fails so that the fault can be repeated by hand.
std::vector<std::string>& Transcript() {
  static std::vector<std::string> lines;
  return lines;
}

[[noreturn]] void Fail(const std::string& what) {
  for (const std::string& line : Transcript()) std::fprintf(stderr, "  %s\n", line.c_str());
  std::fprintf(stderr, "command fuzz: %s\n", what.c_str());
  std::abort();
}

std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const CommandRow& row : CommandTable())
    if (row.list == CommandListKind::kDrawing && !kLeftOut.contains(row.name)) names.emplace_back(row.name);
  return names;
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
void Setup() {
  static const ProgramSettings start = [] {
    InstallDrawingServices();
    RegisterDrawCommands();
    ProgramSettings settings = GetProgramSettings();
    settings.search_path = KOVRA_SOURCE_DIR "/Fonts";
    return settings;
  }();
  GetProgramSettings() = start;
  SetDrawCommandSettings({});
}

bool Finite(const FcPoint2d& point) { return std::isfinite(point.x) && std::isfinite(point.y); }

// Every entity of every block has finite grip points and sits on a layer of
// the drawing's table.
void CheckEntities(FcGraph& graph, const std::string& after) {
  const FcBlockList& blocks = graph.GetBlockList();
  for (int b = 0; b < blocks.GetCount(); ++b) {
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

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Section(const std::string& dxf, const std::string& name) {
  const std::size_t begin = dxf.find("\n" + name + "\n");
  if (begin == std::string::npos) return {};
  const std::size_t end = dxf.find("\nENDSEC\n", begin);
  return dxf.substr(begin, end - begin);
}

// The block definitions and the entities of a DXF text; Undo and Redo
// keep the handles.
std::string EntitySection(const std::string& dxf) { return Section(dxf, "BLOCKS") + Section(dxf, "ENTITIES"); }

// Saves the drawing as DXF, which must open again; answers the saved text.
std::string SaveAndCheck(FcGraph& graph, const std::string& after) {
  const std::string path = ScratchFile(".dxf");
  std::string failure;
  if (SaveDrawing(graph, path, FcFileKind::kAsciiDxf, false, false, &failure) != FcSaveResult::kDone)
    Fail("the DXF save failed after " + after + ": " + failure);
  std::string text = ReadFile(path);
  FcGraph again;
  std::uint8_t skipped = 0;
  // The file that does not open is kept for a look at it.
  if (OpenDrawing(again, path, false, &skipped, nullptr, &failure) != FcOpenResult::kDone)
    Fail("the DXF saved after " + after + " does not open again: " + failure);
  std::remove(path.c_str());
  return text;
}

class Session {
 public:
  explicit Session(Bytes& bytes) : bytes_(bytes), commands_(CommandNames()) {}

  bool Open(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return true;
    return view_.OnWindowThread([&] {
      FcCurrentGraphScope current(view_.Drawing());
      std::uint8_t skipped = 0;
      if (OpenDrawingFromMemory(view_.Drawing(), std::vector<char>(data, data + size), &skipped) != FcOpenResult::kDone)
        return false;
      view_.Drawing().Regen();
      return true;
    });
  }

  void Run() {
    const std::string start = EntitySection(Saved("the start"));
    for (int step = 0; step < kMostSteps && !bytes_.Empty(); ++step) {
      Wait();
      if (view_.IsWaitingForInput()) {
        Answer();
      } else {
        Start();
      }
    }
    EndCommand();
    const std::string edited = EntitySection(Saved("the last command"));
    const int undone = Repeat("undo", "There isn't any undo data!");
    if (EntitySection(Saved("undoing everything")) != start) Fail("undoing everything does not give back the start");
    Repeat("redo", "There isn't any redo data!");
    if (undone > 0 && EntitySection(Saved("redoing everything")) != edited)
      Fail("redoing everything does not give back the edited drawing");
  }

 private:
  void Type(const std::string& text) {
    const std::string prompt = view_.OnWindowThread(
        [this] { return view_.IsWaitingForInput() ? view_.View().GetInputRequest().prompt : std::string("Command"); });
    Transcript().push_back(prompt + " <- \"" + text + "\"");
    view_.Type(text);
  }
  void PressEsc() {
    Transcript().push_back("Esc");
    view_.PressEsc();
  }
  void Click(const FcPoint2d& point) {
    Transcript().push_back("click " + std::to_string(point.x) + "," + std::to_string(point.y));
    view_.Click(point);
  }

  void Wait() {
    if (!view_.WaitForPromptOrIdle()) Fail("a command hangs: " + command_);
  }

  std::string Saved(const std::string& after) {
    return view_.OnWindowThread([&] {
      CheckEntities(view_.Drawing(), after);
      return SaveAndCheck(view_.Drawing(), after);
    });
  }

  void Start() {
    if (!command_.empty()) Saved(command_);
    answers_ = 0;
    command_ = commands_[bytes_.Next() % commands_.size()];
    Type(command_);
  }

  void Answer() {
    if (++answers_ > kMostAnswersPerCommand) {
      PressEsc();
      return;
    }
    switch (bytes_.Next() % 12) {
      case 0:
        Type("");
        return;
      case 1:
        PressEsc();
        return;
      case 2:
      case 3:
        Type(OfferedKeyword());
        return;
      case 4:
        Type("Zq");
        return;
      case 5:
      case 6:
        Type(Point());
        return;
      case 7:
        Type(bytes_.Pick(kNumbers));
        return;
      case 8:
        Type(std::string("@") + bytes_.Pick(kNumbers) + "<" + bytes_.Pick(kNumbers));
        return;
      case 9:
        Type(bytes_.Pick(kOddTexts));
        return;
      case 10:
        Click({std::atof(bytes_.Pick(kClickCoordinates)), std::atof(bytes_.Pick(kClickCoordinates))});
        return;
      default:
        Type(commands_[bytes_.Next() % commands_.size()]);
        return;
    }
  }

  std::string Point() {
    std::string x = bytes_.Pick(kCoordinates);
    return x + "," + bytes_.Pick(kCoordinates);
  }

  // One of the words the prompt offers, whole or abbreviated.
  std::string OfferedKeyword() {
    const std::string list = view_.OnWindowThread([this] { return view_.View().GetInputRequest().keywords; });
    std::vector<std::string_view> words;
    const std::string_view text = list;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t blank = text.find(' ', at);
      const std::size_t end = blank == std::string_view::npos ? text.size() : blank;
      if (end == at) break;
      words.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    const std::uint8_t choice = bytes_.Next();
    if (words.empty()) return "Zq";
    const KeywordWord word = SplitKeywordWord(words[choice % words.size()]);
    return std::string((choice & 0x80) != 0 && !word.abbreviation.empty() ? word.abbreviation : word.keyword);
  }

  void EndCommand() {
    for (int i = 0; i < kMostEscapes; ++i) {
      Wait();
      if (!view_.IsWaitingForInput()) return;
      PressEsc();
    }
    Fail("Esc does not end " + command_);
  }

  // Runs the command until it prints the line that says nothing is left;
  // answers how often it did something.
  int Repeat(const std::string& command, const std::string& nothingLeft) {
    for (int i = 0; i < kMostUndoSteps; ++i) {
      view_.Printed().Clear();
      Type(command);
      if (!view_.WaitUntilIdle()) Fail(command + " hangs");
      const std::vector<std::string> lines = view_.Printed().HistoryLines();
      if (std::find(lines.begin(), lines.end(), nothingLeft) != lines.end()) return i;
    }
    Fail(command + " never ends");
  }

  Bytes& bytes_;
  std::vector<std::string> commands_;
  ScriptedView view_;
  std::string command_;
  int answers_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Setup();
  Transcript().clear();
  MemoryClipboard clipboard;
  const std::uint8_t* end = std::find(data, data + size, kScriptEnd);
  Bytes script(data, static_cast<std::size_t>(end - data));
  Session session(script);
  const std::uint8_t* drawing = end == data + size ? end : end + 1;
  if (!session.Open(drawing, static_cast<std::size_t>(data + size - drawing))) return 0;
  session.Run();
  return 0;
}
