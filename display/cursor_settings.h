#pragma once

class FcSystemVar;

// What the cursor overlay takes from the drawing's settings. The window
// thread paints the overlay on every mouse move, also while a command is
// changing these settings on its own thread, so it paints from a copy
// taken while the drawing was quiet.
struct FcCursorSettings {
  // The cross-hair's turn: the snap angle, in the current UCS.
  double angle = 0.0;
  // Ortho squares the rubber band from its anchor.
  bool ortho = false;
  // Object snap is on and has modes: the aperture box shows.
  bool objectSnap = false;
};

FcCursorSettings CursorSettingsOf(const FcSystemVar& vars);
