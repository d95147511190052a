/*
 * Connects the names of a drawing's system variables to the functions that set and read them. Each
 * table row pairs a name with a setter, which moves a value from an FcResBuf into FcSystemVar, and
 * a getter, which fills an FcResBuf from it; a null stands where the table offers no function for
 * that direction. Most rows use the shared templates of sysvar_access, and the handlers written
 * out here serve variables that need a rule of their own. Some getters answer from the program
 * settings or the system instead of the drawing. GeneralVarEntries hands out the finished table as
 * a read-only view.
 */
#include <array>
#include <cmath>

#include "core/code_pages.h"
#include "core/geometry_basics.h"
#include "database/system_var_access.h"
#include "platform/program_settings.h"

namespace {

using sysvar_access::GetFlag;
using sysvar_access::GetPoint;
using sysvar_access::GetReal;
using sysvar_access::GetShort;
using sysvar_access::GetText;
using sysvar_access::IsFinitePoint;
using sysvar_access::SetNothing;
using sysvar_access::SetPoint;
using sysvar_access::SetReal;
using sysvar_access::SetShort;
using sysvar_access::SetText;
using sysvar_access::ShortOf;
using sysvar_access::StoreLowByteNonZero;
using sysvar_access::StoreNonZero;
using sysvar_access::StorePoint;
using sysvar_access::StoreReal;
using sysvar_access::StoreShort;
using V = FcSystemVar;

// Handles below the seed may be in use already; a lower seed would hand them
// out again.
void SetHandSeed(FcSystemVar& vars, const FcResBuf& value) {
  // The seed can only rise: with a seed of 100, a value of 80 is ignored and 120 becomes the new
  // seed. The number comes from the buffer's handle member, not from intValue.
  if (value.handle >= vars.handseed) vars.handseed = value.handle;
}

// The field is a template argument, so each instance has the plain setter signature the table
// needs while one body serves both angbase and snapang.
template <auto Field>
void SetAngle(FcSystemVar& vars, const FcResBuf& value) {
  // An infinite or NaN angle leaves the field as it was. The test comes first so that
  // NormalizeAngle works on finite numbers only.
  if (!std::isfinite(value.realValue)) return;
  double angle = value.realValue;
  // NormalizeAngle changes its argument in place and the buffer is const, hence the local copy.
  // The field receives only the finished angle.
  NormalizeAngle(angle);
  vars.*Field = angle;
}

// The sign is dropped rather than refused: -2.5 is stored as 2.5, and 0 is accepted. A value that
// is not finite leaves the old radius.
void SetFilletRad(FcSystemVar& vars, const FcResBuf& value) {
  if (std::isfinite(value.realValue)) vars.filletrad = std::fabs(value.realValue);
}

// Units outside the list files define would be read as inches elsewhere.
void SetInsUnits(FcSystemVar& vars, const FcResBuf& value) {
  // Both ends count as valid, so 0 and 20 are stored while -1 and 21 keep the previous units. The
  // test looks at the whole integer before ShortOf is called, so a large number is turned away by
  // its real value.
  if (value.intValue >= 0 && value.intValue <= 20) vars.insunits = ShortOf(value);
}

// The integer is assigned directly, without a range test or a call to ShortOf, so any narrowing is
// left to the type of the field.
void SetOsMode(FcSystemVar& vars, const FcResBuf& value) { vars.osmode = value.intValue; }

// Only 5 is taken as given; anything else, such as 0 or 7, becomes 6. Unlike SetInsUnits, an
// unexpected number therefore replaces the old value instead of leaving it alone.
void SetSplineType(FcSystemVar& vars, const FcResBuf& value) { vars.splinetype = value.intValue == 5 ? 5 : 6; }

// The last point is kept in two dimensions, so the z of the buffer is dropped. It goes through
// SetLastPoint, the counterpart of the GetLastPoint call in the getter below, and a point that
// fails IsFinitePoint changes nothing.
void SetLastPointByName(FcSystemVar& vars, const FcResBuf& value) {
  if (IsFinitePoint(value)) vars.SetLastPoint({value.x, value.y});
}

// Marks the result as a 2D point and fills x and y. The buffer's z is not touched and may still
// hold an earlier value, so a reader has to go by the type.
void GetLastPointByName(const FcSystemVar& vars, FcResBuf& value) {
  const FcPoint2d p = vars.GetLastPoint();
  value.type = kResTypePoint2d;
  value.x = p.x;
  value.y = p.y;
}

// The variable travels as a name but is kept as a number. The number goes through SetCodePage
// instead of straight into dwgcodepage, so whatever that method does besides storing is not
// bypassed.
void SetDwgCodePage(FcSystemVar& vars, const FcResBuf& value) {
  vars.SetCodePage(CodePageFromName(TextOf(value)));
}

// Shared by the two code page getters, so the drawing's page and the system's are reported in the
// same form, a string. The c_str pointer is used within the same expression, which keeps a name
// returned by value alive until SetString returns.
void PutCodePageName(FcResBuf& value, int codePage) {
  value.type = kResTypeString;
  value.SetString(CodePageName(codePage).c_str());
}

void GetDwgCodePage(const FcSystemVar& vars, FcResBuf& value) {
  PutCodePageName(value, vars.dwgcodepage);
}

// The drawing is left unnamed because the answer does not depend on it; the parameter is there to
// fit the getter signature of the table.
void GetSysCodePage(const FcSystemVar&, FcResBuf& value) {
  PutCodePageName(value, SystemCodePage());
}

// Reads a member of the program settings chosen at compile time and reports it as a short,
// converted to an integer whatever its own type. The rows using it have no setter, so a drawing's
// variable names cannot change a program-wide setting through this table.
template <auto Setting>
void GetProgramSetting(const FcSystemVar&, FcResBuf& value) {
  value.type = kResTypeShort;
  value.intValue = GetProgramSettings().*Setting;
}

// The array's length is deduced from the rows, which is why each one spells out SysVarEntry; a new
// row needs no count changed. Within a row the setter comes before the getter. A setter given a
// method, as in SetShort<&V::SetAUnits>, leaves the value to that method of FcSystemVar, while one
// given a field, as in StoreShort<&V::pdmode>, names the field itself. Choose the method form when
// the class has a rule for the variable, or the rule is skipped.
const std::array kEntries = {
    SysVarEntry{"HANDSEED", SetHandSeed, nullptr},
    SysVarEntry{"angbase", SetAngle<&V::angbase>, GetReal<&V::angbase>},
    SysVarEntry{"angdir", StoreLowByteNonZero<&V::angdir>, GetFlag<&V::angdir>},
    SysVarEntry{"Area", nullptr, GetReal<&V::area>},
    SysVarEntry{"aunits", SetShort<&V::SetAUnits>, GetShort<&V::aunits>},
    SysVarEntry{"auprec", SetShort<&V::SetAuPrec>, GetShort<&V::auprec>},
    SysVarEntry{"attmode", SetShort<&V::SetAttMode>, GetShort<&V::attmode>},
    SysVarEntry{"cecolor", SetShort<&V::SetCeColor>, GetShort<&V::cecolor>},
    SysVarEntry{"celtscale", SetReal<&V::SetCeLtScale>, GetReal<&V::celtscale>},
    SysVarEntry{"clayer", SetText<&V::SetCLayer>, GetText<&V::clayer>},
    SysVarEntry{"celtype", SetText<&V::SetCeLType>, GetText<&V::celtype>},
    SysVarEntry{"chamfera", SetReal<&V::SetChamferA>, GetReal<&V::chamfera>},
    SysVarEntry{"chamferb", SetReal<&V::SetChamferB>, GetReal<&V::chamferb>},
    SysVarEntry{"chamferc", SetReal<&V::SetChamferC>, GetReal<&V::chamferc>},
    SysVarEntry{"chamferd", SetReal<&V::SetChamferD>, GetReal<&V::chamferd>},
    SysVarEntry{"chammode", StoreNonZero<&V::chammode>, GetShort<&V::chammode>},
    SysVarEntry{"circlerad", SetReal<&V::SetCircleRad>, GetReal<&V::circlerad>},
    SysVarEntry{"cmljust", SetShort<&V::SetCmlJust>, nullptr},
    SysVarEntry{"cmlscale", StoreReal<&V::cmlscale>, nullptr},
    SysVarEntry{"coords", SetShort<&V::SetCoords>, GetShort<&V::coords>},
    SysVarEntry{"dragmode", SetShort<&V::SetDragMode>, nullptr},
    SysVarEntry{"dwgcodepage", SetDwgCodePage, GetDwgCodePage},
    SysVarEntry{"dwgname", nullptr, GetText<&V::dwgname>},
    SysVarEntry{"dwgprefix", nullptr, GetText<&V::dwgprefix>},
    SysVarEntry{"dwgtitled", nullptr, GetShort<&V::dwgtitled>},
    SysVarEntry{"extmax", StorePoint<&V::extmax>, GetPoint<&V::extmax>},
    SysVarEntry{"extmin", StorePoint<&V::extmin>, GetPoint<&V::extmin>},
    SysVarEntry{"filletrad", SetFilletRad, GetReal<&V::filletrad>},
    SysVarEntry{"gridmode", StoreNonZero<&V::gridmode>, GetShort<&V::gridmode>},
    SysVarEntry{"gridunit", SetPoint<&V::SetGridUnit>, GetPoint<&V::gridunit>},
    SysVarEntry{"insname", SetText<&V::SetInsName>, GetText<&V::insname>},
    SysVarEntry{"InsBase", StorePoint<&V::insbase>, GetPoint<&V::insbase>},
    SysVarEntry{"lastpoint", SetLastPointByName, GetLastPointByName},
    SysVarEntry{"limmin", StorePoint<&V::limmin>, GetPoint<&V::limmin>},
    SysVarEntry{"limmax", StorePoint<&V::limmax>, GetPoint<&V::limmax>},
    SysVarEntry{"insunits", SetInsUnits, GetShort<&V::insunits>},
    SysVarEntry{"ltscale", SetReal<&V::SetLtScale>, GetReal<&V::ltscale>},
    SysVarEntry{"lunits", SetShort<&V::SetLUnits>, GetShort<&V::lunits>},
    SysVarEntry{"luprec", SetShort<&V::SetLuPrec>, GetShort<&V::luprec>},
    SysVarEntry{"measurement", StoreNonZero<&V::measurement>, GetShort<&V::measurement>},
    SysVarEntry{"mirrtext", StoreLowByteNonZero<&V::mirrtext>, GetFlag<&V::mirrtext>},
    SysVarEntry{"offsetdist", StoreReal<&V::offsetdist>, GetReal<&V::offsetdist>},
    SysVarEntry{"orthomode", StoreNonZero<&V::orthomode>, GetShort<&V::orthomode>},
    SysVarEntry{"osmode", SetOsMode, GetShort<&V::osmode>},
    SysVarEntry{"osnapcoord", SetShort<&V::SetOsnapCoord>, nullptr},
    SysVarEntry{"pdmode", StoreShort<&V::pdmode>, GetShort<&V::pdmode>},
    SysVarEntry{"pdsize", StoreReal<&V::pdsize>, GetReal<&V::pdsize>},
    SysVarEntry{"plimmax", SetPoint<&V::SetPaperLimMax>, nullptr},
    SysVarEntry{"plimmin", SetPoint<&V::SetPaperLimMin>, nullptr},
    SysVarEntry{"plinegen", StoreNonZero<&V::plinegen>, nullptr},
    SysVarEntry{"plinewid", SetReal<&V::SetPLineWid>, GetReal<&V::plinewid>},
    SysVarEntry{"polysides", SetShort<&V::SetPolySides>, GetShort<&V::polysides>},
    SysVarEntry{"qtextmode", StoreNonZero<&V::qtextmode>, GetFlag<&V::qtextmode>},
    SysVarEntry{"sketchinc", SetReal<&V::SetSketchInc>, nullptr},
    SysVarEntry{"skpoly", StoreNonZero<&V::skpoly>, nullptr},
    SysVarEntry{"snapang", SetAngle<&V::snapang>, GetReal<&V::snapang>},
    SysVarEntry{"snapbase", StorePoint<&V::snapbase>, GetPoint<&V::snapbase>},
    SysVarEntry{"snapunit", SetPoint<&V::SetSnapUnit>, GetPoint<&V::snapunit>},
    SysVarEntry{"snapmode", StoreNonZero<&V::snapmode>, GetShort<&V::snapmode>},
    SysVarEntry{"splframe", StoreLowByteNonZero<&V::splframe>, GetFlag<&V::splframe>},
    SysVarEntry{"splinesegs", SetShort<&V::SetSplineSegs>, GetShort<&V::splinesegs>},
    SysVarEntry{"splinetype", SetSplineType, GetShort<&V::splinetype>},
    SysVarEntry{"textsize", SetReal<&V::SetTextSize>, GetReal<&V::textsize>},
    SysVarEntry{"textstyle", SetText<&V::SetTextStyleName>, GetText<&V::textstyle>},
    SysVarEntry{"tracewid", SetReal<&V::SetTraceWid>, GetReal<&V::tracewid>},
    SysVarEntry{"ucsicon", SetShort<&V::SetUcsIcon>, GetShort<&V::ucsicon>},
    // Stored as given: the UCS command, not the name, keeps the derived
    // fields in step.
    SysVarEntry{"ucsorg", StorePoint<&V::ucsorg>, GetPoint<&V::ucsorg>},
    SysVarEntry{"ucsxdir", StorePoint<&V::ucsxdir>, GetPoint<&V::ucsxdir>},
    SysVarEntry{"ucsydir", StorePoint<&V::ucsydir>, GetPoint<&V::ucsydir>},
    SysVarEntry{"useri1", StoreShort<&V::useri1>, GetShort<&V::useri1>},
    SysVarEntry{"useri2", StoreShort<&V::useri2>, GetShort<&V::useri2>},
    SysVarEntry{"useri3", StoreShort<&V::useri3>, GetShort<&V::useri3>},
    SysVarEntry{"useri4", StoreShort<&V::useri4>, GetShort<&V::useri4>},
    SysVarEntry{"useri5", StoreShort<&V::useri5>, GetShort<&V::useri5>},
    SysVarEntry{"userr1", StoreReal<&V::userr1>, GetReal<&V::userr1>},
    SysVarEntry{"userr2", StoreReal<&V::userr2>, GetReal<&V::userr2>},
    SysVarEntry{"userr3", StoreReal<&V::userr3>, GetReal<&V::userr3>},
    SysVarEntry{"userr4", StoreReal<&V::userr4>, GetReal<&V::userr4>},
    SysVarEntry{"userr5", StoreReal<&V::userr5>, GetReal<&V::userr5>},
    // Program-wide settings, read here so that a drawing answers for them.
    SysVarEntry{"attdia", nullptr, GetProgramSetting<&ProgramSettings::attdia>},
    SysVarEntry{"attreq", nullptr, GetProgramSetting<&ProgramSettings::attreq>},
    SysVarEntry{"delobj", nullptr, GetProgramSetting<&ProgramSettings::del_obj>},
    SysVarEntry{"zoomfactor", nullptr, GetProgramSetting<&ProgramSettings::zoom_factor>},
    SysVarEntry{"syscodepage", nullptr, GetSysCodePage},
    // Dates and timers the drawing does not keep: setting them is accepted
    // and does nothing, reading them finds nothing.
    SysVarEntry{"tdcreate[2]", SetNothing, nullptr},
    SysVarEntry{"tdindwg[2]", SetNothing, nullptr},
    SysVarEntry{"tducreate[2]", SetNothing, nullptr},
    SysVarEntry{"tdupdate[2]", SetNothing, nullptr},
    SysVarEntry{"tdusrtimer[2]", SetNothing, nullptr},
    SysVarEntry{"tduupdate[2]", SetNothing, nullptr},
    SysVarEntry{"usrtimer", SetNothing, nullptr},
};

}  // namespace

// The span copies nothing and owns nothing. It points into an array with static storage, so
// callers may keep it after the call.
std::span<const SysVarEntry> GeneralVarEntries() { return kEntries; }
