/*
 * Tests for null and the marker before asking the record, and keeps both fixed names static so the
 * returned references outlive the call.
 */
#include "database/linetype_name.h"

#include "database/entity.h"
#include "database/linetype.h"

const std::string& LinetypeNameOf(const FcLineType* linetype) {
  static const std::string byLayer = "ByLayer";
  static const std::string byBlock = "ByBlock";
  if (linetype == nullptr) return byLayer;
  if (linetype == LinetypeByBlock()) return byBlock;
  return linetype->GetName();
}
