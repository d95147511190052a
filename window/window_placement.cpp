#include "window/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/qt/program_settings_store.h"

namespace {

const QString kPlacementSection = QStringLiteral("Settings/");

PlacementRect FromQRect(const QRect& rect) {
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// A length saved on a work area of length `then`, on one of length `now`;
// all three positive. A hand-edited length beyond its work area gets the
// whole current one rather than a size no screen shows.
std::int64_t Scaled(std::int64_t length, std::int64_t now, std::int64_t then) {
  if (length >= then) return now;
  // Both factors are below 2^32, so the product fits.
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(length) * static_cast<std::uint64_t>(now) /
                                   static_cast<std::uint64_t>(then));
}

// Keeps the start of a span inside [low, high) when the span fits; a span
// longer than the range starts at its low end.
std::int64_t KeepInside(std::int64_t start, std::int64_t length, std::int64_t low, std::int64_t high) {
  return std::max(low, std::min(start, high - length));
}

PlacementRect WorkAreaOf(const QWidget& window) {
  const QScreen* screen = window.screen() != nullptr ? window.screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? FromQRect(screen->availableGeometry()) : PlacementRect{};
}

void MoveTo(QWidget& window, const PlacementRect& place) {
  window.setGeometry(place.left, place.top, static_cast<int>(place.Width()), static_cast<int>(place.Height()));
}

// Every screen's work area, the primary screen's first.
std::vector<PlacementRect> ScreenWorkAreas() {
  std::vector<PlacementRect> areas;
  const QScreen* primary = QGuiApplication::primaryScreen();
  if (primary != nullptr) areas.push_back(FromQRect(primary->availableGeometry()));
  for (const QScreen* screen : QGuiApplication::screens())
    if (screen != primary) areas.push_back(FromQRect(screen->availableGeometry()));
  return areas;
}

std::int64_t Overlap(std::int64_t low, std::int64_t high, std::int64_t otherLow, std::int64_t otherHigh) {
  return std::max<std::int64_t>(0, std::min(high, otherHigh) - std::max(low, otherLow));
}

// As a real: two spans of up to 2^32 pixels each make more than an int64.
double SharedArea(const PlacementRect& a, const PlacementRect& b) {
  return static_cast<double>(Overlap(a.left, a.right, b.left, b.right)) *
         static_cast<double>(Overlap(a.top, a.bottom, b.top, b.bottom));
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
  if (stored.window.IsEmpty() || stored.workArea.IsEmpty() || workArea.IsEmpty()) return {};
  if (stored.show == WindowPlacement::kShowMaximised) return {PlacementOutcome::Kind::kMaximise, {}};
  const std::int64_t width = Scaled(stored.window.Width(), workArea.Width(), stored.workArea.Width());
  const std::int64_t height = Scaled(stored.window.Height(), workArea.Height(), stored.workArea.Height());
  if (width <= 0 || height <= 0) return {};
  // Inside the current work area, so every end fits an int.
  const auto left = static_cast<int>(KeepInside(stored.window.left, width, workArea.left, workArea.right));
  const auto top = static_cast<int>(KeepInside(stored.window.top, height, workArea.top, workArea.bottom));
  return {PlacementOutcome::Kind::kPlace, {left, top, left + static_cast<int>(width), top + static_cast<int>(height)}};
}

PlacementRect WorkAreaFor(const PlacementRect& window, std::span<const PlacementRect> workAreas) {
  if (workAreas.empty()) return {};
  const PlacementRect* best = &workAreas.front();
  double bestShared = SharedArea(window, *best);
  for (const PlacementRect& area : workAreas.subspan(1)) {
    const double shared = SharedArea(window, area);
    if (shared > bestShared) {
      best = &area;
      bestShared = shared;
    }
  }
  return *best;
}

WindowPlacement LoadWindowPlacement(const QSettings& store, const QString& entry) {
  return ParseWindowPlacement(ReadStoredText(store, kPlacementSection + entry).value_or(std::string()));
}

void SaveWindowPlacement(QSettings& store, const QString& entry, const QWidget& window) {
  WindowPlacement placement;
  placement.show = window.isMaximized() ? WindowPlacement::kShowMaximised : WindowPlacement::kShowNormal;
  // A window that started maximised has no normal geometry yet; an empty
  // rectangle would make the next start ignore the maximised state.
  const bool normalKnown = window.isMaximized() && !window.normalGeometry().isEmpty();
  placement.window = FromQRect(normalKnown ? window.normalGeometry() : window.geometry());
  placement.workArea = WorkAreaOf(window);
  store.setValue(kPlacementSection + entry, QString::fromStdString(FormatWindowPlacement(placement)));
  store.sync();
}

void RestoreWindowPlacement(const QSettings& store, const QString& entry, QWidget& window) {
  const WindowPlacement stored = LoadWindowPlacement(store, entry);
  const PlacementRect workArea = WorkAreaFor(stored.window, ScreenWorkAreas());
  const PlacementOutcome outcome = PlaceOnWorkArea(stored, workArea);
  switch (outcome.kind) {
    case PlacementOutcome::Kind::kKeep:
      return;
    case PlacementOutcome::Kind::kMaximise: {
      // Its normal place first: the window maximises on the screen it was
      // left on, and leaving the maximised state brings that place back.
      WindowPlacement normal = stored;
      normal.show = WindowPlacement::kShowNormal;
      const PlacementOutcome place = PlaceOnWorkArea(normal, workArea);
      if (place.kind == PlacementOutcome::Kind::kPlace) MoveTo(window, place.window);
      window.setWindowState(window.windowState() | Qt::WindowMaximized);
      return;
    }
    case PlacementOutcome::Kind::kPlace:
      MoveTo(window, outcome.window);
      window.setWindowState(window.windowState() & ~Qt::WindowMaximized);
      return;
  }
}
