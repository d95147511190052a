/*
 * Carries the print dialog's settings between PrintDlgSettings and one section of the dialog
 * store. Loading reads each value on its own, so an unreadable one comes back empty and the dialog
 * puts its default there. Saving writes the values that are present and then syncs to learn
 * whether the store took them.
 */
#include <QSettings>
#include <QString>

#include "commands/dialogs/dialog_settings.h"
#include "commands/dialogs/dialog_values.h"
#include "commands/dialogs/print_dlg.h"

namespace {

const QString kPrintSection = QStringLiteral("PrintCfg");

// Serves both the whole and the real values; an empty one is skipped, so what the store already
// holds under that name stays.
template <typename Number>
void Write(QSettings& store, const char* name, const std::optional<Number>& value) {
  if (value) WriteDialogValue(store, kPrintSection, name, *value);
}

}  // namespace

std::optional<PrintDlgSettings> LoadPrintDlgSettings() {
  const std::unique_ptr<QSettings> store = OpenDialogSettings();
  // An absent section is told apart from one with missing values, because InitFrom handles the two
  // differently.
  if (store->status() != QSettings::NoError || !store->childGroups().contains(kPrintSection)) return std::nullopt;
  PrintDlgSettings settings;
  // The names must match those in SavePrintDlgSettings, or a saved value is not found again.
  settings.area = ReadDialogWhole(*store, kPrintSection, "Area");
  settings.window = ReadDialogCorners(*store, kPrintSection);
  settings.colors = ReadDialogWhole(*store, kPrintSection, "Colors");
  settings.unit = ReadDialogWhole(*store, kPrintSection, "Unit");
  settings.rotate = ReadDialogWhole(*store, kPrintSection, "Rotate");
  settings.offsetX = ReadDialogReal(*store, kPrintSection, "OffsetX");
  settings.offsetY = ReadDialogReal(*store, kPrintSection, "OffsetY");
  settings.center = ReadDialogWhole(*store, kPrintSection, "Center");
  settings.scalePaperUnit = ReadDialogReal(*store, kPrintSection, "ScalePaperUnit");
  settings.scaleDrawingUnit = ReadDialogReal(*store, kPrintSection, "ScaleDrawingUnit");
  settings.scaleFit = ReadDialogWhole(*store, kPrintSection, "ScaleFit");
  return settings;
}

bool SavePrintDlgSettings(const PrintDlgSettings& settings) {
  const std::unique_ptr<QSettings> store = OpenDialogSettings();
  Write(*store, "Area", settings.area);
  if (settings.window) WriteDialogCorners(*store, kPrintSection, *settings.window);
  Write(*store, "Colors", settings.colors);
  Write(*store, "Unit", settings.unit);
  Write(*store, "Rotate", settings.rotate);
  Write(*store, "OffsetX", settings.offsetX);
  Write(*store, "OffsetY", settings.offsetY);
  Write(*store, "Center", settings.center);
  Write(*store, "ScalePaperUnit", settings.scalePaperUnit);
  Write(*store, "ScaleDrawingUnit", settings.scaleDrawingUnit);
  Write(*store, "ScaleFit", settings.scaleFit);
  // QSettings may hold writes back, so the status shows a failed write only after the sync.
  store->sync();
  return store->status() == QSettings::NoError;
}
