/*
 * Turns the text of a menu file into menus, toolbars, help strings and accelerators. ReadMenuFile
 * loads the bytes; ReadMenuText brings them to UTF-8 and has them split into trimmed, numbered
 * lines, which MenuTextReader walks with one shared index, choosing a method by the "***" line it
 * meets. The Parse functions take one line and fill one item. Accelerators wait until the whole
 * text is read, because they may name an item of a later section. Faults go to one shared report
 * and reading carries on past them.
 */
#include "shell/menu_text_reader.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/blanks.h"
#include "core/code_pages.h"
#include "core/encoding_conversion.h"
#include "database/object.h"
#include "platform/code_page_conversion.h"

namespace {

constexpr int kWesternCodePage = 1252;

// Never inside a character, so that a UTF-8 text cut short stays UTF-8.
std::string Cut(std::string_view text, std::size_t limit) {
  return std::string(WholeCharactersWithin(text, limit, kUtf8CodePage));
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Takes off one underscore, so "_Show" and "Show" compare alike.
std::string_view DropUnderscore(std::string_view word) {
  return !word.empty() && word.front() == '_' ? word.substr(1) : word;
}

// Drops the quotes around a title or label (its first and last characters).
std::string_view Unquote(std::string_view piece) {
  // The two characters are dropped unseen, so a caller that insists on quotes checks for them
  // first. Anything shorter than two characters gives an empty view.
  return piece.size() >= 2 ? piece.substr(1, piece.size() - 2) : std::string_view();
}

// The whole text must be the number: "12" passes, while "12a", "+12" and a value outside 32 bits
// fail. After a failure *value may already have been changed, as "12a" leaves 12 in it.
bool ParseInt(std::string_view text, std::int32_t* value) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

// "ID [text] macro": the ID runs to the first bracket, the text to the next.
struct LineParts {
  std::string_view id;
  std::string_view text;
  std::string_view macro;
};

// "ID_OPEN [&Open] ^C^C_open" gives the id "ID_OPEN", the text "&Open" and the macro "^C^C_open".
// Without a bracket the whole line is the ID. The parts are views into the line and must not
// outlive it.
LineParts SplitLine(std::string_view line) {
  LineParts parts;
  std::size_t open = line.find_first_of("[]");
  parts.id = TrimmedOfBlanks(line.substr(0, open));
  if (open == std::string_view::npos) return parts;
  std::string_view rest = line.substr(open + 1);
  // Either bracket ends the text, so a label cannot contain one.
  std::size_t close = rest.find_first_of("[]");
  parts.text = TrimmedOfBlanks(rest.substr(0, close));
  if (close != std::string_view::npos) parts.macro = TrimmedOfBlanks(rest.substr(close + 1));
  return parts;
}

// Empty pieces are kept: "a,,b" gives three, and an empty text gives one. Callers may therefore
// read pieces[0] unchecked.
std::vector<std::string_view> SplitTrimmed(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (;;) {
    std::size_t at = text.find(separator);
    pieces.push_back(TrimmedOfBlanks(text.substr(0, at)));
    if (at == std::string_view::npos) return pieces;
    text = text.substr(at + 1);
  }
}

// The part inside the parentheses of `word(...)`, when the word before them
// (without a leading "_", any case) is the one wanted.
bool CallArguments(std::string_view text, std::string_view word, std::string_view* arguments) {
  std::size_t open = text.find('(');
  if (open == std::string_view::npos) return false;
  if (!EqualsNoCase(DropUnderscore(TrimmedOfBlanks(text.substr(0, open))), word)) return false;
  std::string_view inside = text.substr(open + 1);
  // The last ")" is the closing one, so a label such as "Zoom (all)" keeps its own parentheses.
  // Without any, the rest of the text is taken.
  std::size_t close = inside.rfind(')');
  *arguments = close == std::string_view::npos ? inside : inside.substr(0, close);
  return true;
}

// An unknown word leaves *dock as it was.
bool ParseDock(std::string_view word, std::int32_t* dock) {
  struct DockWord {
    std::string_view word;
    ToolBarDock dock;
  };
  static constexpr DockWord kDocks[] = {{"Floating", ToolBarDock::kFloating}, {"Top", ToolBarDock::kTop},
                                        {"Bottom", ToolBarDock::kBottom},     {"Left", ToolBarDock::kLeft},
                                        {"Right", ToolBarDock::kRight}};
  for (const DockWord& entry : kDocks) {
    if (!EqualsNoCase(DropUnderscore(word), entry.word)) continue;
    *dock = static_cast<std::int32_t>(entry.dock);
    return true;
  }
  return false;
}

// The ranges cover the four arrows, the ten numpad digits and F1 to F12. Their codes overlap
// printable characters: "%" is 0x25, the left arrow, and "." is 0x2E, Delete.
bool IsNamedKeyCode(std::uint16_t code) {
  return code == kKeyBack || code == kKeyEscape || (code >= kKeyLeft && code <= kKeyDown) || code == kKeyInsert ||
         code == kKeyDelete || (code >= kKeyNumpad0 && code <= kKeyNumpad0 + 9) || (code >= kKeyF1 && code <= kKeyF1 + 11);
}

bool ParseKeyName(std::string_view name, std::uint16_t* key) {
  struct NamedKey {
    std::string_view name;
    std::uint16_t key;
  };
  static constexpr NamedKey kKeys[] = {{"INSERT", kKeyInsert}, {"DELETE", kKeyDelete}, {"ESCAPE", kKeyEscape},
                                       {"UP", kKeyUp},         {"DOWN", kKeyDown},     {"LEFT", kKeyLeft},
                                       {"RIGHT", kKeyRight},   {"BACK", kKeyBack}};
  for (const NamedKey& entry : kKeys) {
    if (!EqualsNoCase(name, entry.name)) continue;
    *key = entry.key;
    return true;
  }
  std::int32_t number = 0;
  // "F5" gives 0x70 + 5 - 1 = 0x74. The length test leaves a lone "F" to be read as the letter key
  // further down.
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f') && ParseInt(name.substr(1), &number) && number >= 1 &&
      number <= 12 && name[1] != '+' && name[1] != '-') {
    *key = static_cast<std::uint16_t>(kKeyF1 + number - 1);
    return true;
  }
  // "NUMPAD7" gives 0x60 + 7 = 0x67.
  if (name.size() == 7 && EqualsNoCase(name.substr(0, 6), "NUMPAD") && name[6] >= '0' && name[6] <= '9') {
    *key = static_cast<std::uint16_t>(kKeyNumpad0 + (name[6] - '0'));
    return true;
  }
  // The size is in bytes, so a letter outside ASCII, which takes two or more in UTF-8, is refused
  // here.
  if (name.size() != 1) return false;
  // Virtual-key codes for letters equal the upper-case ASCII codes, so "c" and "C" both give 0x43.
  // The cast to unsigned char matters because toupper is undefined for negative values.
  std::uint16_t code = static_cast<std::uint16_t>(std::toupper(static_cast<unsigned char>(name[0])));
  // A character whose code is also a named key ("-" is Insert's code, "{"
  // F12's) would bind that key instead.
  if (code <= ' ' || code > '~' || IsNamedKeyCode(code)) return false;
  *key = code;
  return true;
}

// Without Ctrl or Shift a key would be taken from typing at the command line.
bool AllowedWithoutModifier(std::uint16_t key) {
  // kKeyF1 + 4 is F5 and kKeyF1 + 11 is F12; the other function keys need a modifier.
  return key == kKeyInsert || key == kKeyDelete || (key >= kKeyNumpad0 && key <= kKeyNumpad0 + 9) ||
         key == kKeyF1 + 4 || key == kKeyF1 + 11;
}

// Splits at "+" outside double quotes, so that the key "+" can be named.
std::vector<std::string_view> SplitKeyText(std::string_view text) {
  // CONTROL+"+" gives two parts, CONTROL and "+" with its quotes still on, which
  // ParseAcceleratorLine relies on to tell a key from a modifier.
  std::vector<std::string_view> parts;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (text[i] != '+' || quoted) continue;
    parts.push_back(TrimmedOfBlanks(text.substr(start, i - start)));
    start = i + 1;
  }
  parts.push_back(TrimmedOfBlanks(text.substr(start)));
  return parts;
}

// A menu file written in the Western code page rather than in UTF-8 keeps
// its letters; the menus show UTF-8. The mark some editors put before
// UTF-8 would hide the first section line.
std::string MenuTextAsUtf8(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (StartsWith(text, kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  bool isUtf8 = true;
  // Converting UTF-8 to itself serves only as a test: the result is dropped and the callback notes
  // a sequence that does not convert. One such sequence sends the whole text through the Western
  // code page.
  ConvertEncoding(text, "UTF-8", "UTF-8", [&isUtf8](std::string_view, std::string&) {
    isUtf8 = false;
    return std::size_t{1};
  });
  return isUtf8 ? std::string(text) : CodePageToUtf8(text, kWesternCodePage);
}

struct MenuLine {
  int number;
  std::string_view text;
};

// Collects the file's problems; the first one makes the message.
class ProblemReport {
 public:
  // Keeps a reference to the path, which must outlive the report.
  explicit ProblemReport(const std::string& path) : path_(path) {}
  void Add(int line, std::string_view reason) {
    if (count_++ == 0) first_ = path_ + ", line " + std::to_string(line) + ": " + std::string(reason);
  }
  std::string Message() const {
    // Three problems give the first one followed by "(and 2 more problems)"; none gives an empty
    // message, which callers take as a clean read.
    if (count_ <= 1) return first_;
    return first_ + " (and " + std::to_string(count_ - 1) + " more problems)";
  }

 private:
  const std::string& path_;
  std::string first_;
  int count_ = 0;
};

// The lines are views into text, so its buffer must live as long as they do.
std::vector<MenuLine> MenuLines(std::string_view text, ProblemReport& report) {
  std::vector<MenuLine> lines;
  int number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Counted before blank and comment lines are skipped, so reported numbers match the file.
    ++number;
    std::string_view trimmed = TrimmedOfBlanks(line);
    if (trimmed.empty() || StartsWith(trimmed, "//")) continue;
    if (trimmed.find('\0') != std::string_view::npos) {
      report.Add(number, "the line holds a NUL byte");
      continue;
    }
    // The limit is in bytes and applies to the whole line, so a macro or help text from an
    // accepted line already fits its own limit.
    if (trimmed.size() > kMaxMenuMacro) {
      report.Add(number, "the line is longer than " + std::to_string(kMaxMenuMacro) + " characters");
      continue;
    }
    lines.push_back({number, trimmed});
  }
  return lines;
}

// Separators and recent-files slots are only their kind, as the compiled
// file keeps them.
void MakeBare(FcMenuItem& item, MenuItemKind kind) {
  item.kind = kind;
  item.id_name.clear();
  item.label.clear();
  item.macro.clear();
}

bool IsSectionLine(std::string_view line) { return StartsWith(line, "***"); }
// A section line also begins with "**", so it has to be ruled out here.
bool IsNameLine(std::string_view line) { return StartsWith(line, "**") && !IsSectionLine(line); }

// The root has depth 0, a top-level menu 1 and the items in it 2.
int Depth(const FcMenuItem* item) {
  int depth = 0;
  for (; item->parent; item = item->parent) ++depth;
  return depth;
}

// next_ is the index of the first line not yet taken. Each section method leaves it on the line
// where that section stopped, and Read goes on from there.
class MenuTextReader {
 public:
  MenuTextReader(FcInterface& menus, std::vector<MenuLine> lines, ProblemReport& report)
      : menus_(menus), lines_(std::move(lines)), report_(report) {}

  void Read() {
    // Each branch moves next_ forward by at least one line, which is what ends the loop.
    while (next_ < lines_.size()) {
      std::string_view line = lines_[next_].text;
      if (StartsWith(line, "***MENUGROUP")) {
        // "***MENUGROUP" has 12 characters and one separator follows, so "***MENUGROUP=BASE" gives
        // "BASE". The size test is needed because substr throws when the start lies past the end.
        menus_.group_name = Cut(line.size() > 13 ? TrimmedOfBlanks(line.substr(13)) : std::string_view(), kMaxMenuName);
        ++next_;
      } else if (StartsWith(line, "***POP")) {
        ReadPopup();
      } else if (EqualsNoCase(line, "***TOOLBARS")) {
        ++next_;
        ReadToolBars();
      } else if (EqualsNoCase(line, "***HELPSTRINGS")) {
        ++next_;
        ReadHelpStrings();
      } else if (EqualsNoCase(line, "***ACCELERATORS")) {
        ++next_;
        ReadAccelerators();
      } else {
        // Unknown sections and stray lines pass through here one line at a time, without a report.
        ++next_;
      }
    }
    ResolveAccelerators();
  }

 private:
  bool AtSectionEnd() const { return next_ >= lines_.size() || IsSectionLine(lines_[next_].text); }
  // Callers must know that a line is left. The reference stays good because lines_ does not change
  // during reading.
  const MenuLine& Take() { return lines_[next_++]; }

  void SkipSection() {
    while (!AtSectionEnd()) ++next_;
  }

  void ReadPopup() {
    const MenuLine& header = Take();
    std::int32_t number = 0;
    // The number starts after the 6 characters of "***POP", so "***POP12" gives 12. It is only
    // checked, not stored: menus keep the order of the file.
    if (!ParseInt(TrimmedOfBlanks(header.text.substr(6)), &number) || number < 1 || number > 499) {
      report_.Add(header.number, "a menu number must lie between 1 and 499; the menu is left out");
      SkipSection();
      return;
    }
    if (AtSectionEnd() || !IsNameLine(lines_[next_].text)) {
      report_.Add(header.number, "the menu has no \"**\" name line");
      SkipSection();
      return;
    }
    // Added only after the header and name checks, so a menu refused by them leaves nothing in the
    // model.
    FcMenuItem& menu = menus_.root.AddChild();
    menu.popup_name = Cut(lines_[next_].text.substr(2), kMaxMenuName);
    ++next_;
    if (AtSectionEnd()) {
      report_.Add(header.number, "the menu ends before its title line");
      return;
    }
    // The title is read as an ordinary item line, but its level change is ignored and the next two
    // lines make it a popup without a macro, whatever the line said.
    ParseMenuItemLine(menu, Take().text);
    menu.kind = MenuItemKind::kPopup;
    menu.macro.clear();
    // parent is the popup that receives the next line. After "->Zoom" it is Zoom; a following
    // "<-All" is still added to Zoom, and only then does parent step back out.
    FcMenuItem* parent = &menu;
    while (!AtSectionEnd()) {
      const MenuLine& line = Take();
      FcMenuItem& item = parent->AddChild();
      int change = ParseMenuItemLine(item, line.text);
      // An item at depth 16 may stand in the tree but not open a submenu, which bounds the
      // recursive walks. It stays as a plain command and the lines after it become its siblings.
      if (change > 0 && Depth(&item) >= kMaxMenuDepth) {
        report_.Add(line.number, "submenus nest deeper than " + std::to_string(kMaxMenuDepth) + " levels");
        item.kind = MenuItemKind::kCommand;
        change = 0;
      }
      if (change > 0) parent = &item;
      // Climbs one level for each "<-" and stops at the root, which has no parent, so surplus
      // marks cannot lead to a null pointer.
      for (; change < 0 && parent->parent; ++change) parent = parent->parent;
    }
  }

  void ReadToolBars() {
    while (next_ < lines_.size() && IsNameLine(lines_[next_].text)) {
      const MenuLine& name = Take();
      FcToolItem& toolbar = menus_.toolbars.emplace_back();
      toolbar.section_name = Cut(name.text.substr(2), kMaxMenuName);
      // The "**" test catches the next toolbar's name and the next section alike, so neither is
      // taken for this toolbar's own line.
      if (next_ >= lines_.size() || StartsWith(lines_[next_].text, "**")) {
        report_.Add(name.number, "the toolbar has no toolbar line");
        continue;
      }
      const MenuLine& line = Take();
      // After a failed parse the toolbar stays, with the fields set before the fault, and its
      // buttons are still read.
      if (!ParseToolBarLine(toolbar, line.text)) report_.Add(line.number, "the toolbar line does not parse");
      while (next_ < lines_.size() && !StartsWith(lines_[next_].text, "**")) {
        const MenuLine& button_line = Take();
        FcToolBtn button;
        if (ParseToolButtonLine(button, button_line.text))
          toolbar.buttons.push_back(std::move(button));
        else
          report_.Add(button_line.number, "the button line does not parse");
      }
    }
  }

  // Each entry goes in at the front, giving the order the model promises: last line of the file
  // first.
  void ReadHelpStrings() {
    while (!AtSectionEnd()) {
      const MenuLine& line = Take();
      FcHelpStr help;
      if (ParseHelpLine(help, line.text))
        menus_.help_strings.insert(menus_.help_strings.begin(), std::move(help));
      else
        report_.Add(line.number, "the help line needs an ID and a text");
    }
  }

  // Parsed entries keep their line number, so a fault found only in ResolveAccelerators can still
  // name the line.
  void ReadAccelerators() {
    while (!AtSectionEnd()) {
      const MenuLine& line = Take();
      FcAccelerator accelerator;
      if (ParseAcceleratorLine(accelerator, line.text))
        accelerators_.push_back({line.number, std::move(accelerator)});
      else
        report_.Add(line.number, "the accelerator line does not parse");
    }
  }

  // An accelerator naming an item by its ID runs that item's macro; one
  // that finds none would do nothing and is dropped.
  void ResolveAccelerators() {
    for (auto& [number, accelerator] : accelerators_) {
      // A macro on the accelerator's own line wins; the ID is looked up only when there is none.
      if (accelerator.macro.empty() && !accelerator.id_name.empty()) accelerator.macro = MacroOf(accelerator.id_name);
      if (accelerator.macro.empty()) {
        report_.Add(number, "the accelerator names no menu item or button with a macro");
        continue;
      }
      menus_.accelerators.insert(menus_.accelerators.begin(), std::move(accelerator));
    }
  }

  // Menu items are asked before toolbar buttons, so an ID that both carry gives the menu item's
  // macro.
  std::string MacroOf(std::string_view id_name) const {
    if (const FcMenuItem* item = menus_.root.FindCommandByName(id_name)) return item->macro;
    for (const FcToolItem& toolbar : menus_.toolbars)
      for (const FcToolBtn& button : toolbar.buttons)
        if (button.kind == ToolButtonKind::kButton && EqualsNoCase(button.id_name, id_name)) return button.macro;
    return {};
  }

  struct PendingAccelerator {
    int line;
    FcAccelerator accelerator;
  };

  FcInterface& menus_;
  std::vector<MenuLine> lines_;
  ProblemReport& report_;
  std::size_t next_ = 0;
  std::vector<PendingAccelerator> accelerators_;
};

}  // namespace

// Returns the change of level for the lines that follow: 1 for "->Draw", -2 for "<-<-Last" and 0
// for a plain item. The caller moves its parent by that amount.
int ParseMenuItemLine(FcMenuItem& item, std::string_view line) {
  LineParts parts = SplitLine(line);
  item.kind = MenuItemKind::kCommand;
  item.id_name = Cut(parts.id, kMaxMenuName);
  int change = 0;
  std::string_view text = parts.text;
  // Once a "<-" has been taken, a "->" after it is no longer a mark and stays in the label.
  bool closed = false;
  for (;;) {
    if (StartsWith(text, "<-")) {
      --change;
      closed = true;
      text = text.substr(2);
    } else if (StartsWith(text, "->") && !closed) {
      item.kind = MenuItemKind::kPopup;
      change = 1;
      text = text.substr(2);
      break;
    } else {
      break;
    }
  }
  // Tested after the marks are removed, so "<---" is a separator that also closes one level.
  if (text == "--" || EqualsNoCase(item.id_name, "ID_MRU")) {
    MakeBare(item, text == "--" ? MenuItemKind::kSeparator : MenuItemKind::kRecentFiles);
    return change;
  }
  std::string label;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The two characters "\t" become one real tab, so "&Open\tCtrl+O" shows Ctrl+O as accelerator
    // text. A backslash at the very end has nothing after it and is kept.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 't') {
      label += '\t';
      ++i;
    } else {
      label += text[i];
    }
  }
  item.label = Cut(label, kMaxMenuLabel);
  // A popup runs nothing, and the compiled file keeps no macro for it.
  if (item.kind == MenuItemKind::kCommand) item.macro = Cut(parts.macro, kMaxMenuMacro);
  return change;
}

// Toolbar("Draw", _Top, _Show, 0, 1, 2) gives the title Draw, docked at the top and shown, with x
// 0, y 1 and rows 2. Fields are stored as they are read, so a false answer can leave some of them
// set.
bool ParseToolBarLine(FcToolItem& toolbar, std::string_view line) {
  LineParts parts = SplitLine(line);
  toolbar.id_name = Cut(parts.id, kMaxMenuName);
  std::string_view arguments;
  if (parts.text.empty() || !CallArguments(parts.text, "Toolbar", &arguments)) return false;
  std::vector<std::string_view> pieces = SplitTrimmed(arguments, ',');
  toolbar.title = Cut(Unquote(pieces[0]), kMaxMenuLabel);
  if (pieces.size() < 6 || !ParseDock(pieces[1], &toolbar.dock)) return false;
  // Any word other than "Show" hides the toolbar, without a fault.
  toolbar.shown = EqualsNoCase(DropUnderscore(pieces[2]), "Show");
  return ParseInt(pieces[3], &toolbar.x) && ParseInt(pieces[4], &toolbar.y) && ParseInt(pieces[5], &toolbar.rows);
}

bool ParseToolButtonLine(FcToolBtn& button, std::string_view line) {
  LineParts parts = SplitLine(line);
  if (parts.text.empty()) return false;
  if (parts.text == "--") {
    // Starts from an empty button, so a separator carries no ID, label or macro.
    button = FcToolBtn();
    button.kind = ToolButtonKind::kSeparator;
    return true;
  }
  button.kind = ToolButtonKind::kButton;
  button.id_name = Cut(parts.id, kMaxMenuName);
  button.macro = Cut(parts.macro, kMaxMenuMacro);
  std::string_view arguments;
  if (!CallArguments(parts.text, "Button", &arguments)) return false;
  std::vector<std::string_view> pieces = SplitTrimmed(arguments, ',');
  // A button needs a label that is not empty once unquoted, and a small bitmap; the large one is
  // optional.
  if (pieces.size() < 2 || Unquote(pieces[0]).empty() || pieces[1].empty()) return false;
  button.label = Cut(Unquote(pieces[0]), kMaxButtonText);
  button.small_bitmap = Cut(pieces[1], kMaxButtonText);
  // A missing or empty third piece makes the small bitmap serve for both sizes.
  button.large_bitmap = pieces.size() > 2 && !pieces[2].empty() ? Cut(pieces[2], kMaxButtonText) : button.small_bitmap;
  return true;
}

bool ParseHelpLine(FcHelpStr& help, std::string_view line) {
  LineParts parts = SplitLine(line);
  help.id_name = Cut(parts.id, kMaxMenuName);
  help.text = Cut(parts.text, kMaxMenuMacro);
  return !help.id_name.empty() && !help.text.empty();
}

// ID_COPY [CONTROL+"C"] sets control and the key 0x43 and leaves the macro empty for
// ResolveAccelerators to fill. The modifiers are only ever set to true, so the caller must pass a
// fresh accelerator.
bool ParseAcceleratorLine(FcAccelerator& accelerator, std::string_view line) {
  LineParts parts = SplitLine(line);
  accelerator.id_name = Cut(parts.id, kMaxMenuName);
  accelerator.macro = Cut(parts.macro, kMaxMenuMacro);
  if (parts.text.empty() || (parts.id.empty() && parts.macro.empty())) return false;
  std::vector<std::string_view> key_parts = SplitKeyText(parts.text);
  // Control, Shift and one key are the most a line can name.
  if (key_parts.size() > 3) return false;
  bool has_key = false;
  for (std::string_view part : key_parts) {
    if (EqualsNoCase(part, "CONTROL")) {
      accelerator.control = true;
    } else if (EqualsNoCase(part, "SHIFT")) {
      accelerator.shift = true;
    } else {
      // The size test matters because a lone quote is both first and last character and would
      // otherwise pass as a quoted key.
      if (has_key || part.size() < 2 || part.front() != '"' || part.back() != '"') return false;
      if (!ParseKeyName(Unquote(part), &accelerator.key)) return false;
      has_key = true;
    }
  }
  if (!has_key) return false;
  return accelerator.control || accelerator.shift || AllowedWithoutModifier(accelerator.key);
}

// Adds to menus without emptying them, so the caller clears them first, as LoadMenuFile does.
MenuReadResult ReadMenuText(FcInterface& menus, std::string_view text, const std::string& path) {
  MenuReadResult result;
  result.opened = true;
  menus.path = path;
  menus.loaded_from_compiled = false;
  ProblemReport report(path);
  // Has to stay alive until Read returns, because the reader's lines are views into it.
  const std::string utf8 = MenuTextAsUtf8(text);
  // Splitting runs before any section is read, so an overlong line is reported ahead of a parse
  // fault that stands above it.
  MenuTextReader(menus, MenuLines(utf8, report), report).Read();
  result.message = report.Message();
  return result;
}

MenuReadResult ReadMenuFile(FcInterface& menus, const std::string& path) {
  std::error_code error;
  std::uintmax_t size = std::filesystem::file_size(path, error);
  std::ifstream file(path, std::ios::binary);
  // Only a file that cannot be sized or opened counts as not opened. The later failures answer
  // opened with a message, which keeps LoadMenuFile from writing a copy.
  if (error || !file) return {};
  // Checked before the buffer is made, so a huge file costs no memory.
  if (size > kMaxMenuFileSize) return {true, path + ": the menu file is larger than 16 MB and was not read"};
  std::string text(static_cast<std::size_t>(size), '\0');
  // A file that shrank since its size was taken gives fewer bytes and fails here; an empty file
  // asks for none and passes.
  if (!file.read(text.data(), static_cast<std::streamsize>(text.size()))) return {true, path + ": the menu file cannot be read"};
  return ReadMenuText(menus, text, path);
}
