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
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_families.h"
#include "database/graph.h"
#include "fuzz/fuzz_session.h"
#include "fuzz/fuzz_setup.h"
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

std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const CommandRow& row : CommandTable())
    if (row.list == CommandListKind::kDrawing && !kLeftOut.contains(row.name)) names.emplace_back(row.name);
  return names;
}

class Session {
 public:
  explicit Session(Bytes& bytes) : bytes_(bytes), commands_(CommandNames()) {}

  bool Open(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return true;
    return OpenStartDrawing(view_, data, size);
  }

  void Run() {
    const std::string start = UndoneSections(Saved("the start"));
    for (int step = 0; step < kMostSteps && !bytes_.Empty(); ++step) {
      Wait();
      if (view_.IsWaitingForInput()) {
        Answer();
      } else {
        Start();
      }
    }
    EndCommand();
    const std::string edited = UndoneSections(Saved("the last command"));
    ExpectUndoAndRedoOfEverything(
        view_, start, edited, [this](const std::string& after) { return UndoneSections(Saved(after)); }, kMostUndoSteps);
  }

 private:
  void Type(const std::string& text) { TypeLine(view_, text); }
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

  Bytes& bytes_;
  std::vector<std::string> commands_;
  ScriptedView view_;
  std::string command_;
  int answers_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SetupCommandRun();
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
