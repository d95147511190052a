#pragma once

// The screen devices of the pixel tests: a small one whose every pixel a
// test can look at, and a larger one that a redraw passes over in parts.
inline constexpr int kDeviceWidth = 40;
inline constexpr int kDeviceHeight = 30;
inline constexpr int kLargeDeviceWidth = 240;
inline constexpr int kLargeDeviceHeight = 160;
