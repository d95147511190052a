#include "files/skipped_records_line.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "database/class_list.h"
#include "database/object_factory.h"

namespace {

// The entity kinds of the files' releases and of later ones that a reader
// may meet under their standard names, without a class of the drawing.
constexpr std::string_view kStandardEntityKinds[] = {
    "3DFACE",   "3DSOLID", "ACAD_PROXY_ENTITY", "ARC",       "ATTDEF",     "ATTRIB",    "BODY",     "CIRCLE",
    "DIMENSION", "ELLIPSE", "HATCH",            "HELIX",     "IMAGE",      "INSERT",    "LEADER",   "LIGHT",
    "LINE",     "LWPOLYLINE", "MESH",           "MLEADER",   "MLINE",      "MTEXT",     "MULTILEADER",
    "OLE2FRAME", "OLEFRAME", "POINT",           "POLYLINE",  "RAY",        "REGION",    "SECTION",  "SHAPE",
    "SOLID",    "SPLINE",  "SURFACE",           "TEXT",      "TOLERANCE",  "TRACE",     "VIEWPORT", "WIPEOUT",
    "XLINE",
};

bool IsDrawnKind(std::string_view kind, const FcClassList& classes) {
  // An entity of paper space is drawn whatever its kind.
  if (kind.size() > kPaperSpaceRecordSuffix.size() && kind.ends_with(kPaperSpaceRecordSuffix)) return true;
  if (const FcClassRec* record = classes.GetAt(classes.IndexOf(kind))) return record->isAnEntity != 0;
  return std::find(std::begin(kStandardEntityKinds), std::end(kStandardEntityKinds), kind) !=
         std::end(kStandardEntityKinds);
}

}  // namespace

std::string SkippedKinds(const FcSkippedRecords& skipped, const FcClassList& classes, bool entities) {
  std::string kinds;
  for (const auto& [kind, count] : skipped) {
    if (count <= 0 || IsDrawnKind(kind, classes) != entities) continue;
    if (!kinds.empty()) kinds += ", ";
    kinds += std::to_string(count) + " " + kind;
  }
  return kinds;
}

std::string SkippedRecordsLine(const FcSkippedRecords& skipped, const FcClassList& classes) {
  const std::string kinds = SkippedKinds(skipped, classes, true);
  return kinds.empty() ? kinds : "Not shown, of kinds this program does not read: " + kinds;
}
