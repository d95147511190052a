/*
 * Loads and saves the export dialog's choices in one section of the dialog settings store. Values
 * travel as optionals in both directions: one that cannot be read stays empty for the dialog to
 * default, and an empty one is not written. Each call opens the store anew, so no state is kept
 * between them.
 */
#include <QSettings>
#include <QString>

#include "commands/dialogs/dialog_settings.h"
#include "commands/dialogs/dialog_values.h"
#include "commands/dialogs/export_dlg.h"

namespace {

const QString kExportSection = QStringLiteral("ExportCfg");

std::optional<int> ReadWhole(const QSettings& store, const char* name) {
  return ReadDialogWhole(store, kExportSection, name);
}

std::optional<double> ReadReal(const QSettings& store, const char* name) {
  return ReadDialogReal(store, kExportSection, name);
}

template <typename Number>
void Write(QSettings& store, const char* name, Number value) {
  WriteDialogValue(store, kExportSection, name, value);
}

}  // namespace

std::optional<ExportDlgSettings> LoadExportDlgSettings() {
  const std::unique_ptr<QSettings> store = OpenDialogSettings();
  // A store error and a missing section give the same answer, which makes InitFrom use its
  // defaults.
  if (store->status() != QSettings::NoError || !store->childGroups().contains(kExportSection)) return std::nullopt;
  ExportDlgSettings settings;
  settings.area = ReadWhole(*store, "Area");
  settings.window = ReadDialogCorners(*store, kExportSection);
  settings.type = ReadWhole(*store, "Type");
  settings.units = ReadWhole(*store, "Units");
  settings.width = ReadReal(*store, "Width");
  settings.height = ReadReal(*store, "Height");
  return settings;
}

// The key names must match those read in LoadExportDlgSettings. An empty value leaves the key
// already in the store alone.
bool SaveExportDlgSettings(const ExportDlgSettings& settings) {
  const std::unique_ptr<QSettings> store = OpenDialogSettings();
  if (settings.area) Write(*store, "Area", *settings.area);
  if (settings.window) WriteDialogCorners(*store, kExportSection, *settings.window);
  if (settings.type) Write(*store, "Type", *settings.type);
  if (settings.units) Write(*store, "Units", *settings.units);
  if (settings.width) Write(*store, "Width", *settings.width);
  if (settings.height) Write(*store, "Height", *settings.height);
  // QSettings may hold writes back, so the sync has to come before the status for a failed write
  // to show in the answer.
  store->sync();
  return store->status() == QSettings::NoError;
}
