#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/code_pages.h"
#include "entities/blocks/attribute_extraction.h"
#include "platform/replacing_file.h"

class FcGraph;

// One column of an attribute extraction file, as a template line names it.
struct FcAttiField {
  std::string name;
  // 0 an attribute tag; 1 to 9 the block columns BL:NAME, BL:LEVEL,
  // BL:HANDLE, BL:LAYER, BL:X, BL:Y, BL:ORIENT, BL:XSCALE, BL:YSCALE.
  int kind = 0;
  bool numeric = false;
  int width = 16;
  int decimals = 0;
  std::string value;
  bool filled = false;

  // "NAME Cwwwddd" or "NAME Nwwwddd"; false for anything else, an empty
  // line included, and for a block column of the wrong type.
  bool Parse(std::string_view line);
  // Each 1 when the value had to be cut to the width, else 0.
  // Cut to the width at a whole character of the code page.
  int SetText(std::string_view text, int codePage = kDefaultCodePage);
  int SetInteger(int number);
  int SetReal(double number);
  // A text that is not a number gives "0".
  int SetRealText(std::string_view text);
  // Fixed width: padded (numbers in front, text behind) or cut to the
  // width. Comma form: text in single quotes, a quote inside doubled so
  // that the value ends where its closing quote stands; numbers as they
  // are.
  void Write(std::string& out, bool fixedWidth) const;
};

// Writes one line per block reference with attributes, in the columns of a
// template file: the comma-delimited form, or fixed-width columns when the
// separator is a blank. A column is as wide as its bytes in the drawing's
// code page, where a double-byte character takes two places as it does
// on the screen; the line is written in UTF-8, the desktop's text. A
// template written here names its tags in UTF-8 too. The output replaces the file of its name only when
// written whole; an exporter that goes before it is closed leaves that
// file as it was.
class FcAttiExport : public FcAttributeSink {
 public:
  ~FcAttiExport() override;

  // True when the template holds at least one attribute-tag column; a
  // malformed line refuses the template silently, the other refusals with
  // a history line.
  bool LoadTemplate(const std::string& path);
  // False, with a history line naming the file and why, when it cannot be
  // created.
  bool CreateOutputFile(const std::string& path);
  // Writes the lines out and puts the output in its name's place: false
  // when the disk took them not all, with the words of why in failure.
  bool CloseOutputFile(std::string& failure);
  void SetSeparator(char separator) { separator_ = separator; }
  const std::vector<FcAttiField>& GetFields() const { return fields_; }

  void ClearFields() override;
  int FillFields(bool all, const FcAttribute& attribute, int level, double x, double y,
                 const FcInsert& reference) override;
  bool WriteRecord() override;

 private:
  // 3 when an attribute column's name is not the attribute's tag.
  int FillField(FcAttiField& field, const FcAttribute& attribute, int level, double x, double y,
                const FcInsert& reference);

  std::vector<FcAttiField> fields_;
  // The drawing of the record being filled, whose code page its values
  // are in.
  const FcGraph* graph_ = nullptr;
  FcReplacingFile output_;
  char separator_ = ',';
};
