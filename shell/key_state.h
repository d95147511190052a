#pragma once

// The bit of a click's key state that tells Shift was held, as the drawing
// window passes it to the view.
inline constexpr int kShiftKeyState = 0x04;
