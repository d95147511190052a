/*
 * Moves the program settings between ProgramSettings and a QSettings store, with numbers kept as
 * plain text. The readers turn a missing, malformed or out-of-range entry into nullopt, and the
 * load functions then leave the field as it was, except for pen widths, which become 0.
 * LoadSettings therefore prepares the defaults first, lays the stored values over them, and
 * finally looks up the font and publishes the separators. SaveSettings writes the same keys, so a
 * key changed on one side has to change on the other.
 */
#include "platform/qt/program_settings_store.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include "core/number_separators.h"
#include "core/paths.h"
#include "platform/program_settings.h"

namespace {

// Each group prefix ends in a slash, so that a value's name can be appended directly and HasGroup
// does not match a group whose name merely starts the same way.
const QString kParameters = QStringLiteral("Parameters/");
const QString kCommandLineWindow = QStringLiteral("Parameters/Command Line Window/");
const QString kRevCloud = QStringLiteral("Parameters/RevCloud/");
const QString kPrintPenWidth = QStringLiteral("PrintPenWidth/");
const QString kPath = QStringLiteral("Path");
// These two names locate both the user's INI file and the autosave folder; with either changed,
// the program no longer finds existing settings or safety copies.
const QString kOrganisation = QStringLiteral("Stonebay");
const QString kApplication = QStringLiteral("KOVRA 2");

// The safety copies of drawings never saved, and the notes that tell a
// later start where a named drawing's copy lies, belong to the user: the
// program's own folder may be a build tree or an install no one may write
// in. The folder is made here; without it they go to the temporary folder.
std::string AutosaveFolder() {
  // The generic location does not contain the program's name, so organisation and application are
  // appended here.
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (!data.isEmpty()) {
    const QString folder = data + QLatin1Char('/') + kOrganisation + QLatin1Char('/') + kApplication + QLatin1Char('/');
    // mkpath also succeeds when the folder is already there. Both results end in a slash, as
    // autosave_directory requires.
    if (QDir().mkpath(folder)) return folder.toStdString();
  }
  return (QDir::tempPath() + QLatin1Char('/')).toStdString();
}

std::optional<std::string> ReadText(const QSettings& store, const QString& key) {
  return ReadStoredText(store, key);
}

std::optional<std::string> ReadText(const QSettings& store, const QString& key, std::size_t max_length) {
  std::optional<std::string> text = ReadText(store, key);
  // The length is counted in UTF-8 bytes, not characters. A text that is too long is dropped
  // whole, since a shortened path would name a different file.
  if (!text || text->size() > max_length) return std::nullopt;
  return text;
}

// Stored paths may come from a system with backslash separators.
std::optional<std::string> ReadPath(const QSettings& store, const QString& key) {
  std::optional<std::string> text = ReadText(store, key, kMaxStoredPathLength);
  if (text) *text = WithSlashSeparators(*text);
  return text;
}

// Accepts a text only when the number takes up all of it: "12" passes, while "12px", " 12" and an
// empty text do not. from_chars ignores the locale, so the decimal sign is a point on every
// system.
template <typename Number>
std::optional<Number> ParseWhole(const std::string& text) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Non-finite values are refused: widths and lengths end up in divisions.
std::optional<double> ReadDouble(const QSettings& store, const QString& key) {
  std::optional<std::string> text = ReadText(store, key);
  if (!text) return std::nullopt;
  std::optional<double> value = ParseWhole<double>(*text);
  // from_chars reads "inf" and "nan" as valid doubles, so they have to be caught here.
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

bool HasGroup(const QSettings& store, const QString& group) {
  const QStringList keys = store.allKeys();
  return std::any_of(keys.begin(), keys.end(), [&group](const QString& key) { return key.startsWith(group); });
}

// to_chars writes the shortest text that reads back as the same number, whatever the locale. A
// double needs at most 24 characters and a 32-bit number fewer, so the buffer suffices and the
// error needs no check.
template <typename Number>
void WriteNumber(QSettings& store, const QString& key, Number value) {
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  store.setValue(key, QString::fromLatin1(buffer, end - buffer));
}

// A negative number is stored as its unsigned pattern: -1 becomes 4294967295, which
// ReadStoredDword returns and a cast to a signed 32-bit type turns back into -1.
void WriteDword(QSettings& store, const QString& key, std::int64_t value) {
  WriteNumber(store, key, static_cast<std::uint32_t>(value));
}

void WriteText(QSettings& store, const QString& key, const std::string& text) {
  store.setValue(key, QString::fromStdString(text));
}

void LoadCommandLineWindow(const QSettings& store, CommandLineWindowSettings* window) {
  auto read = [&store](const char* name) { return ReadStoredDword(store, kCommandLineWindow + QLatin1String(name)); };
  if (auto value = read("CmdBackColor")) window->back_color = *value;
  if (auto value = read("CmdTextColor")) window->text_color = *value;
  if (auto name = ReadText(store, kCommandLineWindow + "CmdTextFontName", kMaxFontNameLength))
    window->font_name = *name;
  if (auto value = read("CmdTextFontHeight")) {
    // Either sign gives the size.
    const std::int64_t height = static_cast<std::int32_t>(*value);
    if (std::abs(height) <= kMaxCommandLineFontHeight) window->font_height = static_cast<std::int32_t>(height);
  }
  if (auto value = read("CmdTextFontWeight")) window->font_weight = static_cast<std::int32_t>(*value);
  if (auto value = read("CmdTextFontItalic")) window->font_italic = static_cast<std::uint8_t>(*value);
  if (auto value = read("CmdTextFontCharSet")) window->font_char_set = static_cast<std::uint8_t>(*value);
}

void LoadRevCloud(const QSettings& store, RevCloudSettings* rev_cloud) {
  // Styles are 0 and 1; a larger number, or a negative one seen without its sign, becomes 1.
  if (auto style = ReadStoredDword(store, kRevCloud + "Style"))
    rev_cloud->style = static_cast<int>(std::min<std::uint32_t>(*style, 1));
  if (auto length = ReadDouble(store, kRevCloud + "MinArcLength")) rev_cloud->min_arc_length = ClampArcLength(*length);
  if (auto length = ReadDouble(store, kRevCloud + "MaxArcLength")) rev_cloud->max_arc_length = ClampArcLength(*length);
  // Balancing waits until both lengths are in, since either may be missing: a stored minimum of 40
  // beside the default maximum of 15 raises the maximum to 40. With nothing stored, the lengths
  // stay untouched.
  if (HasGroup(store, kRevCloud)) BalanceArcLengths(rev_cloud);
}

void LoadParameters(const QSettings& store, ProgramSettings* settings) {
  if (!HasGroup(store, kParameters)) {
    // These grip values differ from the structure's own initial ones and apply only when the whole
    // group is absent; a group that merely lacks the grip keys keeps the initial ones.
    ApplyMissingParametersDefaults(settings);
    return;
  }
  for (const ParameterRule& rule : ParameterRules()) {
    if (auto stored = ReadStoredDword(store, kParameters + QLatin1String(rule.name)))
      settings->*rule.field = ClampParameter(rule, *stored);
  }
  std::optional<std::string> template_file = ReadPath(store, kParameters + "TemplateFile");
  if (template_file && !template_file->empty()) settings->template_file = *template_file;
  if (auto menu_file = ReadPath(store, kParameters + "MenuFileName")) settings->menu_file_name = *menu_file;
}

}  // namespace

std::optional<std::string> ReadStoredText(const QSettings& store, const QString& key) {
  QVariant value = store.value(key);
  if (!value.isValid()) return std::nullopt;
  // An unquoted comma in a hand-edited file makes a list of the text.
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',').toStdString();
  // Tested only after the list case, because a list also counts as convertible but gives an empty
  // string when it holds several texts.
  if (!value.canConvert<QString>()) return std::nullopt;
  return value.toString().toStdString();
}

std::optional<std::uint32_t> ReadStoredDword(const QSettings& store, const QString& key) {
  std::optional<std::string> text = ReadText(store, key);
  if (!text) return std::nullopt;
  std::optional<std::int64_t> value = ParseWhole<std::int64_t>(*text);
  // Parsing in 64 bits lets signed and unsigned spellings both in: "-1" and "4294967295" give the
  // same pattern, while "4294967296" is refused.
  if (!value || *value < INT32_MIN || *value > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(*value);
}

std::unique_ptr<QSettings> OpenSettingsStore(const std::string& ini_path) {
  if (ini_path.empty())
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
  return std::make_unique<QSettings>(QString::fromStdString(ini_path), QSettings::IniFormat);
}

// Writes the fields without taking ProgramSettingsMutex, so it belongs in start-up, before any
// command thread reads them.
void LoadSettings(ProgramSettings* settings, QSettings& store, const std::string& program_path) {
  // Has to come first: the search path below needs the program directory, and the default menu
  // file would otherwise overwrite the stored one.
  PrepareProgramSettings(settings, program_path);
  settings->autosave_directory = AutosaveFolder();
  // A path that is missing or longer than the limit counts as empty here and gives the program's
  // own folders.
  settings->search_path = BuildSearchPath(ReadPath(store, kPath).value_or(""), settings->program_directory);
  for (int color = 0; color < kPenColorCount; ++color) {
    // A negative width, which the pen width dialog refuses, prints as none:
    // shown there, it was refused again as soon as its box was left.
    const std::optional<double> width = ReadDouble(store, kPrintPenWidth + QString::number(color));
    settings->print_pen_width[color] = width && *width > 0.0 ? *width : 0.0;
  }
  LoadCommandLineWindow(store, &settings->command_line);
  LoadRevCloud(store, &settings->rev_cloud);
  LoadParameters(store, settings);
  settings->default_text_font_file = FindDefaultTextFontFile(settings->search_path);
  SetNumberSeparators({settings->decimal_separator, settings->list_separator});
}

// Reads the strings without the lock, so the caller must pass a copy or make sure that no other
// thread replaces them meanwhile.
bool SaveSettings(const ProgramSettings& settings, QSettings& store) {
  WriteText(store, kPath, settings.search_path);
  for (int color = 0; color < kPenColorCount; ++color)
    WriteNumber(store, kPrintPenWidth + QString::number(color), settings.print_pen_width[color]);

  const CommandLineWindowSettings& window = settings.command_line;
  WriteDword(store, kCommandLineWindow + "CmdBackColor", window.back_color);
  WriteDword(store, kCommandLineWindow + "CmdTextColor", window.text_color);
  WriteText(store, kCommandLineWindow + "CmdTextFontName", window.font_name);
  WriteDword(store, kCommandLineWindow + "CmdTextFontHeight", window.font_height);
  WriteDword(store, kCommandLineWindow + "CmdTextFontWeight", window.font_weight);
  WriteDword(store, kCommandLineWindow + "CmdTextFontItalic", window.font_italic);
  WriteDword(store, kCommandLineWindow + "CmdTextFontCharSet", window.font_char_set);

  WriteDword(store, kRevCloud + "Style", settings.rev_cloud.style);
  WriteNumber(store, kRevCloud + "MinArcLength", settings.rev_cloud.min_arc_length);
  WriteNumber(store, kRevCloud + "MaxArcLength", settings.rev_cloud.max_arc_length);

  WriteText(store, kParameters + "TemplateFile", settings.template_file);
  for (const ParameterRule& rule : ParameterRules())
    WriteDword(store, kParameters + QLatin1String(rule.name), settings.*rule.field);
  WriteText(store, kParameters + "MenuFileName", settings.menu_file_name);

  // QSettings may hold values back in memory; sync writes them out now, so that the status tested
  // next covers the write to disk.
  store.sync();
  return store.status() == QSettings::NoError;
}
