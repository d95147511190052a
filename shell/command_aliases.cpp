/*
 * Turns command names and macro text into pieces at the front of a command queue. LoadAliasFile
 * fills a table through AddAlias; ExpandAlias searches it, cuts the text with SplitPieces and
 * tells the caller whether the front piece needs starting again. SplitMacro shares that cutter,
 * but a leading cancel makes it replace the queue.
 */
#include "shell/command_aliases.h"

#include <cstdio>
#include <memory>

#include "core/blanks.h"
#include "core/code_pages.h"
#include "database/object.h"
#include "platform/file_system.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

void InsertAtFront(CommandQueue& queue, const std::vector<std::string>& pieces) {
  // Inserting the range at once keeps the pieces in order; pushing them to the front singly would
  // reverse them.
  queue.insert(queue.begin(), pieces.begin(), pieces.end());
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

AliasTable& ProgramAliases() {
  static AliasTable table;
  return table;
}

void AddAlias(AliasTable& table, std::string_view expansion, std::string_view alias) {
  table.entries.push_back(AliasEntry{std::string(WholeCharactersWithin(expansion, kMaxAliasText, kUtf8CodePage)),
                                     std::string(WholeCharactersWithin(alias, kMaxAliasText, kUtf8CodePage))});
}

void LoadAliasFile(AliasTable& table, const std::string& path) {
  table.entries.clear();
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return;
  // The mark some editors put before UTF-8 would join the first alias name.
  std::string line = ReadTextLine(file.get());
  if (line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
  // An empty line ends the loop below, so one left empty by removing the mark is replaced by the
  // next.
  if (line.empty()) line = ReadTextLine(file.get());
  for (; !line.empty(); line = ReadTextLine(file.get())) {
    std::string_view trimmed = TrimmedOfBlanks(line);
    if (trimmed.empty() || trimmed.front() == ';') continue;
    // The first "=" splits the line: "a=b=c" gives alias "a" and expansion "b=c". Without a name
    // before it the line is skipped.
    std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos || equals == 0) continue;
    AddAlias(table, trimmed.substr(equals + 1), trimmed.substr(0, equals));
  }
}

std::vector<std::string> SplitPieces(std::string_view text) {
  std::vector<std::string> pieces;
  std::string piece;
  bool quoting = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == ' ' && !quoting) {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      piece.clear();
    } else if (c == '"') {
      // Quotes do not end a piece: x"y z" w gives "xy z" and "w". An unclosed quote runs to the
      // end of the text.
      quoting = !quoting;
    } else if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
      piece += '"';
      ++i;
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

bool ExpandAlias(std::string_view name, const AliasTable& table, CommandQueue& queue) {
  // The underscore bypasses the table: "_L" queues "L" even when "L" is an alias.
  if (!name.empty() && name.front() == '_') {
    queue.emplace_front(name.substr(1));
    return false;
  }
  std::string_view working = name;
  bool aliased = false;
  for (const AliasEntry& entry : table.entries) {
    if (EqualsNoCase(entry.alias, name)) {
      working = entry.expansion;
      aliased = true;
      break;
    }
  }
  std::vector<std::string> pieces = SplitPieces(working);
  // The caller goes on with a single piece as the command name, so its "_"
  // is dropped here, as the restart does for the first of several pieces.
  if (aliased && pieces.size() == 1 && pieces.front().starts_with('_')) pieces.front().erase(0, 1);
  InsertAtFront(queue, pieces);
  // A blank expansion gives no pieces, so the answer is true with nothing added to the queue.
  return pieces.size() != 1;
}

void SplitMacro(std::string_view text, CommandQueue& queue) {
  std::vector<std::string> pieces;
  std::size_t pos = 0;
  // pos never passes the size, so the unsigned subtraction cannot wrap. "^C^c_LINE" gives "^C",
  // "^C", "_LINE".
  while (text.size() - pos >= 2 && text[pos] == '^' && (text[pos + 1] == 'C' || text[pos + 1] == 'c')) {
    pieces.emplace_back("^C");
    pos += 2;
  }
  bool cancels = !pieces.empty();
  std::vector<std::string> rest = SplitPieces(text.substr(pos));
  pieces.insert(pieces.end(), rest.begin(), rest.end());
  if (!cancels) {
    InsertAtFront(queue, pieces);
    return;
  }
  queue.assign(pieces.begin(), pieces.end());
}
