#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// The name a record takes when a record before it in its table holds its
// name to a look-up (case ignored as the names' code page folds it, or a
// long name cut alike): the name's first whole characters, leaving room
// within a name field for a number, followed by the smallest number that
// gives a name taken does not answer true for. Every table names such
// twins apart this way, so that a drawing opened twice names them alike.
std::string NumberedName(std::string_view name, int codePage, const std::function<bool(const std::string&)>& taken);

// NumberedName for a look-up whose names only grow while it serves, as a
// table's do while a file is read into it: each base remembers the number
// after the last one it gave, below which every number is taken and stays
// so. The names given are NumberedName's, and n twins of one name cost n
// tries in all rather than n squared.
class FcNumberedNames {
 public:
  using Taken = std::function<bool(const std::string&)>;
  // How the look-up tells names apart: names of one key are one name to
  // it (folded as its table folds them); without a key, as they are spelt.
  using Key = std::function<std::string(std::string_view)>;

  std::string Next(std::string_view name, int codePage, const Key& key, const Taken& taken);

 private:
  std::unordered_map<std::string, int> next_;
};

// Candidate names tried on this thread, for tests that guard against
// numbering that grows with the square of the twins.
std::size_t NumberedNameTriesOnThisThread();
