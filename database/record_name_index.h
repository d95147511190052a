#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/code_pages.h"

// The name index of a table of records: for every name, folded as
// FoldedName folds it in the drawing's code page, the first position that
// holds it. The empty name is one of them: records being read have no name
// yet, and what names no block asks for the first of them. While valid it
// is exact, so that a miss needs no scan; it stays valid as records are
// appended and as the last record is named, which is how readers and
// look-ups that make a missing record fill a table, and as a record leaves
// with the last taking its place while no two records share a name, which
// is how Undo takes out the blocks a step made. Any other change drops it,
// and the next look-up builds it again.
class RecordNameIndex {
 public:
  using NameAt = std::function<std::string_view(int)>;

  // Valid, and built for names in the code page: a drawing whose code
  // page changed folds its names anew.
  bool IsValid(int codePage) const { return valid_ && codePage_ == codePage; }
  void Invalidate();
  // Builds the index of count records named in the code page.
  void Build(int count, int codePage, const NameAt& nameAt);
  // The first position with the name, -1 for none; only for a valid index.
  int Find(std::string_view name) const;
  // The record at position, the last one, was appended.
  void Appended(int position, std::string_view name);
  // The record at position took the name; position -1 when the table does
  // not know where the record is.
  void Renamed(int position, std::string_view name);
  // The record at position, whose old name a record before it holds, took
  // a name: as a twin is named apart, wherever it stands, without a build.
  void TwinRenamed(int position, std::string_view name);
  // The record at position, of the name, left the table and the last
  // record, of movedName, took its place (nothing moved when it was the
  // last); lastName is the name of the record last now.
  void TookOut(int position, std::string_view name, std::string_view movedName, std::string_view lastName);

  // Records visited to build the index, for tests that guard against
  // look-ups that grow with the table.
  std::size_t GetBuildWork() const { return buildWork_; }

 private:
  std::unordered_map<std::string, int> firstAt_;
  // The records indexed, and the key the last of them was indexed under:
  // only the last record is renamed without a new build, and a block
  // table of a dimension-heavy drawing holds tens of thousands of names.
  int count_ = 0;
  int codePage_ = kDefaultCodePage;
  std::string lastKey_;
  // Two records were indexed under one key: the first keeps it, and a
  // record leaving cannot tell whether another holds its name.
  bool twins_ = false;
  bool valid_ = false;
  std::size_t buildWork_ = 0;
};

// Names looked up in any table's name index on this thread, for tests
// that guard against readers that look up every record for each one.
std::size_t NameLookupsOnThisThread();

// The name with ASCII letters upper-cased: the key under which tables find
// names without regard to case. The byte after a lead byte of the code page
// stays as it is: it is half of a double-byte character, and two such
// characters that differ in it are different characters even where it
// reads as a letter.
std::string FoldedName(std::string_view name, int codePage);
