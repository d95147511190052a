#pragma once

#include <QPixmap>
#include <string>

// A pattern's picture, size pixels square, drawn from its own lines in the
// pattern file over a square that shows a few of its repeats; the default
// picture for no pattern and for a name the file does not hold.
QPixmap HatchPicture(const std::string& pattern, int size);
