#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "fonts/shape_info.h"

// What a font name of a style comes to: the name the style keeps, the
// shape font loaded for it, and the TrueType face it draws with instead.
struct FoundFont {
  std::string fileName;
  CShapeInfo font;
  // Empty for none.
  std::string face;
  // The face is the named file's own or stands for it: the style becomes a
  // TrueType style and lets go of its big font. A face that stands in for
  // missing shape fonts leaves the big font.
  bool trueTypeFile = false;
};

// Everything a font search reads besides the disk and fontconfig: the
// same key comes to the same font while the files stay as they are.
struct FontLookupKey {
  // CShapeInfo::kPrimaryPart or kBigFontPart.
  int part = 0;
  std::string named;
  int codePage = 0;
  // The folders looked in, drawing's folder first, then the search path.
  std::string folders;
  // The face of a font collection the style asks for.
  std::string storedFace;
  // The program's font for text whose fonts are all missing.
  std::string defaultFont;
  auto operator<=>(const FontLookupKey&) const = default;
};

// The fonts a drawing's styles and the font switches of its texts have
// looked for. A text switching fonts thousands of times, drawn again at
// every regen and export, asks for the same few, and a search goes to the
// disk and to fontconfig; a font once loaded is shared by everything that
// draws with it. Threads drawing at once look up and add under one lock,
// and each takes its own copy of what it found.
class FontLookups {
 public:
  // The font of the key, searched for the first time only. One search at a
  // time, so that threads wanting the same font search for it once.
  FoundFont Find(const FontLookupKey& key, const std::function<FoundFont()>& search);
  // A font missing before may have been put where it is looked for, or
  // replaced: every font is looked for again.
  void Forget();

 private:
  std::mutex lock_;
  std::map<FontLookupKey, FoundFont> found_;
};
