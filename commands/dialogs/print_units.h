#pragma once

// The print dialogs keep lengths in inches and show them in millimetres
// when the user picks those.
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kInchPerMm = 0.03937007874015748;
