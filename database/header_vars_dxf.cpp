/*
 * Writes a drawing's header variables as the HEADER section of a DXF file and reads such a section
 * back into FcSystemVar. In the file a variable is a group 9 holding its "$" name, followed by its
 * value. Writing runs through a fixed sequence of calls, with long runs of plain variables driven
 * by tables of member pointers. Reading goes by name instead of order: it takes a name, reads the
 * group after it and sets the variable if the kinds of the two agree. The UCS is rebuilt once the
 * groups are read, since its parts arrive as separate variables.
 */
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/code_pages.h"
#include "core/point2d.h"
#include "core/resbuf.h"
#include "database/header_vars.h"
#include "database/section_end.h"
#include "database/system_var.h"
#include "database/object.h"
#include "database/ucs_axes.h"
#include "filers/dxf_group_codes.h"
#include "filers/filer.h"

namespace {

using V = FcSystemVar;

// A variable written unconditionally: its "$" name, its group code and the
// field that holds it.
using FieldRef = std::variant<short V::*, std::uint8_t V::*, double V::*, FcFixedText V::*>;
// The type of the member pointer alone decides which filer call writes the value, and the code is
// passed along as given, so a new row needs a code that suits its field: 40 for a double, 70 for a
// short or a byte, as in the rows below.
struct HeaderField {
  const char* name;
  std::int16_t code;
  FieldRef field;
};

// The array's length is deduced from its rows, so a variable is added by adding a row. Rows are
// written in the order they stand here.
const std::array kChamferFields = {
    HeaderField{"$CHAMFERA", 40, &V::chamfera},
    HeaderField{"$CHAMFERB", 40, &V::chamferb},
    HeaderField{"$CHAMFERC", 40, &V::chamferc},
    HeaderField{"$CHAMFERD", 40, &V::chamferd},
};

// DIMAZIN, DIMLWD and DIMLWE stay out of the file.
const std::array kDimensionFields = {
    HeaderField{"$DIMADEC", 70, &V::dimadec},     HeaderField{"$DIMALT", 70, &V::dimalt},
    HeaderField{"$DIMALTD", 70, &V::dimaltd},     HeaderField{"$DIMALTF", 40, &V::dimaltf},
    HeaderField{"$DIMALTRND", 40, &V::dimaltrnd}, HeaderField{"$DIMALTTD", 70, &V::dimalttd},
    HeaderField{"$DIMALTTZ", 70, &V::dimalttz},   HeaderField{"$DIMALTU", 70, &V::dimaltu},
    HeaderField{"$DIMALTZ", 70, &V::dimaltz},     HeaderField{"$DIMAPOST", 1, &V::dimapost},
    HeaderField{"$DIMASZ", 40, &V::dimasz},       HeaderField{"$DIMATFIT", 70, &V::dimatfit},
    HeaderField{"$DIMAUNIT", 70, &V::dimaunit},   HeaderField{"$DIMBLK", 1, &V::dimblk},
    HeaderField{"$DIMBLK1", 1, &V::dimblk1},      HeaderField{"$DIMBLK2", 1, &V::dimblk2},
    HeaderField{"$DIMCEN", 40, &V::dimcen},       HeaderField{"$DIMCLRD", 70, &V::dimclrd},
    HeaderField{"$DIMCLRE", 70, &V::dimclre},     HeaderField{"$DIMCLRT", 70, &V::dimclrt},
    HeaderField{"$DIMDEC", 70, &V::dimdec},       HeaderField{"$DIMDLE", 40, &V::dimdle},
    HeaderField{"$DIMDLI", 40, &V::dimdli},       HeaderField{"$DIMDSEP", 70, &V::dimdsep},
    HeaderField{"$DIMEXE", 40, &V::dimexe},       HeaderField{"$DIMEXO", 40, &V::dimexo},
    HeaderField{"$DIMFRAC", 70, &V::dimfrac},     HeaderField{"$DIMGAP", 40, &V::dimgap},
    HeaderField{"$DIMJUST", 70, &V::dimjust},     HeaderField{"$DIMLDRBLK", 1, &V::dimldrblk},
    HeaderField{"$DIMLFAC", 40, &V::dimlfac},     HeaderField{"$DIMLIM", 70, &V::dimlim},
    HeaderField{"$DIMLUNIT", 70, &V::dimlunit},   HeaderField{"$DIMPOST", 1, &V::dimpost},
    HeaderField{"$DIMRND", 40, &V::dimrnd},       HeaderField{"$DIMSAH", 70, &V::dimsah},
    HeaderField{"$DIMSCALE", 40, &V::dimscale},   HeaderField{"$DIMSD1", 70, &V::dimsd1},
    HeaderField{"$DIMSD2", 70, &V::dimsd2},       HeaderField{"$DIMSE1", 70, &V::dimse1},
    HeaderField{"$DIMSE2", 70, &V::dimse2},       HeaderField{"$DIMSHO", 70, &V::dimsho},
    HeaderField{"$DIMSTYLE", 2, &V::dimstyle},    HeaderField{"$DIMSOXD", 70, &V::dimsoxd},
    HeaderField{"$DIMTAD", 70, &V::dimtad},       HeaderField{"$DIMTDEC", 70, &V::dimtdec},
    HeaderField{"$DIMTFAC", 40, &V::dimtfac},     HeaderField{"$DIMTIH", 70, &V::dimtih},
    HeaderField{"$DIMTIX", 70, &V::dimtix},       HeaderField{"$DIMTM", 40, &V::dimtm},
    HeaderField{"$DIMTMOVE", 70, &V::dimtmove},   HeaderField{"$DIMTOFL", 70, &V::dimtofl},
    HeaderField{"$DIMTOH", 70, &V::dimtoh},       HeaderField{"$DIMTOL", 70, &V::dimtol},
    HeaderField{"$DIMTOLJ", 70, &V::dimtolj},     HeaderField{"$DIMTP", 40, &V::dimtp},
    HeaderField{"$DIMTSZ", 40, &V::dimtsz},       HeaderField{"$DIMTVP", 40, &V::dimtvp},
    HeaderField{"$DIMTXT", 40, &V::dimtxt},       HeaderField{"$DIMTXSTY", 7, &V::dimtxsty},
    HeaderField{"$DIMTZIN", 70, &V::dimtzin},     HeaderField{"$DIMUPT", 70, &V::dimupt},
    HeaderField{"$DIMZIN", 70, &V::dimzin},
};

const std::array kDrawingFields = {
    HeaderField{"$MIRRTEXT", 70, &V::mirrtext},     HeaderField{"$PDMODE", 70, &V::pdmode},
    HeaderField{"$PDSIZE", 40, &V::pdsize},         HeaderField{"$PLINEWID", 40, &V::plinewid},
    HeaderField{"$QTEXTMODE", 70, &V::qtextmode},   HeaderField{"$SPLFRAME", 70, &V::splframe},
    HeaderField{"$SPLINESEGS", 70, &V::splinesegs}, HeaderField{"$SPLINETYPE", 70, &V::splinetype},
    HeaderField{"$TEXTSIZE", 40, &V::textsize},     HeaderField{"$TEXTSTYLE", 7, &V::textstyle},
    HeaderField{"$TRACEWID", 40, &V::tracewid},
};

// The drafting modes the reader takes from a file: left out, they would
// fall back to a new drawing's after a save and reopen.
const std::array kModeFields = {
    HeaderField{"$CMLJUST", 70, &V::cmljust},   HeaderField{"$CMLSCALE", 40, &V::cmlscale},
    HeaderField{"$PLINEGEN", 70, &V::plinegen}, HeaderField{"$SKETCHINC", 40, &V::sketchinc},
    HeaderField{"$SKPOLY", 70, &V::skpoly},
};

const std::array kUserFields = {
    HeaderField{"$USERI1", 70, &V::useri1}, HeaderField{"$USERI2", 70, &V::useri2},
    HeaderField{"$USERI3", 70, &V::useri3}, HeaderField{"$USERI4", 70, &V::useri4},
    HeaderField{"$USERI5", 70, &V::useri5}, HeaderField{"$USERR1", 40, &V::userr1},
    HeaderField{"$USERR2", 40, &V::userr2}, HeaderField{"$USERR3", 40, &V::userr3},
    HeaderField{"$USERR4", 40, &V::userr4}, HeaderField{"$USERR5", 40, &V::userr5},
};

// Keeps the rule the reader depends on: the name goes out first, under group 9, and its value
// groups follow directly. It holds references only, so the variables and the filer must outlive
// it.
class HeaderWriter {
 public:
  HeaderWriter(const FcSystemVar& vars, FcFiler& filer) : vars_(vars), filer_(filer) {}

  // Takes 32 bits so that narrower fields pass without a cast. Int("$LUNITS", 70, 3) gives the
  // group 9 "$LUNITS" and then the group 70 with 3.
  void Int(const char* name, std::int16_t code, std::int32_t value) {
    filer_.WriteString(9, name);
    filer_.WriteInt(code, value);
  }
  void Real(const char* name, std::int16_t code, double value) {
    filer_.WriteString(9, name);
    filer_.WriteReal(code, value);
  }
  // Separate from Real because angles go through the filer's own angle call; the value is handed
  // over in radians, unconverted.
  void Angle(const char* name, std::int16_t code, double radians) {
    filer_.WriteString(9, name);
    filer_.WriteAngle(code, radians);
  }
  void Text(const char* name, std::int16_t code, std::string_view value) {
    filer_.WriteString(9, name);
    filer_.WriteString(code, value);
  }
  // The points used here carry x and y only, so a variable that needs three coordinates gets a z
  // of 0. The point (3, 4) gives 10: 3, 20: 4 and 30: 0, or stops after the 20 when withZ is
  // false, as for the limits.
  void Point(const char* name, const FcPoint2d& point, bool withZ) {
    filer_.WriteString(9, name);
    filer_.WriteReal(10, point.x);
    filer_.WriteReal(20, point.y);
    if (withZ) filer_.WriteReal(30, 0.0);
  }
  template <std::size_t N>
  void Fields(const std::array<HeaderField, N>& fields) {
    for (const HeaderField& entry : fields) Field(entry);
  }

 private:
  // The lambda is compiled once for each type FieldRef can hold. Short and byte fields share the
  // last branch, and so would a type added to FieldRef without a branch of its own.
  void Field(const HeaderField& entry) {
    filer_.WriteString(9, entry.name);
    std::visit(
        [this, &entry](auto member) {
          // The reference spares a copy of the text fields. The decltype is therefore a const
          // reference, and without the decay none of the comparisons below would match.
          const auto& value = vars_.*member;
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, double>) {
            filer_.WriteReal(entry.code, value);
          } else if constexpr (std::is_same_v<T, FcFixedText>) {
            filer_.WriteString(entry.code, value.str());
          } else {
            filer_.WriteInt(entry.code, value);
          }
        },
        entry.field);
  }

  const FcSystemVar& vars_;
  FcFiler& filer_;
};

// A real tested against this is written only when its magnitude is greater: 0.001 goes out, 1e-8
// does not.
constexpr double kSmallestWrittenReal = 1e-7;

// What a group's value is, as the variables take it.
enum class ValueKind { kNone, kInteger, kReal, kPoint, kText, kHandle };

// Folds the group classes into the few kinds that variables have, so that the result can be
// compared with KindOfVariable. Integer groups of different widths count as one kind, since a
// variable reports its integers as kResTypeShort.
ValueKind KindOfGroup(int code) {
  switch (ClassifyGroupCode(code)) {
    case DxfGroupClass::kInt16:
    case DxfGroupClass::kInt32:
    case DxfGroupClass::kByte:
      return ValueKind::kInteger;
    case DxfGroupClass::kReal:
    // Variables have no angle type to report, so an angle group must count as a real or $ANGBASE
    // could not be matched.
    case DxfGroupClass::kAngle:
      return ValueKind::kReal;
    case DxfGroupClass::kPoint:
      return ValueKind::kPoint;
    case DxfGroupClass::kString:
      return ValueKind::kText;
    case DxfGroupClass::kHandle:
      return ValueKind::kHandle;
    default:
      return ValueKind::kNone;
  }
}

// The variables a file can set that cannot be read by name.
constexpr std::pair<std::string_view, ValueKind> kUnreadableKinds[] = {
    {"HANDSEED", ValueKind::kHandle},  {"CMLJUST", ValueKind::kInteger},    {"CMLSCALE", ValueKind::kReal},
    {"DRAGMODE", ValueKind::kInteger}, {"OSNAPCOORD", ValueKind::kInteger}, {"PLIMMAX", ValueKind::kPoint},
    {"PLIMMIN", ValueKind::kPoint},    {"PLINEGEN", ValueKind::kInteger},   {"SKETCHINC", ValueKind::kReal},
    {"SKPOLY", ValueKind::kInteger},
};

// Finds the kind by reading the variable itself and looking only at the type that comes back; the
// value is dropped. The name comes without its "$". Names that GetVar does not answer are looked
// up in kUnreadableKinds, and a name found in neither place gives kNone.
ValueKind KindOfVariable(const FcSystemVar& vars, std::string_view name) {
  FcResBuf probe;
  if (vars.GetVar(name, probe) == FcSysVarResult::kDone) {
    // Once GetVar has answered, its type is final: one not listed here gives kNone, without a look
    // at the table.
    switch (probe.type) {
      case kResTypeShort:
        return ValueKind::kInteger;
      case kResTypeReal:
        return ValueKind::kReal;
      case kResTypePoint2d:
        return ValueKind::kPoint;
      case kResTypeString:
        return ValueKind::kText;
      default:
        return ValueKind::kNone;
    }
  }
  for (const auto& [unreadable, kind] : kUnreadableKinds) {
    if (EqualsNoCase(unreadable, name)) return kind;
  }
  return ValueKind::kNone;
}

// LibreCAD's dxflib 2.0 writes an ENDSEC of its own inside the section,
// with the paper limits after it: variables that follow the ENDSEC just
// read are read on, the ENDSEC counted as a repair, and group holds the
// first of them. False, the filer where it was, when none follows.
bool PassedOverStrayEndsec(FcFiler& filer, FcResBuf& group) {
  // Must be taken before the read below, which moves the filer on.
  const FcFiler::Place after = filer.GetPlace();
  if (filer.ReadGroup(group) && group.type == 9) {
    filer.CountRepairOfLastGroup("ENDSEC");
    return true;
  }
  // The group just read belongs to what follows the section, so it is given back to the filer. The
  // group argument is not restored; the caller returns without looking at it again.
  filer.SeekToPlace(after);
  return false;
}

// At the top of the loop, group holds a group that has been read but not yet dealt with. Each path
// back to the top must keep this, either by reading another or by leaving a pending one in place.
// Returns 0 at the end of the section, and 1 when a read fails or a name is empty; variables set
// before that keep their new values.
int ReadHeaderGroups(FcSystemVar& vars, FcFiler& filer) {
  FcResBuf group;
  if (!filer.ReadGroup(group)) return 1;
  for (;;) {
    // A string_view must not be built from a null pointer, hence the test. The view looks into
    // group and is good only until the next read.
    const std::string_view text = group.text != nullptr ? std::string_view(group.text) : std::string_view();
    if (group.type == 0 && EqualsNoCase(text, "ENDSEC")) {
      // No read here: group already holds the name that follows the ENDSEC.
      if (PassedOverStrayEndsec(filer, group)) continue;
      return 0;
    }
    if (group.type == 0 && EndsSectionWithoutEndsec(filer, text)) return 0;
    // A name takes just the one group after it. Further groups before the next name are skipped
    // here one by one.
    if (group.type != 9) {
      if (!filer.ReadGroup(group)) return 1;
      continue;
    }
    // Also guards the substr below, which throws when asked to start at 1 in an empty text.
    if (text.empty()) return 1;
    // Drops the first character, so "$LTSCALE" is looked up as "LTSCALE". It is a copy because the
    // next read refills the group that text looks into.
    const std::string name(text.substr(1));
    if (!filer.ReadGroup(group)) return 1;
    // A value the filer could not read leaves the name bare: the variable
    // keeps its value and the next name is taken as it comes.
    if (group.type == 9 || group.type == 0) continue;
    // The group keeps the fields of earlier groups that its own kind does
    // not fill: a value of another kind would hand the variable one of
    // those instead of leaving it as it was.
    if (KindOfGroup(group.type) == KindOfVariable(vars, name)) vars.SetVar(name, group);
    if (!filer.ReadGroup(group)) return 1;
  }
}

}  // namespace

// Variables under an if are left out when they hold the value tested for, and the reader then
// leaves them untouched. They survive a round trip only if the FcSystemVar read into starts with
// that value: an attmode of 1 is not written, so it must already be 1 there.
int WriteDxfHeader(const FcSystemVar& vars, FcFiler& filer) {
  HeaderWriter out(vars, filer);
  filer.WriteString(0, "SECTION");
  filer.WriteString(2, "HEADER");
  out.Text("$ACADVER", 1, "AC1015");
  out.Text("$DWGCODEPAGE", 3, CodePageName(vars.dwgcodepage));
  out.Point("$INSBASE", vars.insbase, true);
  out.Int("$ORTHOMODE", 70, vars.orthomode);
  // HeaderWriter has no call for handles, so the name and value are written directly, in the same
  // order. On reading, the handle kind comes from the HANDSEED row of kUnreadableKinds.
  filer.WriteString(9, "$HANDSEED");
  filer.WriteHandle(5, vars.handseed);
  // The magnitude is tested, so a negative base angle is written too.
  if (std::fabs(vars.angbase) > kSmallestWrittenReal) out.Angle("$ANGBASE", 50, vars.angbase);
  if (vars.angdir != 0) out.Int("$ANGDIR", 70, vars.angdir);
  if (vars.aunits != 0) out.Int("$AUNITS", 70, vars.aunits);
  out.Int("$AUPREC", 70, vars.auprec);
  if (vars.attmode != 1) out.Int("$ATTMODE", 70, vars.attmode);
  // 256 is ByLayer.
  if (vars.cecolor != 256) out.Int("$CECOLOR", 62, vars.cecolor);
  // Unlike its neighbours, this leaves out only a scale near 0; a scale of 1 is written.
  if (std::fabs(vars.celtscale) > kSmallestWrittenReal) out.Real("$CELTSCALE", 40, vars.celtscale);
  out.Text("$CLAYER", 8, vars.clayer.str());
  out.Text("$CELTYPE", 6, vars.celtype.str());
  out.Fields(kChamferFields);
  out.Fields(kDimensionFields);
  out.Point("$EXTMIN", vars.extmin, true);
  out.Point("$EXTMAX", vars.extmax, true);
  out.Real("$FILLETRAD", 40, vars.filletrad);
  out.Point("$LIMMIN", vars.limmin, false);
  out.Point("$LIMMAX", vars.limmax, false);
  out.Point("$PLIMMIN", vars.PaperLimMin(), false);
  out.Point("$PLIMMAX", vars.PaperLimMax(), false);
  out.Int("$INSUNITS", 70, vars.insunits);
  out.Real("$LTSCALE", 40, vars.ltscale);
  if (vars.lunits != 2) out.Int("$LUNITS", 70, vars.lunits);
  if (vars.luprec != 4) out.Int("$LUPREC", 70, vars.luprec);
  out.Int("$MEASUREMENT", 70, vars.measurement);
  out.Fields(kDrawingFields);
  // These names all have a row in kUnreadableKinds. A variable added here that GetVar cannot read
  // needs one too, or its value is passed over on reading.
  out.Fields(kModeFields);
  out.Point("$UCSORG", vars.ucsorg, true);
  out.Point("$UCSXDIR", vars.ucsxdir, true);
  out.Point("$UCSYDIR", vars.ucsydir, true);
  out.Fields(kUserFields);
  filer.StepProgress(1);
  filer.WriteString(0, "ENDSEC");
  return 0;
}

// The axes are set even when reading stopped early, since some UCS variables may have changed by
// then.
int ReadDxfHeader(FcSystemVar& vars, FcFiler& filer) {
  // Copies, taken before the read overwrites the variables.
  const FcPoint2d origin = vars.ucsorg;
  const FcPoint2d xDir = vars.ucsxdir;
  const FcPoint2d yDir = vars.ucsydir;
  const int result = ReadHeaderGroups(vars, filer);
  // The UCS variables are stored as they come; the rest of the UCS (its
  // matrices and angle) must follow them, or a UCS the file cannot make
  // must stay as it was.
  if (!SetUcsAxes(vars, vars.ucsorg, vars.ucsxdir, vars.ucsydir)) {
    // All three go back together, so that an origin from the file is not left with the earlier
    // axes.
    vars.ucsorg = origin;
    vars.ucsxdir = xDir;
    vars.ucsydir = yDir;
  }
  // Reports the reading of the groups only; a UCS that was turned down does not change it.
  return result;
}
