#pragma once

// The characters the window hands the command line for the keys that are
// not letters: Escape ends what is asked, Backspace takes back a letter.
inline constexpr char kEscape = 27;
inline constexpr char kBackspace = 8;
