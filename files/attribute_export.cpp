/*
 * Extracts block attributes into a text file whose columns a template sets. LoadTemplate turns
 * each template line into a field, and CreateOutputFile opens the output. For each record the
 * fields are cleared, then filled from an insert and its attributes, then written as one line;
 * filling before clearing would carry over the last record's values. Values stay in the drawing's
 * code page until the finished line is converted. The output takes its name only when it is
 * closed.
 */
#include "files/attribute_export.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <string>
#include <system_error>

#include "core/code_pages.h"
#include "core/value_parse.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/object.h"
#include "database/shown_text.h"
#include "entities/text/attribute.h"
#include "entities/blocks/insert.h"
#include "filers/filer.h"
#include "platform/frame_link.h"

namespace {

struct BlockColumn {
  const char* name;
  int kind;
};
// The numbers are those FillField switches on, where 9 falls to the default case; a further column
// needs a case of its own there or it would write the Y scale.
constexpr BlockColumn kBlockColumns[] = {
    {"BL:NAME", 1}, {"BL:LEVEL", 2}, {"BL:HANDLE", 3}, {"BL:LAYER", 4}, {"BL:X", 5},
    {"BL:Y", 6},    {"BL:ORIENT", 7}, {"BL:XSCALE", 8}, {"BL:YSCALE", 9},
};

// The block name, handle and layer are text, so a template must give them type C. The -1 that
// Parse uses for an unknown name counts as not text.
bool IsTextKind(int kind) { return kind == 1 || kind == 3 || kind == 4; }

// Three characters that read whole as a base-10 number, leading blanks
// allowed.
bool ParseThreeDigits(std::string_view text, int& value) {
  std::size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  // Blanks alone are no number.
  if (start == text.size()) return false;
  value = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// The digits of the largest double before the point, with its sign.
constexpr std::size_t kMaxIntegerDigits = 310;

// Fixed notation with the decimals, independent of the locale; the
// template allows up to 999 decimals.
std::string FixedNotation(double number, int decimals) {
  // 310 places hold a sign and the 309 digits of the largest double; the two more leave room for
  // the point.
  std::string text(kMaxIntegerDigits + static_cast<std::size_t>(decimals) + 2, '\0');
  const auto result = std::to_chars(text.data(), text.data() + text.size(), number, std::chars_format::fixed, decimals);
  // A failed conversion gives an empty text, which SetReal turns into "0".
  text.resize(result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - text.data()) : 0);
  return text;
}

// A reader that splits the line at commas outside quotes takes a doubled
// quote as one quote of the value, not as its end.
std::string Quoted(std::string_view text) {
  // O'Brien becomes 'O''Brien'.
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

// "PRICE N008002" gives the name PRICE, numeric, width 8 and 2 decimals. The name must start the
// line, and whatever follows the format after a blank is ignored.
bool FcAttiField::Parse(std::string_view line) {
  const std::size_t blank = line.find(' ');
  if (blank == 0 || blank == std::string_view::npos) return false;
  name = std::string(line.substr(0, blank));
  std::size_t start = line.find_first_not_of(' ', blank);
  if (start == std::string_view::npos) return false;
  const std::string_view format = line.substr(start, line.find(' ', start) - start);
  if (format.size() != 7) return false;
  const char type = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
  if (type != 'C' && type != 'N') return false;
  if (!ParseThreeDigits(format.substr(1, 3), width) || !ParseThreeDigits(format.substr(4, 3), decimals)) return false;
  numeric = type == 'N';
  kind = 0;
  // A bare "BL:" is taken as an ordinary attribute tag, of either type.
  if (name.size() <= 3 || !EqualsNoCase(std::string_view(name).substr(0, 3), "BL:")) return true;
  int found = -1;
  for (const BlockColumn& column : kBlockColumns) {
    if (EqualsNoCase(name, column.name)) found = column.kind;
  }
  // BL:NAME must be C and BL:X must be N. For an unknown name such as BL:COST found stays -1 and
  // kind 0, so it is matched as a tag but only accepted as N.
  if (found > 0) kind = found;
  // Unknown "BL:" names are attribute tags that must be numeric.
  return IsTextKind(found) ? !numeric : numeric;
}

int FcAttiField::SetText(std::string_view text, int codePage) {
  // Length is counted in bytes. The value may end up shorter than the width when a double-byte
  // character would straddle the limit.
  const bool cut = text.size() > static_cast<std::size_t>(width);
  value = std::string(WholeCharactersWithin(text, static_cast<std::size_t>(width), codePage));
  return cut ? 1 : 0;
}

// The blanks that a width would put in front are trimmed again at once,
// so the number is written without them, and without a buffer that a wide
// column could overflow.
int FcAttiField::SetInteger(int number) { return SetText(std::to_string(number)); }

// With width 6 and 2 decimals, 1234.567 is written as 1234.57, seven characters, so it is cut to
// 1234.5 and 1 is returned. The cut drops characters from the end and does not round again.
int FcAttiField::SetReal(double number) {
  std::string text = FixedNotation(number, decimals);
  if (text.empty()) text = "0";
  const std::size_t point = text.find('.');
  const bool cut = text.size() > static_cast<std::size_t>(width) ||
                   (point != std::string::npos && point >= static_cast<std::size_t>(width));
  value = cut ? text.substr(0, static_cast<std::size_t>(width)) : text;
  return cut ? 1 : 0;
}

int FcAttiField::SetRealText(std::string_view text) {
  double number = 0.0;
  // The replacement "0" does not count as a cut.
  if (!ParseReal(text, number)) {
    value = "0";
    return 0;
  }
  return SetReal(number);
}

void FcAttiField::Write(std::string& out, bool fixedWidth) const {
  if (!fixedWidth) {
    out += numeric ? value : Quoted(value);
    return;
  }
  const std::size_t columns = static_cast<std::size_t>(width);
  // Cutting first keeps the subtraction below from wrapping round, as the sizes are unsigned.
  const std::string shown = value.substr(0, columns);
  const std::string padding(columns - shown.size(), ' ');
  out += numeric ? padding + shown : shown + padding;
}

FcAttiExport::~FcAttiExport() = default;

bool FcAttiExport::LoadTemplate(const std::string& path) {
  fields_.clear();
  FcFiler file;
  if (!file.Open(path, kFcOpenRead, FcFileKind::kText)) {
    PrintMessage(
        "Can't open the field definition file! Perhaps the file is locked by other application or file doesn't exist!");
    return false;
  }
  // Lines end as in any text file the program reads: a carriage return, a
  // line feed, or the two together.
  std::string line;
  while (file.ReadLine(line)) {
    FcAttiField field;
    if (!field.Parse(line)) {
      // One malformed line refuses the whole template, so the columns read before it go too.
      fields_.clear();
      return false;
    }
    fields_.push_back(field);
  }
  if (fields_.empty()) {
    PrintMessage("No field was defined!");
    return false;
  }
  // Block columns alone are refused, since WriteRecord writes a line only when an attribute column
  // was filled.
  for (const FcAttiField& field : fields_) {
    if (field.kind == 0) return true;
  }
  PrintMessage("There isn't any attribute field!");
  return false;
}

bool FcAttiExport::CreateOutputFile(const std::string& path) {
  if (output_.Open(path)) return true;
  PrintMessage("Cannot write " + path + ": " + output_.FailureText() + ".");
  return false;
}

bool FcAttiExport::CloseOutputFile(std::string& failure) {
  // Closing when nothing is open counts as success and leaves failure untouched.
  if (!output_.IsOpen()) return true;
  if (output_.Commit()) return true;
  failure = output_.FailureText();
  return false;
}

void FcAttiExport::ClearFields() {
  for (FcAttiField& field : fields_) {
    // A column no attribute fills is still written, as 0 or as empty text.
    field.value = field.numeric ? "0" : "";
    field.filled = false;
  }
}

int FcAttiExport::FillFields(bool all, const FcAttribute& attribute, int level, double x, double y,
                             const FcInsert& reference) {
  int result = 0;
  for (FcAttiField& field : fields_) {
    // Without all, the block columns keep the values an earlier call gave them.
    if (!all && field.kind != 0) continue;
    // One cut value makes the result 1; the 3 of a tag that does not match is dropped here.
    if (FillField(field, attribute, level, x, y, reference) == 1) result = 1;
  }
  return result;
}

int FcAttiExport::FillField(FcAttiField& field, const FcAttribute& attribute, int level, double x, double y,
                            const FcInsert& reference) {
  const FcGraph* graph = OwnerGraphOf(reference);
  // Kept for WriteRecord, which converts the line without having the insert at hand.
  graph_ = graph;
  const int codePage = graph != nullptr ? graph->GetSysVars().dwgcodepage : kDefaultCodePage;
  switch (field.kind) {
    case 0:
      // The template's tag is brought into the drawing's stored form before it is compared,
      // without regard to case.
      if (!EqualsNoCase(StoredFileText(graph, field.name), attribute.GetTag())) return 3;
      // Set on the tag's match alone, so an attribute with an empty or non-numeric text still gets
      // its record written.
      field.filled = true;
      return field.numeric ? field.SetRealText(attribute.GetText()) : field.SetText(attribute.GetText(), codePage);
    case 1:
      return field.SetText(reference.GetBlockName(), codePage);
    case 2:
      return field.SetInteger(level);
    case 3: {
      char buffer[32];
      // Upper-case hexadecimal without leading zeros: handle 255 gives FF. Sixteen digits at most
      // fit the buffer easily.
      std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(reference.GetHandle()));
      return field.SetText(buffer);
    }
    case 4:
      return field.SetText(reference.GetLayer() != nullptr ? reference.GetLayer()->GetName() : std::string("0"),
                           codePage);
    case 5:
      return field.SetReal(x);
    case 6:
      return field.SetReal(y);
    case 7:
      // The rotation is held in radians; a quarter turn is written as 90.
      return field.SetReal(reference.GetRotation() * kRadToDeg);
    case 8:
      return field.SetReal(reference.GetXScale());
    default:
      return field.SetReal(reference.GetYScale());
  }
}

bool FcAttiExport::WriteRecord() {
  bool anyFilled = false;
  // Block columns do not count: an insert none of whose attributes the template names gives no
  // line.
  for (const FcAttiField& field : fields_) anyFilled = anyFilled || (field.kind == 0 && field.filled);
  if (!anyFilled) return false;
  std::string line;
  const bool fixedWidth = separator_ == ' ';
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (i > 0 && !fixedWidth) line += ',';
    fields_[i].Write(line, fixedWidth);
  }
  line += "\r\n";
  // Converted only after padding, so column widths count bytes of the drawing's code page and not
  // of UTF-8. A failed write shows in CloseOutputFile, not in the result here.
  output_.Write(ShownContents(graph_, line));
  return true;
}
