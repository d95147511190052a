/*
 * Turns a tree of PDF values into file syntax: containers write their parts recursively, passing
 * the same output and cross-reference table down. Only indirect objects touch the table, entering
 * the output position at which they start. The table can therefore be written only after the
 * objects it lists. Dictionaries are edited in memory beforehand, and references carry just
 * numbers, so an object may be referred to before it is written.
 */
#include "export/pdf_objects.h"

#include <algorithm>

#include "core/code_pages.h"
#include "core/encoding_conversion.h"
#include "export/pdf_document.h"
#include "export/pdf_stream.h"

namespace {

// The number filled with '0' after any sign up to the width.
std::string ZeroFilled(std::int64_t value, std::size_t width) {
  std::string text = IntegerText(value);
  // The width counts the sign, and the zeros go in behind it: -42 at width 6 becomes -00042. A
  // number already longer than the width stays whole.
  if (text.size() < width) text.insert(value < 0 ? 1 : 0, width - text.size(), '0');
  return text;
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A reader takes the bytes of a literal string for its own single-byte
// encoding: letters beyond ASCII are written as UTF-16 big-endian after
// its byte-order mark, the form every reader knows, in hexadecimal. What
// is no UTF-8 shows as the replacement character.
std::string Utf16HexString(std::string_view utf8) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const std::string units = ConvertEncoding(utf8, "UTF-8", "UTF-16BE",
                                            [](std::string_view rest, std::string& output) {
                                              // These two bytes are U+FFFD in UTF-16BE. The
                                              // returned length tells the conversion how much of
                                              // the input the replacement stands for.
                                              output += "\xFF\xFD";
                                              return Utf8CharacterLength(rest);
                                            })
                                .value_or(std::string());
  // Each UTF-16 byte gives two digits, high half first: U+00E9 ends up as <FEFF00E9>.
  std::string text = "<FEFF";
  for (const char unit : units) {
    const auto byte = static_cast<unsigned char>(unit);
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0xF];
  }
  return text + ">";
}

}  // namespace

void CPDFInteger::Write(CPDFOutput& out, CXRefTable&) {
  const std::size_t length = IntegerText(value_).size();
  std::size_t width = minWidth_ > 0 ? static_cast<std::size_t>(minWidth_) : 0;
  // The 42 of width 129 is 127 over its length and keeps 129 characters; at width 130 it is 128
  // over and drops to 127.
  if (width > length && width - length >= 128) width = 127;
  out.Write(ZeroFilled(value_, width));
}

void CPDFName::Write(CPDFOutput& out, CXRefTable&) {
  out.Write("/");
  out.Write(text_);
}

void CPDFString::Write(CPDFOutput& out, CXRefTable&) {
  if (!IsAscii(text_)) {
    out.Write(Utf16HexString(text_));
    return;
  }
  std::string text = "(";
  for (char c : text_) {
    // A reader takes any line end inside a string for a line feed: a
    // carriage return is kept only as its escape.
    if (c == '\r') {
      text += "\\r";
      continue;
    }
    // With both parentheses escaped even when they are balanced, no text can end the string early.
    if (c == '\\' || c == '(' || c == ')') text += '\\';
    text += c;
  }
  text += ')';
  out.Write(text);
}

void CPDFArray::Write(CPDFOutput& out, CXRefTable& table) {
  out.Write("[");
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (i > 0) out.Write(" ");
    if (items_[i]) {
      items_[i]->Write(out, table);
    } else {
      out.Write("null");
    }
  }
  out.Write("]");
}

void CPDFPair::Write(CPDFOutput& out, CXRefTable& table) {
  if (!key_ || !value_) return;
  key_->Write(out, table);
  out.Write(" ");
  value_->Write(out, table);
}

void CPDFDictionary::Write(CPDFOutput& out, CXRefTable& table) {
  out.Write("<<");
  for (std::size_t i = 0; i < pairs_.size(); ++i) {
    if (i > 0) out.Write("\n");
    // No null pair gets into the list: Add makes its own and Set refuses them. A pair without a
    // value writes nothing, but its separating line feed remains.
    pairs_[i]->Write(out, table);
  }
  out.Write(">>");
}

void CPDFDictionary::Add(std::string key, std::unique_ptr<CPDFBase> value) {
  // Appends without looking for the key, so a key added twice is written twice; Set and the
  // setters built on it replace instead.
  pairs_.push_back(std::make_unique<CPDFPair>(std::make_unique<CPDFName>(std::move(key)), std::move(value)));
}

void CPDFDictionary::AddName(std::string key, std::string name) {
  Add(std::move(key), std::make_unique<CPDFName>(std::move(name)));
}

void CPDFDictionary::Set(std::unique_ptr<CPDFPair> pair) {
  if (!pair || !pair->GetKey()) return;
  // Refers into the pair's own name, so the pair is moved only after the search is done.
  const std::string& key = pair->GetKey()->GetText();
  const auto same = std::find_if(pairs_.begin(), pairs_.end(), [&key](const std::unique_ptr<CPDFPair>& p) {
    return p->GetKey() && p->GetKey()->GetText() == key;
  });
  if (same != pairs_.end()) {
    *same = std::move(pair);
  } else {
    pairs_.push_back(std::move(pair));
  }
}

void CPDFDictionary::SetValue(std::string key, std::unique_ptr<CPDFBase> value) {
  Set(std::make_unique<CPDFPair>(std::make_unique<CPDFName>(std::move(key)), std::move(value)));
}

void CPDFDictionary::SetInteger(std::string key, std::int32_t value) {
  SetValue(std::move(key), std::make_unique<CPDFInteger>(value));
}

void CPDFDictionary::SetString(std::string key, std::string text) {
  SetValue(std::move(key), std::make_unique<CPDFString>(std::move(text)));
}

void CPDFDictionary::Remove(const std::string& key) {
  // Takes out all pairs with the key, where Set replaces only the first.
  std::erase_if(pairs_, [&key](const std::unique_ptr<CPDFPair>& p) {
    return p->GetKey() && p->GetKey()->GetText() == key;
  });
}

namespace {

std::string ReferenceText(std::int32_t number, std::int32_t generation) {
  std::string text;
  FormatString(text, "%d %d R", number, generation);
  return text;
}

}  // namespace

CPDFObjectRef::CPDFObjectRef(const CPDFObject* target) : null_(target == nullptr) {
  if (target == nullptr) return;
  // Copied rather than looked up at writing, so the reference does not need its target to stay
  // alive.
  number_ = target->GetNumber();
  generation_ = target->GetGeneration();
}

void CPDFObjectRef::Write(CPDFOutput& out, CXRefTable&) {
  out.Write(null_ ? std::string("null") : ReferenceText(number_, generation_));
}

std::string CPDFObjectRef::Text(const CPDFObject& object) {
  return ReferenceText(object.GetNumber(), object.GetGeneration());
}

CPDFObject::CPDFObject(CPDF& document, std::unique_ptr<CPDFBase> content)
    : CPDFObject(document.TakeObjectNumber(), std::move(content)) {}

CPDFObject::CPDFObject(std::int32_t number, std::unique_ptr<CPDFBase> content)
    : content_(std::move(content)), number_(number) {}

void CPDFObject::Write(CPDFOutput& out, CXRefTable& table) {
  // Must come before the number is written: the entry's offset has to be that of the object's
  // first digit.
  table.Add({number_, out.Position(), generation_, true});
  out.WriteInteger(number_);
  out.Write(" ");
  out.WriteInteger(generation_);
  out.Write(" obj\n");
  if (content_) {
    content_->Write(out, table);
  } else {
    out.Write("null");
  }
  out.Write("\nendobj\n");
  // A stream's length is an indirect object of its own. It follows after endobj, since objects
  // cannot nest, and enters itself in the table. The cast relies on IsStream being true for
  // CPDFStream alone.
  if (content_ && content_->IsStream()) static_cast<CPDFStream&>(*content_).GetLengthObject().Write(out, table);
}

CAttriObject::CAttriObject(CPDF& document) : CPDFObject(document) {
  auto attributes = std::make_unique<CPDFDictionary>();
  // Points into the content the object owns: it holds only until SetContent replaces that
  // dictionary.
  attributes_ = attributes.get();
  SetContent(std::move(attributes));
}

void CXRefTable::Write(CPDFOutput& out) {
  // Objects enter in the order they were written, but an entry's place in the table is what gives
  // its number. The single section from 0 needs numbers without gaps or repeats: objects 3, 1 and
  // 2 give "0 4" with the free entry.
  std::sort(entries_.begin(), entries_.end(),
            [](const CXRefEntry& a, const CXRefEntry& b) { return a.number < b.number; });
  out.Write("xref\n0 ");
  out.WriteInteger(static_cast<std::int64_t>(entries_.size()));
  out.Write("\n");
  for (const CXRefEntry& entry : entries_) {
    if (entry.offset > 9999999999) out.Fail();
    // Ten digits, a blank, five digits and four closing characters make the fixed 20 bytes by
    // which readers find an entry; an offset of 17 gives "0000000017 00000 n ".
    out.Write(ZeroFilled(entry.offset, 10) + " " + ZeroFilled(entry.generation, 5) +
              (entry.in_use ? " n \n" : " f \n"));
  }
}
