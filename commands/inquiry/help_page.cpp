/*
 * Gathers what the help says of each command and turns it into one HTML page. HelpEntries makes a
 * sorted entry per command row, then EntryIndex matches menu items, toolbar buttons and aliases to
 * entries by the command their macro starts. HelpPageHtml only reads the entries, so prompts,
 * which HelpEntries leaves empty, must be filled in between the two calls.
 */
#include "commands/inquiry/help_page.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

#include "commands/command_families.h"
#include "database/object.h"
#include "shell/menu_macro.h"

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // std::tolower is undefined for negative values other than EOF, so the character goes through
  // unsigned char first.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The command a macro starts: "^C^C_zoom _e" and "'_zoom" start "zoom".
std::string MacroCommand(std::string_view macro) {
  while (macro.size() >= 2 && macro[0] == '^' && (macro[1] == 'C' || macro[1] == 'c')) macro.remove_prefix(2);
  // Blanks are dropped once the cancel marks are gone. A macro with nothing else in it gives an
  // empty name.
  const std::size_t start = macro.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  // The transparent mark has to go before the underscore is looked for, because in "'_zoom" it
  // stands in front.
  macro = WithoutTransparentMark(macro.substr(start));
  if (!macro.empty() && macro.front() == '_') macro.remove_prefix(1);
  // Without a blank, find gives npos and substr takes the whole rest.
  return Lower(macro.substr(0, macro.find(' ')));
}

// A menu label as the user reads it: no mnemonic marks, no key text.
std::string Shown(std::string_view label) {
  label = label.substr(0, label.find('\t'));
  std::string shown;
  for (std::size_t i = 0; i < label.size(); ++i) {
    // A single mark is dropped and a doubled one gives one "&", so "Sa&ve && E&xit..." is shown as
    // "Save & Exit" once the dots are cut off below.
    if (label[i] == '&' && i + 1 < label.size() && label[i + 1] != '&') continue;
    if (label[i] == '&') ++i;
    shown += label[i];
  }
  if (shown.size() > 3 && shown.ends_with("...")) shown.resize(shown.size() - 3);
  return shown;
}

// The text after the tab: "New\tCtrl+N" gives "Ctrl+N". A label without a tab gives an empty
// string, which AddOnce ignores.
std::string KeyText(std::string_view label) {
  const std::size_t tab = label.find('\t');
  return tab == std::string_view::npos ? std::string() : std::string(label.substr(tab + 1));
}

// Keeps the order in which texts were first met. The comparison is exact, so texts differing in
// case are both kept.
void AddOnce(std::vector<std::string>& list, const std::string& text) {
  if (!text.empty() && std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
}

// Whether typing the alias gives this entry: a leading "_" passes the
// aliases by, and an earlier entry of the name (any case) answers first.
bool Reachable(const AliasTable& aliases, std::size_t index) {
  const std::string& name = aliases.entries[index].alias;
  if (name.starts_with('_')) return false;
  // Only the entries before this one are searched. With "L" at index 0 and "l" at index 1, the
  // first is reachable and the second is not.
  const auto earlier = aliases.entries.begin() + static_cast<std::ptrdiff_t>(index);
  return std::none_of(aliases.entries.begin(), earlier,
                      [&name](const AliasEntry& entry) { return EqualsNoCase(entry.alias, name); });
}

// Finds entries by the command a macro starts. It keeps pointers into the entries vector and a
// reference to the menus, so both must outlive it, and the vector must not be sorted or grown
// while the index is in use.
class EntryIndex {
 public:
  EntryIndex(std::vector<HelpEntry>& entries, const FcInterface& menus) : menus_(menus) {
    // If two names differ only in case, the later entry takes the key.
    for (HelpEntry& entry : entries) byName_[Lower(entry.name)] = &entry;
  }

  HelpEntry* Find(std::string_view macro) {
    // MacroCommand returns lower case, which matches the keys made in the constructor.
    const auto found = byName_.find(MacroCommand(macro));
    return found == byName_.end() ? nullptr : found->second;
  }

  // The status bar's help for the ID: the first help string of that name.
  void TakeHelp(HelpEntry& entry, const std::string& idName) {
    // The first help text found stays, so the order of the walks decides which one is shown. An ID
    // without a help string leaves the field empty for a later item to fill.
    if (!entry.help.empty()) return;
    const auto help = std::ranges::find_if(
        menus_.help_strings, [&idName](const FcHelpStr& help) { return EqualsNoCase(help.id_name, idName); });
    if (help != menus_.help_strings.end()) entry.help = help->text;
  }

  // Goes down through the popups and carries the path of labels along in place. The root is passed
  // with an empty place, so "&Line" inside the popup "&Draw" becomes "Draw > Line".
  void WalkMenu(const FcMenuItem& item, const std::string& place) {
    for (const auto& child : item.children) {
      const std::string here = place.empty() ? Shown(child->label) : place + " > " + Shown(child->label);
      if (child->kind == MenuItemKind::kPopup) {
        WalkMenu(*child, here);
        continue;
      }
      if (child->kind != MenuItemKind::kCommand) continue;
      HelpEntry* entry = Find(child->macro);
      // Macros that start no command in the table are passed over.
      if (entry == nullptr) continue;
      AddOnce(entry->menuPlaces, here);
      AddOnce(entry->keys, KeyText(child->label));
      TakeHelp(*entry, child->id_name);
    }
  }

  void WalkToolbars() {
    for (const FcToolItem& toolbar : menus_.toolbars) {
      for (const FcToolBtn& button : toolbar.buttons) {
        if (button.kind != ToolButtonKind::kButton) continue;
        HelpEntry* entry = Find(button.macro);
        if (entry == nullptr) continue;
        // Unlike menu labels, the title and label are used as they stand, without going through
        // Shown.
        AddOnce(entry->toolbarPlaces, toolbar.title + " > " + button.label);
        TakeHelp(*entry, button.id_name);
      }
    }
  }

 private:
  const FcInterface& menus_;
  std::map<std::string, HelpEntry*> byName_;
};

// Works character by character, so the ampersands it writes itself are not escaped a second time.
// Quotes are replaced too, which lets the result stand inside an attribute value.
std::string Escaped(std::string_view text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// Escapes each item itself, so its result must go to Row as it is; escaping it again would show
// the entities as text.
std::string Joined(const std::vector<std::string>& items) {
  std::string joined;
  for (const std::string& item : items) joined += (joined.empty() ? "" : ", ") + Escaped(item);
  return joined;
}

// The value is inserted as HTML, so callers must escape plain text first. An empty value drops the
// whole row: a command without aliases has no "Aliases" line.
void Row(std::string& html, const char* title, const std::string& value) {
  if (value.empty()) return;
  html += "<tr><th>" + std::string(title) + "</th><td>" + value + "</td></tr>\n";
}

// Leaves the body open for HelpPageHtml to close. Its links need the ids "commands", written by
// HelpPageHtml, and "files", written in kFiles; a renamed id must be changed in both places.
constexpr std::string_view kHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>KOVRA 2 Help</title>
<style>
body { font-family: sans-serif; max-width: 60em; margin: 1em auto; padding: 0 1em; line-height: 1.4; }
h3 { margin-bottom: 0.2em; border-bottom: 1px solid #ccc; }
table.command th { text-align: left; vertical-align: top; padding-right: 1em; font-weight: normal; color: #555; }
ul.index { columns: 4; list-style: none; padding: 0; }
code { background: #f2f2f2; padding: 0 0.2em; }
</style>
</head>
<body>
<h1>KOVRA 2 Help</h1>
<p>KOVRA 2 draws and edits two-dimensional drawings. Type a command or one of its aliases at the command line and
press Enter, or choose it from a menu or a toolbar; the command line then shows its prompts. Esc cancels a
command.</p>
<ul>
<li><a href="#commands">Commands</a></li>
<li><a href="#files">Files the program reads and writes</a></li>
</ul>
)";

constexpr std::string_view kFiles = R"(<h2 id="files">Files the program reads and writes</h2>
<h3>Drawings</h3>
<ul>
<li><b>DWG</b> (<code>.dwg</code>): opens drawings of releases R13, R14 and 2000; saves in release 2000.</li>
<li><b>DXF</b> (<code>.dxf</code>), as text or binary: opens drawings of releases R13, R14 and 2000; saves in
release 2000, as text or, with "Binary DXF" checked in the save dialog, binary.</li>
<li>A drawing of another release, or a file cut short or damaged, is not opened, and the drawings already open
stay as they are.</li>
<li>Records of kinds the program does not draw (multilines, regions, solids and a few others) are skipped on
opening.</li>
<li>Automatic saves write a text DXF copy with the ending <code>.sv$</code> beside the drawing (or, for a drawing
not saved yet, in the folder of the options); the drawing itself is left alone.</li>
</ul>
<h3>Other files</h3>
<ul>
<li>Export: HPGL (<code>.plt</code>), PDF (<code>.pdf</code>), SVG (<code>.svg</code>), compressed SVG
(<code>.svgz</code>) and Encapsulated PostScript (<code>.eps</code>).</li>
<li>Raster images attached to a drawing: BMP (<code>.bmp</code>) and JPEG (<code>.jpg</code>, <code>.jpeg</code>).</li>
<li>Attribute extraction writes text files; Write Block writes a block as a drawing of its own.</li>
</ul>
<h3>The program's own files</h3>
<p>They are looked for along the search path of the options (by default the program's folder, its
<code>Support</code> folder and its <code>Fonts</code> folder).</p>
<ul>
<li><code>kovra.lin</code>: the linetypes that can be loaded.</li>
<li><code>kovra.pat</code>: the hatch patterns.</li>
<li><code>kovra.mnu</code>: the menus, toolbars, status-bar help and keyboard shortcuts; the program keeps a
compiled copy, <code>kovra.mnp</code>, beside it.</li>
<li><code>CmdAlias.txt</code>: the command aliases, one <code>ALIAS=COMMAND</code> a line.</li>
<li><code>*.shx</code> in <code>Fonts</code>: shape fonts for text; TrueType fonts of the desktop are used too.</li>
<li><code>kovra-help.html</code>: this help.</li>
</ul>
)";

}  // namespace

// Used for both the link in the index and the id of the heading, which keeps the two in step.
std::string HelpAnchor(const std::string& command) { return "cmd-" + Lower(command); }

std::vector<HelpEntry> HelpEntries(const FcInterface& menus, const AliasTable& aliases) {
  std::vector<HelpEntry> entries;
  for (const CommandRow& row : CommandTable()) {
    HelpEntry entry;
    entry.name = std::string(row.name);
    entry.application = row.list == CommandListKind::kApplication;
    entries.push_back(std::move(entry));
  }
  std::sort(entries.begin(), entries.end(),
            [](const HelpEntry& a, const HelpEntry& b) { return Lower(a.name) < Lower(b.name); });
  // Built only after the sort, because it points at elements of the vector; sorting later would
  // leave its names pointing at other entries.
  EntryIndex index(entries, menus);
  // The menus go first, so a help string found through a menu item wins over one from a toolbar
  // button.
  index.WalkMenu(menus.root, {});
  index.WalkToolbars();
  for (std::size_t i = 0; i < aliases.entries.size(); ++i) {
    const AliasEntry& alias = aliases.entries[i];
    // Only an alias that names the command alone; one that also answers
    // its prompts is a short cut of its own.
    if (alias.expansion.find(' ') != std::string::npos || !Reachable(aliases, i)) continue;
    // The expansion is read like a macro, so "LINE" and "_line" lead to the same entry. An alias
    // for a command outside the table is left out.
    if (HelpEntry* entry = index.Find(alias.expansion)) AddOnce(entry->aliases, alias.alias);
  }
  return entries;
}

std::string HelpPageHtml(const std::vector<HelpEntry>& entries) {
  std::string html(kHead);
  html += "<h2 id=\"commands\">Commands</h2>\n<ul class=\"index\">\n";
  for (const HelpEntry& entry : entries)
    html += "<li><a href=\"#" + HelpAnchor(entry.name) + "\">" + Escaped(entry.name) + "</a></li>\n";
  html += "</ul>\n";
  for (const HelpEntry& entry : entries) {
    html += "<h3 id=\"" + HelpAnchor(entry.name) + "\">" + Escaped(entry.name) + "</h3>\n";
    html += "<table class=\"command\">\n";
    Row(html, "Help", Escaped(entry.help));
    Row(html, "Type", "<code>" + Escaped(entry.name) + "</code>");
    Row(html, "Aliases", Joined(entry.aliases));
    Row(html, "Menu", Joined(entry.menuPlaces));
    Row(html, "Toolbar", Joined(entry.toolbarPlaces));
    Row(html, "Keys", Joined(entry.keys));
    // Stays empty when the entry has no prompts, and Row then leaves the line out.
    std::string prompts;
    for (const std::string& prompt : entry.prompts) prompts += "<code>" + Escaped(prompt) + "</code><br>";
    Row(html, "Prompts", prompts);
    if (entry.application) Row(html, "Works", "also without a drawing open");
    html += "</table>\n";
  }
  html += kFiles;
  html += "</body>\n</html>\n";
  return html;
}
