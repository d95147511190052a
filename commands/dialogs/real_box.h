#pragma once

#include <numbers>
#include <string>
#include <string_view>

// A real number in a dialog's edit box: written in the shortest form that
// reads back to the same value, with the program's decimal separator, and
// read back with the same rules as typed numbers.
std::string RealBoxText(double value);
// The same with a fixed count of decimals, as a box of that many shows it.
std::string RealBoxText(double value, int decimals);
// The fixed count of decimals where they give back the value held, else
// the fewest more that do, else the shortest form of the value shown: a
// box that reads back what it shows, as OK does, must not cut the value it
// was given to the decimals it shows, nor show 0.35 as 0.3499999999999999
// where 0.3500 gives it back. A box in another unit than the value held
// shows it times toShown and gives back what it reads times toHeld, as the
// dialog takes it; where no text gives the value back in that unit, the
// one that comes nearest, with the fewest decimals.
std::string ExactBoxText(double held, int decimals, double toShown = 1.0, double toHeld = 1.0);
// The number that text stands for, as a box in another unit shows the
// value held: an angle kept in radians and shown in degrees is 0.3, not
// 0.30000000000000004, where 0.3 gives it back.
double ShownInUnit(double held, double toShown, double toHeld);
// Degrees as a dialog shows an angle held in radians, and the factor that
// takes them back.
inline constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
inline constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
double ShownDegrees(double radians);
// False, leaving value, for a box that holds no number; a zero typed with
// a sign is zero.
bool ReadRealBox(std::string_view text, double& value);

// The refusal of a real number outside a box's range, or of no number.
std::string NumberRangeMessage(double low, double high);
// The same for a box of whole numbers: "Please enter an integer between
// <low> and <high>."
std::string IntegerRangeMessage(int low, int high);
// The same for a box that takes any number but those near zero, up to
// least either way: a scale.
std::string NumberAwayFromZeroMessage(double least);
// The same for a box that takes any number from its least one up, or,
// where that one itself is not taken, any number above it.
std::string NumberFloorMessage(double least, bool leastTaken);
