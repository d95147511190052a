#include "fonts/fallback_glyph.h"

#include <mutex>
#include <string>
#include <unordered_map>

#include "core/text_codes.h"
#include "fonts/fontconfig_faces.h"
#include "fonts/truetype_outline.h"

namespace {

constexpr double kGlyphHeight = 100.0;
constexpr int kCapitalA = 65;
constexpr int kAnyCharset = 1;

struct FallbackFace {
  std::string family;
  // Brings the face's outlines to glyph units.
  double scale = 1.0;
};

// The face of a character, found once a thread: texts drawn on several
// threads would otherwise queue on the engine lock for each character.
const FallbackFace& FaceFor(char32_t character) {
  thread_local std::unordered_map<char32_t, FallbackFace> faces;
  if (const auto it = faces.find(character); it != faces.end()) return it->second;
  FallbackFace face;
  {
    std::lock_guard<std::mutex> lock(FontEngineLock());
    face.family = FamilyWithCharacter(character);
  }
  if (!face.family.empty()) {
    TrueTypeGlyphMetrics metrics;
    GetTrueTypeOutline(false, kCapitalA, face.family, kGlyphHeight, false, false, false, kAnyCharset, &metrics,
                       nullptr);
    // A face without an "A" (one of ideographs alone) is taken at its cell
    // height.
    if (metrics.glyphOrigin.y > 0.0) face.scale = kGlyphHeight / metrics.glyphOrigin.y;
  }
  return faces.emplace(character, std::move(face)).first->second;
}

}  // namespace

bool GetFallbackGlyph(char32_t character, PointChain& chain, double& advance) {
  chain.Free();
  chain.kind = PointChain::kFilled;
  advance = 0.0;
  const FallbackFace& face = FaceFor(character);
  if (face.family.empty()) return false;
  TrueTypeGlyphMetrics metrics;
  const int code = static_cast<int>(character + kEscapedCharacterMark);
  if (!GetTrueTypeOutline(false, code, face.family, kGlyphHeight, false, false, false, kAnyCharset, &metrics, &chain))
    return false;
  chain.Scale(face.scale);
  advance = metrics.cellAdvance.x * face.scale;
  return true;
}
