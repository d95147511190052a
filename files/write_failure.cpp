/*
 * Turns an errno or an exception into words for the user.
 */
#include "files/write_failure.h"

#include <new>

#include "platform/write_error_text.h"

void NoteWriteFailure(int error, std::string* failure) {
  if (failure == nullptr || !failure->empty()) return;
  *failure = WriteErrorText(error);
}

void NoteWriteFailure(const std::exception& error, std::string* failure) {
  // The what() of bad_alloc is implementation-defined, so lack of memory gets fixed words.
  if (failure == nullptr || !failure->empty()) return;
  *failure = dynamic_cast<const std::bad_alloc*>(&error) != nullptr ? "there is not enough memory" : error.what();
}
