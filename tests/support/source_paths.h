#pragma once

#include <string>

// Where the tests find the files of this checkout. One source file holds
// these paths, so that every other test unit compiles the same in a clone
// at another path and the compiler cache finds it.

// The checkout's root.
std::string KovraSourceDir();
// The real drawings other programs wrote, beside the checkout.
std::string KovraCorpusDir();
// The help page the build writes.
std::string KovraHelpFile();
