/*
 * Keeps one drawing's settings, reachable by typed name or through typed setters. By name, the
 * look-up finds a table entry whose function pointers do the reading or storing, so the tables
 * decide which names exist and in which direction. The setters share a few small rules that leave
 * the field as it was when a value breaks them. Resetting and copying replace the whole record by
 * assignment, then restore what belongs to the drawing and rebuild the UCS last.
 */
#include "database/system_var.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

#include "core/code_pages.h"
#include "core/resbuf.h"
#include "database/system_var_access.h"
#include "database/ucs_axes.h"

namespace {

using sysvar_access::SetAtLeastZero;
using sysvar_access::SetInRange;
using sysvar_access::SetNonEmpty;
using sysvar_access::SetPositive;

// The fields that belong to the drawing itself rather than to its settings:
// neither new defaults nor another drawing's settings replace them.
struct DrawingOwnFields {
  explicit DrawingOwnFields(const FcSystemVar& vars)
      : area(vars.area),
        insbase(vars.insbase),
        lastpoint(vars.lastpoint),
        dimstyle(vars.dimstyle),
        dimlwd(vars.dimlwd),
        dimlwe(vars.dimlwe),
        handles(vars.HeaderHandles) {}

  // Must write back exactly the fields the constructor took. One missing here would silently take
  // the value of the record assigned in between.
  void PutBack(FcSystemVar& vars) const {
    vars.area = area;
    vars.insbase = insbase;
    vars.lastpoint = lastpoint;
    vars.dimstyle = dimstyle;
    vars.dimlwd = dimlwd;
    vars.dimlwe = dimlwe;
    vars.HeaderHandles = handles;
  }

  double area;
  FcPoint2d insbase;
  FcPoint2d lastpoint;
  FcFixedText dimstyle;
  short dimlwd;
  short dimlwe;
  FcHeaderHandles handles;
};

// Changes A to Z only, whatever the locale. Table names and typed names both pass through here, so
// they always meet in the same form.
std::string LowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return lower;
}

// The index is built on the first call and then reused. It holds pointers into the tables, which
// therefore have to outlive it.
const SysVarEntry* FindEntry(std::string_view name) {
  static const auto index = [] {
    std::unordered_map<std::string, const SysVarEntry*> byName;
    for (const auto entries : {GeneralVarEntries(), DimensionVarEntries()}) {
      // emplace keeps the first entry for a key, so a name in both tables resolves to the general
      // one.
      for (const SysVarEntry& entry : entries) byName.emplace(LowerCase(entry.name), &entry);
    }
    return byName;
  }();
  const auto found = index.find(LowerCase(name));
  return found == index.end() ? nullptr : found->second;
}

FcPoint2d Transformed(const FcMatrix2d& m, FcPoint2d p) {
  TransformPoint(m, p);
  return p;
}

// Far beyond a few turns, taking off one turn at a time would take
// practically forever.
const double kManyTurns = 1e4 * kTwoPi;

}  // namespace

// The program settings name no code page of their own, so new drawings take
// the Western one whatever the machine's locale says.
std::int32_t SystemCodePage() { return kDefaultCodePage; }

// SetDefaults builds its fresh record with Bare as well; using this constructor there would
// recurse without end.
FcSystemVar::FcSystemVar() : FcSystemVar(Bare{}) { SetDefaults(); }

void FcSystemVar::SetDefaults() {
  const DrawingOwnFields own(*this);
  // Kept here but not in CopyFrom, where DIMUNIT comes from the other drawing.
  const short keptDimunit = dimunit;
  *this = FcSystemVar(Bare{});
  own.PutBack(*this);
  dimunit = keptDimunit;
  dwgcodepage = SystemCodePage();
  SetUcs({0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0});
}

void FcSystemVar::CopyFrom(const FcSystemVar& other) {
  const DrawingOwnFields own(*this);
  const short keptAutosave = AutosaveState;
  const FcPoint2d origin = other.ucsorg;
  const FcPoint2d xAxis = other.ucsxdir;
  const FcPoint2d yAxis = other.ucsydir;
  *this = other;
  own.PutBack(*this);
  AutosaveState = keptAutosave;
  // The axes are already directions, so SetUcs would be wrong here: with origin (10,5) it would
  // turn the axis (1,0) into (-9,-5).
  SetUcsAxes(*this, origin, xAxis, yAxis);
}

FcSysVarResult FcSystemVar::SetVar(std::string_view name, const FcResBuf& value) {
  const SysVarEntry* entry = FindEntry(name);
  // An entry without a setter gives the same answer as a missing name, so a variable that can only
  // be read looks unknown here.
  if (!entry || !entry->set) return FcSysVarResult::kUnknownName;
  entry->set(*this, value);
  return FcSysVarResult::kDone;
}

FcSysVarResult FcSystemVar::GetVar(std::string_view name, FcResBuf& value) const {
  const SysVarEntry* entry = FindEntry(name);
  if (!entry || !entry->get) return FcSysVarResult::kUnknownName;
  entry->get(*this, value);
  return FcSysVarResult::kDone;
}

bool FcSystemVar::SetUcs(const FcPoint2d& origin, const FcPoint2d& xPoint,
                         const FcPoint2d& yPoint) {
  // Turns points into directions: origin (10,5) and x point (13,5) give the x direction (3,0).
  return SetUcsAxes(*this, origin, xPoint - origin, yPoint - origin);
}

FcPoint2d FcSystemVar::GetLastPoint() const { return Transformed(WorldToUcs, lastpoint); }

void FcSystemVar::SetLastPoint(const FcPoint2d& ucsPoint) {
  // Stored in world coordinates, so a later change of UCS leaves the point where it is in the
  // drawing.
  lastpoint = Transformed(UcsToWorld, ucsPoint);
}

bool FcSystemVar::SetCodePage(std::int32_t codePage) {
  if (std::find(kSupportedCodePages.begin(), kSupportedCodePages.end(), codePage) ==
      kSupportedCodePages.end()) {
    return false;
  }
  dwgcodepage = codePage;
  return true;
}

void FcSystemVar::SetAUnits(short value) { SetInRange(aunits, value, 0, 4); }
void FcSystemVar::SetAuPrec(short value) { SetInRange(auprec, value, 0, 16); }
void FcSystemVar::SetAttMode(short value) { SetInRange(attmode, value, 0, 2); }
void FcSystemVar::SetCeColor(short value) { SetInRange(cecolor, value, 0, 256); }
// The sign is dropped before the rule: -2 is stored as 2, while 0 is still refused.
void FcSystemVar::SetCeLtScale(double value) { SetPositive(celtscale, std::fabs(value)); }

void FcSystemVar::SetCLayer(std::string_view name) { SetNonEmpty(clayer, name); }
void FcSystemVar::SetCeLType(std::string_view name) { SetNonEmpty(celtype, name); }
void FcSystemVar::SetChamferA(double value) { SetAtLeastZero(chamfera, value); }
void FcSystemVar::SetChamferB(double value) { SetAtLeastZero(chamferb, value); }
void FcSystemVar::SetChamferC(double value) { SetAtLeastZero(chamferc, value); }

// Stores the angle as its equivalent from 0 up to, but not including, a full turn: -π/2 becomes
// 3π/2.
void FcSystemVar::SetChamferD(double value) {
  // An infinite angle would never leave the loops below.
  if (!std::isfinite(value)) return;
  // fmod keeps the sign, so the result lies within one turn either side of zero and the loops
  // finish it.
  if (std::fabs(value) > kManyTurns) value = std::fmod(value, kTwoPi);
  while (value < 0.0) value += kTwoPi;
  while (value >= kTwoPi) value -= kTwoPi;
  // The order of the loops matters: -1e-20 plus a turn rounds to a full turn, which the second
  // loop brings down to 0.
  chamferd = value;
}

void FcSystemVar::SetCircleRad(double value) { SetAtLeastZero(circlerad, value); }
void FcSystemVar::SetCmlJust(short value) { SetInRange(cmljust, value, 0, 2); }
void FcSystemVar::SetCoords(short value) { SetInRange(coords, value, 0, 2); }
void FcSystemVar::SetDragMode(short value) { SetInRange(dragmode, value, 0, 2); }

void FcSystemVar::SetGridUnit(const FcPoint2d& value) { SetPositive(gridunit, value); }
void FcSystemVar::SetPaperLimMin(const FcPoint2d& point) {
  // The first corner given fixes the other at the drawing's current limit. With limmax at
  // (420,297), that becomes the paper maximum and no longer follows limmax.
  if (!paperLimitsGiven_) plimmax_ = limmax;
  plimmin_ = point;
  paperLimitsGiven_ = true;
}
void FcSystemVar::SetPaperLimMax(const FcPoint2d& point) {
  if (!paperLimitsGiven_) plimmin_ = limmin;
  plimmax_ = point;
  paperLimitsGiven_ = true;
}
void FcSystemVar::SetInsName(std::string_view name) { SetNonEmpty(insname, name); }
void FcSystemVar::SetLtScale(double value) { SetPositive(ltscale, value); }
void FcSystemVar::SetLUnits(short value) { SetInRange(lunits, value, 1, 5); }
void FcSystemVar::SetLuPrec(short value) { SetInRange(luprec, value, 0, 8); }
void FcSystemVar::SetOsnapCoord(short value) { SetInRange(osnapcoord, value, 0, 2); }
void FcSystemVar::SetPLineWid(double value) { SetAtLeastZero(plinewid, value); }
void FcSystemVar::SetPolySides(short value) { SetInRange(polysides, value, 3, 1024); }
void FcSystemVar::SetSketchInc(double value) { SetAtLeastZero(sketchinc, value); }

// Both coordinates must be above zero; (10,0) changes neither.
void FcSystemVar::SetSnapUnit(const FcPoint2d& value) { SetPositive(snapunit, value); }
void FcSystemVar::SetSplineSegs(short value) {
  // -32768 has no positive counterpart in 16 bits.
  if (value == 0 || value == std::numeric_limits<short>::min()) return;
  // The negation is done in int and cast back, so -8 is stored as 8.
  splinesegs = static_cast<short>(value < 0 ? -value : value);
}

void FcSystemVar::SetTextSize(double value) { SetPositive(textsize, value); }
void FcSystemVar::SetTraceWid(double value) { SetAtLeastZero(tracewid, value); }
void FcSystemVar::SetUcsIcon(short value) { SetInRange(ucsicon, value, 0, 3); }
