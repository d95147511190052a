#pragma once

#include <exception>
#include <string>

// The writers of whole files tell the user why a file could not be
// written; these put the words of the first failure into failure (when
// given), leaving any that came before.

// A failed system call of the file, by its errno.
void NoteWriteFailure(int error, std::string* failure);
// What a part of the writer raised.
void NoteWriteFailure(const std::exception& error, std::string* failure);
