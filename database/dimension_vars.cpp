/*
 * Gives the dimension variables of the drawing settings their names and their rules. The table
 * pairs each name with a function that stores a value from a result buffer and one that reads it
 * back, and DimensionVarEntries hands it out. Most writes with a range or a side effect end in the
 * FcSystemVar setters at the bottom, which SetDimVarsFromStyle uses as well, so a limit changed
 * there holds for both ways in. Variables without such a rule are stored directly.
 */
#include <array>

#include "database/system_var_access.h"

namespace {

using sysvar_access::GetFlag;
using sysvar_access::GetReal;
using sysvar_access::GetShort;
using sysvar_access::GetText;
using sysvar_access::LowByteOf;
using sysvar_access::SetAtLeastZero;
using sysvar_access::SetInRange;
using sysvar_access::SetLowByte;
using sysvar_access::SetNothing;
using sysvar_access::SetPositive;
using sysvar_access::SetReal;
using sysvar_access::SetShort;
using sysvar_access::SetText;
using sysvar_access::StoreLowByteNonZero;
using sysvar_access::StoreReal;
using sysvar_access::StoreShort;
using V = FcSystemVar;

// Reading DIMUNIT answers without a value: the drawing keeps it only for
// older files.
void GetNothing(const FcSystemVar&, FcResBuf&) {}

// Takes the setter as a template argument, so that each variable gets a plain function of its own
// that fits the table. The setter sees only 0 or 1, and it is called instead of writing the field
// because it also switches off the opposing variable.
template <auto Setter>
void SetLowByteFlag(FcSystemVar& vars, const FcResBuf& value) {
  (vars.*Setter)(LowByteOf(value) != 0 ? 1 : 0);
}

// Keeps the low byte as it is, without reducing it to 0 or 1: 257 is stored as 1, 256 as 0 and 2
// as 2.
void SetDimsho(FcSystemVar& vars, const FcResBuf& value) {
  vars.dimsho = static_cast<std::uint8_t>(value.intValue & 0xFF);
}

// A range whose one value above the top stands for a retired choice that
// maps onto another.
void SetInRangeOrMapped(short& field, short value, short high, short retired, short mapped) {
  // Tested before the range, because the retired value lies above the top and would not get
  // through as a valid choice. For the linear unit, 6 is stored as 2 while 1 to 5 go on to the
  // range check.
  if (value == retired) {
    field = mapped;
    return;
  }
  SetInRange(field, value, 0, high);
}

// A new variable needs a row here to be reached by name. Choose the store function with care: the
// Store kinds name a field and write to it, the Set kinds name a setter, so a variable with limits
// or side effects must use the latter. The on/off pair dimtol and dimlim depends on this.
const std::array kEntries = {
    SysVarEntry{"dimadec", SetShort<&V::SetDimadec>, GetShort<&V::dimadec>},
    SysVarEntry{"dimalt", StoreLowByteNonZero<&V::dimalt>, GetFlag<&V::dimalt>},
    SysVarEntry{"dimaltd", SetLowByte<&V::SetDimaltd>, GetShort<&V::dimaltd>},
    SysVarEntry{"dimaltf", SetReal<&V::SetDimaltf>, GetReal<&V::dimaltf>},
    SysVarEntry{"dimaltrnd", SetReal<&V::SetDimaltrnd>, GetReal<&V::dimaltrnd>},
    SysVarEntry{"dimalttd", SetShort<&V::SetDimalttd>, GetShort<&V::dimalttd>},
    SysVarEntry{"dimalttz", SetLowByte<&V::SetDimalttz>, GetShort<&V::dimalttz>},
    SysVarEntry{"dimaltu", SetShort<&V::SetDimaltu>, GetShort<&V::dimaltu>},
    SysVarEntry{"dimaltz", SetLowByte<&V::SetDimaltz>, GetShort<&V::dimaltz>},
    SysVarEntry{"dimapost", SetText<&V::SetDimapost>, GetText<&V::dimapost>},
    SysVarEntry{"dimasz", SetReal<&V::SetDimasz>, GetReal<&V::dimasz>},
    SysVarEntry{"dimatfit", SetShort<&V::SetDimatfit>, GetShort<&V::dimatfit>},
    SysVarEntry{"dimaunit", SetShort<&V::SetDimaunit>, GetShort<&V::dimaunit>},
    SysVarEntry{"dimazin", SetShort<&V::SetDimazin>, GetShort<&V::dimazin>},
    SysVarEntry{"dimblk", SetText<&V::SetDimblk>, GetText<&V::dimblk>},
    SysVarEntry{"dimblk1", SetText<&V::SetDimblk1>, GetText<&V::dimblk1>},
    SysVarEntry{"dimblk2", SetText<&V::SetDimblk2>, GetText<&V::dimblk2>},
    SysVarEntry{"dimcen", StoreReal<&V::dimcen>, GetReal<&V::dimcen>},
    SysVarEntry{"dimclrd", StoreShort<&V::dimclrd>, GetShort<&V::dimclrd>},
    SysVarEntry{"dimclre", StoreShort<&V::dimclre>, GetShort<&V::dimclre>},
    SysVarEntry{"dimclrt", StoreShort<&V::dimclrt>, GetShort<&V::dimclrt>},
    SysVarEntry{"dimdec", SetShort<&V::SetDimdec>, GetShort<&V::dimdec>},
    SysVarEntry{"dimdle", SetReal<&V::SetDimdle>, GetReal<&V::dimdle>},
    SysVarEntry{"dimdli", SetReal<&V::SetDimdli>, GetReal<&V::dimdli>},
    SysVarEntry{"dimdsep", StoreShort<&V::dimdsep>, GetShort<&V::dimdsep>},
    SysVarEntry{"dimexe", SetReal<&V::SetDimexe>, GetReal<&V::dimexe>},
    SysVarEntry{"dimexo", SetReal<&V::SetDimexo>, GetReal<&V::dimexo>},
    SysVarEntry{"dimfrac", SetShort<&V::SetDimfrac>, GetShort<&V::dimfrac>},
    SysVarEntry{"dimgap", StoreReal<&V::dimgap>, GetReal<&V::dimgap>},
    SysVarEntry{"dimjust", SetLowByte<&V::SetDimjust>, GetShort<&V::dimjust>},
    SysVarEntry{"dimldrblk", SetText<&V::SetDimldrblk>, GetText<&V::dimldrblk>},
    SysVarEntry{"dimlfac", SetReal<&V::SetDimlfac>, GetReal<&V::dimlfac>},
    SysVarEntry{"dimlim", SetLowByteFlag<&V::SetDimlim>, GetFlag<&V::dimlim>},
    SysVarEntry{"dimlunit", SetShort<&V::SetDimlunit>, GetShort<&V::dimlunit>},
    SysVarEntry{"dimlwd", SetShort<&V::SetDimlwd>, GetShort<&V::dimlwd>},
    SysVarEntry{"dimlwe", SetShort<&V::SetDimlwe>, GetShort<&V::dimlwe>},
    SysVarEntry{"dimpost", SetText<&V::SetDimpost>, GetText<&V::dimpost>},
    SysVarEntry{"dimrnd", SetReal<&V::SetDimrnd>, GetReal<&V::dimrnd>},
    SysVarEntry{"dimsah", StoreLowByteNonZero<&V::dimsah>, GetFlag<&V::dimsah>},
    SysVarEntry{"dimscale", SetReal<&V::SetDimscale>, GetReal<&V::dimscale>},
    SysVarEntry{"dimsd1", StoreLowByteNonZero<&V::dimsd1>, GetFlag<&V::dimsd1>},
    SysVarEntry{"dimsd2", StoreLowByteNonZero<&V::dimsd2>, GetFlag<&V::dimsd2>},
    SysVarEntry{"dimse1", StoreLowByteNonZero<&V::dimse1>, GetFlag<&V::dimse1>},
    SysVarEntry{"dimse2", StoreLowByteNonZero<&V::dimse2>, GetFlag<&V::dimse2>},
    SysVarEntry{"dimsho", SetDimsho, GetFlag<&V::dimsho>},
    SysVarEntry{"dimstyle", SetText<&V::SetDimStyleName>, GetText<&V::dimstyle>},
    SysVarEntry{"dimsoxd", StoreLowByteNonZero<&V::dimsoxd>, GetFlag<&V::dimsoxd>},
    SysVarEntry{"dimtad", SetLowByte<&V::SetDimtad>, GetShort<&V::dimtad>},
    SysVarEntry{"dimtdec", SetShort<&V::SetDimtdec>, GetShort<&V::dimtdec>},
    SysVarEntry{"dimtfac", SetReal<&V::SetDimtfac>, GetReal<&V::dimtfac>},
    SysVarEntry{"dimtih", StoreLowByteNonZero<&V::dimtih>, GetFlag<&V::dimtih>},
    SysVarEntry{"dimtix", StoreLowByteNonZero<&V::dimtix>, GetFlag<&V::dimtix>},
    SysVarEntry{"dimtm", StoreReal<&V::dimtm>, GetReal<&V::dimtm>},
    SysVarEntry{"dimtmove", SetShort<&V::SetDimtmove>, GetShort<&V::dimtmove>},
    SysVarEntry{"dimtofl", StoreLowByteNonZero<&V::dimtofl>, GetFlag<&V::dimtofl>},
    SysVarEntry{"dimtoh", StoreLowByteNonZero<&V::dimtoh>, GetFlag<&V::dimtoh>},
    SysVarEntry{"dimtol", SetLowByteFlag<&V::SetDimtol>, GetFlag<&V::dimtol>},
    SysVarEntry{"dimtolj", SetLowByte<&V::SetDimtolj>, GetShort<&V::dimtolj>},
    SysVarEntry{"dimtp", StoreReal<&V::dimtp>, GetReal<&V::dimtp>},
    SysVarEntry{"dimtsz", SetReal<&V::SetDimtsz>, GetReal<&V::dimtsz>},
    SysVarEntry{"dimtvp", StoreReal<&V::dimtvp>, GetReal<&V::dimtvp>},
    SysVarEntry{"dimtxt", SetReal<&V::SetDimtxt>, GetReal<&V::dimtxt>},
    SysVarEntry{"dimtxsty", SetText<&V::SetDimtxsty>, GetText<&V::dimtxsty>},
    SysVarEntry{"dimtzin", SetLowByte<&V::SetDimtzin>, GetShort<&V::dimtzin>},
    SysVarEntry{"dimunit", SetNothing, GetNothing},
    SysVarEntry{"dimupt", StoreLowByteNonZero<&V::dimupt>, GetFlag<&V::dimupt>},
    SysVarEntry{"dimzin", SetLowByte<&V::SetDimzin>, GetShort<&V::dimzin>},
};

}  // namespace

// The span refers to the static table, so it stays valid after the return and nothing is copied.
std::span<const SysVarEntry> DimensionVarEntries() { return kEntries; }

// The top of 8 used for the precisions matches the greatest precision the style's formatters
// accept.
void FcSystemVar::SetDimadec(short value) { SetInRange(dimadec, value, 0, 8); }
void FcSystemVar::SetDimaltd(short value) { SetInRange(dimaltd, value, 0, 8); }
// A factor of 0 would turn every alternate length into 0, hence the positive setter.
void FcSystemVar::SetDimaltf(double value) { SetPositive(dimaltf, value); }
// Zero has to be allowed here, as it is the value that turns rounding off.
void FcSystemVar::SetDimaltrnd(double value) { SetAtLeastZero(dimaltrnd, value); }
void FcSystemVar::SetDimalttd(short value) { SetInRange(dimalttd, value, 0, 8); }
// The range covers four bits: the low two choose how zero feet and inches are shown, 4 drops
// leading zeros and 8 trailing ones. 15 has them all set.
void FcSystemVar::SetDimalttz(short value) { SetInRange(dimalttz, value, 0, 15); }
// The top is one higher than for the linear unit, and here 8 is the retired value that becomes
// decimal, 2.
void FcSystemVar::SetDimaltu(short value) { SetInRangeOrMapped(dimaltu, value, 7, 8, 2); }
void FcSystemVar::SetDimaltz(short value) { SetInRange(dimaltz, value, 0, 15); }
// Stored as given, marker characters included; they are taken apart only when a value is
// formatted.
void FcSystemVar::SetDimapost(std::string_view text) { dimapost = text; }
void FcSystemVar::SetDimasz(double value) { SetPositive(dimasz, value); }
void FcSystemVar::SetDimatfit(short value) { SetInRange(dimatfit, value, 0, 3); }
// 0 stands for decimal degrees, 1 for degrees, minutes and seconds, 2 for grads and 3 for radians,
// as the angular formatting reads them.
void FcSystemVar::SetDimaunit(short value) { SetInRange(dimaunit, value, 0, 3); }
// Not a set of bits like the linear zero variables but four choices: 1 drops leading zeros, 2
// trailing ones, 3 both and 0 none.
void FcSystemVar::SetDimazin(short value) { SetInRange(dimazin, value, 0, 3); }
// Only the name is kept, without a check that such a block exists here. The handle belongs to the
// style record, which clears its own when it copies this name.
void FcSystemVar::SetDimblk(std::string_view name) { dimblk = name; }
void FcSystemVar::SetDimblk1(std::string_view name) { dimblk1 = name; }
void FcSystemVar::SetDimblk2(std::string_view name) { dimblk2 = name; }
void FcSystemVar::SetDimdec(short value) { SetInRange(dimdec, value, 0, 8); }
void FcSystemVar::SetDimdle(double value) { SetAtLeastZero(dimdle, value); }
void FcSystemVar::SetDimdli(double value) { SetAtLeastZero(dimdli, value); }
void FcSystemVar::SetDimexe(double value) { SetAtLeastZero(dimexe, value); }
void FcSystemVar::SetDimexo(double value) { SetAtLeastZero(dimexo, value); }
// Selects how a fraction is written: 0 stacks it with a slash, 1 with a number sign, and 2 leaves
// it unstacked.
void FcSystemVar::SetDimfrac(short value) { SetInRange(dimfrac, value, 0, 2); }
void FcSystemVar::SetDimjust(short value) { SetInRange(dimjust, value, 0, 4); }
void FcSystemVar::SetDimldrblk(std::string_view name) { dimldrblk = name; }
// Multiplies both primary and alternate lengths, so a zero would wipe out every measured value.
void FcSystemVar::SetDimlfac(double value) { SetPositive(dimlfac, value); }

// Stores exactly 0 or 1, which the style's formatting relies on, since it compares the copied
// value with 1.
void FcSystemVar::SetDimlim(std::uint8_t flag) {
  dimlim = flag != 0 ? 1 : 0;
  // Limits and tolerances exclude each other, so switching one on switches the other off.
  // Switching limits off leaves the tolerance setting alone, and both may be off together.
  if (dimlim) dimtol = 0;
}

// 6 is stored as 2, so the drawing keeps one number for decimal units.
void FcSystemVar::SetDimlunit(short value) { SetInRangeOrMapped(dimlunit, value, 5, 6, 2); }
void FcSystemVar::SetDimlwd(short value) { SetAtLeastZero(dimlwd, value); }
void FcSystemVar::SetDimlwe(short value) { SetAtLeastZero(dimlwe, value); }
void FcSystemVar::SetDimpost(std::string_view text) { dimpost = text; }
void FcSystemVar::SetDimrnd(double value) { SetAtLeastZero(dimrnd, value); }
// Falls back to 1 for zero, a negative number or NaN, instead of keeping the old scale.
// CopyFromSysVars applies the same rule when it fills a style.
void FcSystemVar::SetDimscale(double value) { dimscale = value > 0.0 ? value : 1.0; }
void FcSystemVar::SetDimtad(short value) { SetInRange(dimtad, value, 0, 2); }
void FcSystemVar::SetDimtdec(short value) { SetInRange(dimtdec, value, 0, 8); }
// Written into the height code of stacked fractions and tolerances, where a factor of 0 would
// leave text without height.
void FcSystemVar::SetDimtfac(double value) { SetPositive(dimtfac, value); }
void FcSystemVar::SetDimtmove(short value) { SetInRange(dimtmove, value, 0, 2); }

// The counterpart of SetDimlim: of two calls that each switch one on, the later one wins. Code
// that restores both must therefore mind the order.
void FcSystemVar::SetDimtol(std::uint8_t flag) {
  dimtol = flag != 0 ? 1 : 0;
  if (dimtol) dimlim = 0;
}

void FcSystemVar::SetDimtolj(short value) { SetInRange(dimtolj, value, 0, 2); }
// Zero is a valid size here, meaning that arrowheads are drawn instead of ticks.
void FcSystemVar::SetDimtsz(double value) { SetAtLeastZero(dimtsz, value); }
void FcSystemVar::SetDimtxt(double value) { SetPositive(dimtxt, value); }
// Keeps the text style's name alone, as with the arrow blocks; the name is not looked up here.
void FcSystemVar::SetDimtxsty(std::string_view name) { dimtxsty = name; }
// Tolerances have zero bits of their own, with the same meaning as those of the lengths, so 8 here
// trims 0.100 to 0.1 in a tolerance without touching the main value.
void FcSystemVar::SetDimtzin(short value) { SetInRange(dimtzin, value, 0, 15); }
void FcSystemVar::SetDimzin(short value) { SetInRange(dimzin, value, 0, 15); }
