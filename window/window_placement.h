#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class QSettings;
class QWidget;

// A rectangle as the stored placement writes it: right and bottom are one
// past the last pixel.
struct PlacementRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  // Wide enough for any two ends the stored text may hold.
  std::int64_t Width() const { return std::int64_t{right} - left; }
  std::int64_t Height() const { return std::int64_t{bottom} - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool operator==(const PlacementRect&) const = default;
};

// The main window's position, size and maximised state with the work area
// of the screen it was saved on, kept in the settings store under
// "Settings/<entry>" as "show,left,top,right,bottom,areaLeft,areaTop,
// areaRight,areaBottom".
struct WindowPlacement {
  static constexpr int kShowNormal = 1;
  static constexpr int kShowMaximised = 3;

  int show = kShowNormal;
  PlacementRect window;
  PlacementRect workArea;
  int valuesRead = 0;
};

inline const QString kMainWindowPlacementEntry = QStringLiteral("MainWindowPos");

std::string FormatWindowPlacement(const WindowPlacement& placement);
// Reads as many values as the text holds in order; valuesRead counts them.
WindowPlacement ParseWindowPlacement(std::string_view text);

// How a stored placement is brought onto the current work area.
struct PlacementOutcome {
  enum class Kind { kMaximise, kKeep, kPlace };
  Kind kind = Kind::kKeep;
  PlacementRect window;  // kPlace only
};

// Incomplete text: maximised. An empty stored rectangle: the window keeps
// the placement it has. Maximised: maximised again. Otherwise the size is
// scaled by the ratio of the work areas, and never exceeds the current work
// area; a window that would start outside the current work area (saved on
// a larger or another screen) is moved back inside it so that it can be
// reached.
PlacementOutcome PlaceOnWorkArea(const WindowPlacement& stored, const PlacementRect& workArea);

// The work area a stored window comes back to, of the screens' work areas
// with the primary screen's first: the one the window overlaps most, so
// that a window left on a second screen returns there; the primary's when
// it overlaps none, as when its screen is gone. Empty without screens.
PlacementRect WorkAreaFor(const PlacementRect& window, std::span<const PlacementRect> workAreas);

WindowPlacement LoadWindowPlacement(const QSettings& store, const QString& entry);
// Stores the window's normal geometry, maximised or not, with the work
// area of its screen.
void SaveWindowPlacement(QSettings& store, const QString& entry, const QWidget& window);
// Applies the stored placement to a window that is not shown yet; its show
// then brings it up maximised or at the stored place. A maximised window
// gets its stored normal place too, for when it leaves the maximised state.
void RestoreWindowPlacement(const QSettings& store, const QString& entry, QWidget& window);
