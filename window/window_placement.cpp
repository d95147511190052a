#include "window/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "platform/qt/program_settings_store.h"

namespace {

const QString kSection = QStringLiteral("Settings/");

PlacementRect FromQRect(const QRect& rect) {
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// Not empty, and its sides measured in an int: the settings file is text
// anyone may have edited.
bool Usable(const PlacementRect& rect) {
  const auto fits = [](std::int64_t low, std::int64_t high) {
    return high > low && high - low <= std::numeric_limits<int>::max();
  };
  return fits(rect.left, rect.right) && fits(rect.top, rect.bottom);
}

// A window no larger than the area it is shown on.
int Scaled(int length, int now, int then) {
  return static_cast<int>(std::min<std::int64_t>(std::int64_t{length} * now / then, now));
}

// Keeps the start of a span inside [low, high) when the span fits; a span
// longer than the range starts at its low end.
int KeepInside(int start, int length, int low, int high) {
  return std::max(low, std::min(start, high - length));
}

PlacementRect WorkAreaOf(const QWidget& window) {
  const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? FromQRect(screen->availableGeometry()) : PlacementRect{};
}

}  // namespace

std::string FormatWindowPlacement(const WindowPlacement& placement) {
  char text[160];
  const PlacementRect& w = placement.window;
  const PlacementRect& a = placement.workArea;
  std::snprintf(text, sizeof text, "%u,%d,%d,%d,%d,%d,%d,%d,%d", static_cast<unsigned>(placement.show), w.left, w.top,
                w.right, w.bottom, a.left, a.top, a.right, a.bottom);
  return text;
}

// A number that does not fit ends the values read, as any other text does.
WindowPlacement ParseWindowPlacement(std::string_view text) {
  WindowPlacement placement;
  PlacementRect& w = placement.window;
  PlacementRect& a = placement.workArea;
  int* const values[] = {&placement.show, &w.left, &w.top, &w.right, &w.bottom, &a.left, &a.top, &a.right, &a.bottom};
  std::size_t at = 0;
  for (int* value : values) {
    if (placement.valuesRead > 0) {
      if (at == text.size() || text[at] != ',') break;
      ++at;
    }
    while (at < text.size() && (text[at] == ' ' || text[at] == '+')) ++at;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), *value);
    if (error != std::errc()) break;
    at = static_cast<std::size_t>(end - text.data());
    ++placement.valuesRead;
  }
  return placement;
}

PlacementOutcome PlaceOnWorkArea(const WindowPlacement& stored, const PlacementRect& workArea) {
  if (stored.valuesRead != 9) return {PlacementOutcome::Kind::kMaximise, {}};
  if (!Usable(stored.window) || !Usable(stored.workArea)) return {};
  if (stored.show == WindowPlacement::kShowMaximised) return {PlacementOutcome::Kind::kMaximise, {}};
  const int width = Scaled(stored.window.Width(), workArea.Width(), stored.workArea.Width());
  const int height = Scaled(stored.window.Height(), workArea.Height(), stored.workArea.Height());
  if (width <= 0 || height <= 0) return {};
  const int left = KeepInside(stored.window.left, width, workArea.left, workArea.right);
  const int top = KeepInside(stored.window.top, height, workArea.top, workArea.bottom);
  return {PlacementOutcome::Kind::kPlace, {left, top, left + width, top + height}};
}

WindowPlacement LoadWindowPlacement(const QSettings& store, const QString& entry) {
  return ParseWindowPlacement(ReadStoredText(store, kSection + entry).value_or(std::string()));
}

void SaveWindowPlacement(QSettings& store, const QString& entry, const QWidget& window) {
  WindowPlacement placement;
  placement.show = window.isMaximized() ? WindowPlacement::kShowMaximised : WindowPlacement::kShowNormal;
  // A window that started maximised has no normal geometry yet; an empty
  // rectangle would make the next start ignore the maximised state.
  const bool normalKnown = window.isMaximized() && !window.normalGeometry().isEmpty();
  placement.window = FromQRect(normalKnown ? window.normalGeometry() : window.geometry());
  placement.workArea = WorkAreaOf(window);
  store.setValue(kSection + entry, QString::fromStdString(FormatWindowPlacement(placement)));
  store.sync();
}

void RestoreWindowPlacement(const QSettings& store, const QString& entry, QWidget& window) {
  const PlacementOutcome outcome = PlaceOnWorkArea(LoadWindowPlacement(store, entry), WorkAreaOf(window));
  switch (outcome.kind) {
    case PlacementOutcome::Kind::kKeep:
      return;
    case PlacementOutcome::Kind::kMaximise:
      window.setWindowState(window.windowState() | Qt::WindowMaximized);
      return;
    case PlacementOutcome::Kind::kPlace:
      window.setGeometry(outcome.window.left, outcome.window.top, outcome.window.Width(), outcome.window.Height());
      window.setWindowState(window.windowState() & ~Qt::WindowMaximized);
      return;
  }
}
