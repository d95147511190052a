#pragma once

#include <string>
#include <string_view>

// A real number in a dialog's edit box: written in the shortest form that
// reads back to the same value, with the program's decimal separator, and
// read back with the same rules as typed numbers.
std::string RealBoxText(double value);
// The same with a fixed count of decimals, as a box of that many shows it.
std::string RealBoxText(double value, int decimals);
// The fixed count of decimals where they hold the value whole, else the
// shortest form that does: a box that reads back what it shows, as OK
// does, must not cut the value it was given to the decimals it shows.
std::string ExactBoxText(double value, int decimals);
// False, leaving value, for a box that holds no number.
bool ReadRealBox(std::string_view text, double& value);

// The refusal of a real number outside a box's range, or of no number.
std::string NumberRangeMessage(double low, double high);
