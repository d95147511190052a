/*
 * Moves the dimension variables between a drawing's current settings and a dimension style record.
 * One overload of CopyFromSysVars fills a style completely, the other takes over only what was
 * changed since a style was loaded or was set by name, and SetDimVarsFromStyle goes the other way.
 * Styles bind arrow blocks and the text style by name and handle while the settings supply names
 * alone, so a handle is cleared whenever its name is copied.
 */
#include <algorithm>

#include "database/dim_style.h"
#include "database/dim_style_fields.h"
#include "database/system_var.h"

namespace {

// Compares without regard to case, so names typed in capitals match the lower-case names of the
// field tables. An empty list matches nothing.
bool Named(std::span<const std::string> names, std::string_view name) {
  return std::any_of(names.begin(), names.end(), [name](const std::string& each) { return EqualsNoCase(each, name); });
}

}  // namespace

// Overwrites every variable listed here, whatever the style held before. A variable added to the
// style needs a line here too, or the selective overload below will see it as unchanged.
void FcDimStyle::CopyFromSysVars(const FcSystemVar& vars) {
  dimclrd = vars.dimclrd;
  dimlwd = vars.dimlwd;
  dimdle = vars.dimdle;
  dimdli = vars.dimdli;
  dimsd1 = vars.dimsd1;
  dimsd2 = vars.dimsd2;
  dimclre = vars.dimclre;
  dimlwe = vars.dimlwe;
  dimexe = vars.dimexe;
  dimexo = vars.dimexo;
  dimse1 = vars.dimse1;
  dimse2 = vars.dimse2;
  dimsah = vars.dimsah;
  dimblk = vars.dimblk.str();
  dimblk1 = vars.dimblk1.str();
  dimblk2 = vars.dimblk2.str();
  dimldrblk = vars.dimldrblk.str();
  // The old handles belong to the names just replaced; keeping them would tie the new names to the
  // wrong records.
  dimblkHandle = dimblk1Handle = dimblk2Handle = dimldrblkHandle = 0;
  dimasz = vars.dimasz;
  dimcen = vars.dimcen;
  dimtsz = vars.dimtsz;
  dimtxsty = vars.dimtxsty.str();
  dimtxstyHandle = 0;
  dimclrt = vars.dimclrt;
  dimtxt = vars.dimtxt;
  dimtfac = vars.dimtfac;
  dimgap = vars.dimgap;
  dimtvp = vars.dimtvp;
  dimtad = static_cast<std::uint8_t>(vars.dimtad);
  dimjust = static_cast<std::uint8_t>(vars.dimjust);
  dimtoh = vars.dimtoh;
  dimtih = vars.dimtih;
  dimatfit = vars.dimatfit;
  dimtix = vars.dimtix;
  dimsoxd = vars.dimsoxd;
  dimtmove = vars.dimtmove;
  // Zero, negative and NaN scales all fail the comparison and become 1.
  dimscale = vars.dimscale > 0.0 ? vars.dimscale : 1.0;
  dimupt = vars.dimupt;
  dimtofl = vars.dimtofl;
  dimlunit = vars.dimlunit;
  dimdec = vars.dimdec;
  dimfrac = vars.dimfrac;
  dimdsep = vars.dimdsep;
  dimrnd = vars.dimrnd;
  dimpost = vars.dimpost.str();
  dimlfac = vars.dimlfac;
  dimzin = vars.dimzin;
  dimaunit = vars.dimaunit;
  dimadec = vars.dimadec;
  dimazin = vars.dimazin;
  dimalt = vars.dimalt;
  dimaltu = vars.dimaltu;
  dimaltd = static_cast<std::uint8_t>(vars.dimaltd);
  dimaltf = vars.dimaltf;
  dimaltrnd = vars.dimaltrnd;
  dimapost = vars.dimapost.str();
  dimaltz = vars.dimaltz;
  dimtol = vars.dimtol;
  dimlim = vars.dimlim;
  dimtdec = vars.dimtdec;
  dimtp = vars.dimtp;
  dimtm = vars.dimtm;
  dimtolj = static_cast<std::uint8_t>(vars.dimtolj);
  dimtzin = static_cast<std::uint8_t>(vars.dimtzin);
  dimalttd = vars.dimalttd;
  dimalttz = static_cast<std::uint8_t>(vars.dimalttz);
}

// Takes a variable when its current value differs from the loaded one or when its name is listed;
// all others keep what this style holds. If the text height was loaded as 2.5 and is now 3.5 it is
// copied, while an unchanged arrow size is copied only if named.
void FcDimStyle::CopyFromSysVars(const FcSystemVar& vars, const FcSystemVar& loaded,
                                 std::span<const std::string> names) {
  using namespace dim_style_fields;
  // Both sets of settings are first turned into styles, so that the same member pointers reach
  // both and both have gone through the same conversions before they are compared.
  FcDimStyle now;
  now.CopyFromSysVars(vars);
  FcDimStyle was;
  was.CopyFromSysVars(loaded);
  // The name matters when a variable was set to the value it already had: no difference shows, yet
  // this style may hold something else.
  const auto taken = [&](const char* name, auto field) { return Named(names, name) || !(now.*field == was.*field); };
  for (std::span<const DxfField> rows :
       {std::span<const DxfField>(kLineFields), std::span<const DxfField>(kArrowFields),
        std::span<const DxfField>(kTextFields)}) {
    for (const DxfField& row : rows) {
      // The variant holds a member pointer of one of four types; visit runs the same comparison
      // and copy for whichever it is.
      std::visit(
          [&](auto field) {
            if (taken(row.name, field)) this->*field = now.*field;
          },
          row.field);
    }
  }
  // Names and handles change together. A name that is not taken keeps its handle, since that
  // binding still holds.
  for (const HandleGroup& row : kHandleGroups) {
    if (!taken(row.name, row.text)) continue;
    this->*row.text = now.*row.text;
    this->*row.handle = 0;
  }
}

// Values with a rule of their own go through the setters, and on/off values are reduced to 0 or 1.
// The settings can therefore differ from the style: a linear unit of 6 arrives as 2. Handles are
// not carried over.
void SetDimVarsFromStyle(FcSystemVar& vars, const FcDimStyle& style) {
  vars.dimclrd = style.dimclrd;
  vars.SetDimlwd(style.dimlwd);
  vars.SetDimdle(style.dimdle);
  vars.SetDimdli(style.dimdli);
  vars.dimsd1 = style.dimsd1 != 0 ? 1 : 0;
  vars.dimsd2 = style.dimsd2 != 0 ? 1 : 0;
  vars.dimclre = style.dimclre;
  vars.SetDimlwe(style.dimlwe);
  vars.SetDimexe(style.dimexe);
  vars.SetDimexo(style.dimexo);
  vars.dimse1 = style.dimse1 != 0 ? 1 : 0;
  vars.dimse2 = style.dimse2 != 0 ? 1 : 0;
  vars.dimsah = style.dimsah != 0 ? 1 : 0;
  vars.SetDimblk(style.dimblk.str());
  vars.SetDimblk1(style.dimblk1.str());
  vars.SetDimblk2(style.dimblk2.str());
  vars.SetDimldrblk(style.dimldrblk.str());
  vars.SetDimasz(style.dimasz);
  vars.dimcen = style.dimcen;
  vars.SetDimtsz(style.dimtsz);
  vars.SetDimtxsty(style.dimtxsty.str());
  vars.dimclrt = style.dimclrt;
  vars.SetDimtxt(style.dimtxt);
  vars.SetDimtfac(style.dimtfac);
  vars.dimgap = style.dimgap;
  vars.dimtvp = style.dimtvp;
  vars.SetDimtad(style.dimtad);
  vars.SetDimjust(style.dimjust);
  vars.dimtoh = style.dimtoh != 0 ? 1 : 0;
  vars.dimtih = style.dimtih != 0 ? 1 : 0;
  vars.SetDimatfit(style.dimatfit);
  vars.dimtix = style.dimtix != 0 ? 1 : 0;
  vars.dimsoxd = style.dimsoxd != 0 ? 1 : 0;
  vars.SetDimtmove(style.dimtmove);
  vars.SetDimscale(style.dimscale);
  vars.dimupt = style.dimupt != 0 ? 1 : 0;
  vars.dimtofl = style.dimtofl != 0 ? 1 : 0;
  vars.SetDimlunit(style.dimlunit);
  vars.SetDimdec(style.dimdec);
  vars.SetDimfrac(style.dimfrac);
  vars.dimdsep = style.dimdsep;
  vars.SetDimrnd(style.dimrnd);
  vars.SetDimpost(style.dimpost.str());
  vars.SetDimlfac(style.dimlfac);
  vars.SetDimzin(style.dimzin);
  vars.SetDimaunit(style.dimaunit);
  vars.SetDimadec(style.dimadec);
  vars.SetDimazin(style.dimazin);
  vars.dimalt = style.dimalt != 0 ? 1 : 0;
  vars.SetDimaltu(style.dimaltu);
  vars.SetDimaltd(style.dimaltd);
  vars.SetDimaltf(style.dimaltf);
  vars.SetDimaltrnd(style.dimaltrnd);
  vars.SetDimapost(style.dimapost.str());
  vars.SetDimaltz(style.dimaltz);
  // The order matters when a style has both tolerances and limits on: each setter switches the
  // other off, so the limits, set last, win.
  vars.SetDimtol(style.dimtol);
  vars.SetDimlim(style.dimlim);
  vars.SetDimtdec(style.dimtdec);
  vars.dimtp = style.dimtp;
  vars.dimtm = style.dimtm;
  vars.SetDimtolj(style.dimtolj);
  vars.SetDimtzin(style.dimtzin);
  vars.SetDimalttd(style.dimalttd);
  vars.SetDimalttz(style.dimalttz);
}
