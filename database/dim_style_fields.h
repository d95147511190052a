#pragma once

#include <array>
#include <cstdint>
#include <variant>

#include "database/dim_style.h"

// The variables of a dimension style record by name and group code: the
// DXF reader and writer go through them by code in the record's order, the
// command that changes a style's variables one by one finds them by name.
namespace dim_style_fields {

using RealField = double FcDimVars::*;
using ShortField = std::int16_t FcDimVars::*;
using ByteField = std::uint8_t FcDimVars::*;
using TextField = FcFixedText FcDimVars::*;

struct DxfField {
  std::int16_t code;
  const char* name;
  std::variant<RealField, ShortField, ByteField, TextField> field;
};

using V = FcDimVars;

// Up to and including DIMSAH; the arrow block handles follow.
inline constexpr std::array kLineFields = {
    DxfField{176, "dimclrd", &V::dimclrd}, DxfField{371, "dimlwd", &V::dimlwd}, DxfField{46, "dimdle", &V::dimdle},
    DxfField{43, "dimdli", &V::dimdli},    DxfField{281, "dimsd1", &V::dimsd1}, DxfField{282, "dimsd2", &V::dimsd2},
    DxfField{177, "dimclre", &V::dimclre}, DxfField{372, "dimlwe", &V::dimlwe}, DxfField{44, "dimexe", &V::dimexe},
    DxfField{42, "dimexo", &V::dimexo},    DxfField{75, "dimse1", &V::dimse1},  DxfField{76, "dimse2", &V::dimse2},
    DxfField{173, "dimsah", &V::dimsah},
};

// The arrow sizes; the text style handle follows.
inline constexpr std::array kArrowFields = {
    DxfField{41, "dimasz", &V::dimasz},
    DxfField{141, "dimcen", &V::dimcen},
    DxfField{142, "dimtsz", &V::dimtsz},
};

inline constexpr std::array kTextFields = {
    DxfField{178, "dimclrt", &V::dimclrt},   DxfField{140, "dimtxt", &V::dimtxt},
    DxfField{146, "dimtfac", &V::dimtfac},   DxfField{147, "dimgap", &V::dimgap},
    DxfField{145, "dimtvp", &V::dimtvp},     DxfField{77, "dimtad", &V::dimtad},
    DxfField{280, "dimjust", &V::dimjust},   DxfField{74, "dimtoh", &V::dimtoh},
    DxfField{73, "dimtih", &V::dimtih},      DxfField{289, "dimatfit", &V::dimatfit},
    DxfField{174, "dimtix", &V::dimtix},     DxfField{175, "dimsoxd", &V::dimsoxd},
    DxfField{279, "dimtmove", &V::dimtmove}, DxfField{40, "dimscale", &V::dimscale},
    DxfField{288, "dimupt", &V::dimupt},     DxfField{172, "dimtofl", &V::dimtofl},
    DxfField{277, "dimlunit", &V::dimlunit}, DxfField{271, "dimdec", &V::dimdec},
    DxfField{276, "dimfrac", &V::dimfrac},   DxfField{278, "dimdsep", &V::dimdsep},
    DxfField{45, "dimrnd", &V::dimrnd},      DxfField{3, "dimpost", &V::dimpost},
    DxfField{144, "dimlfac", &V::dimlfac},   DxfField{78, "dimzin", &V::dimzin},
    DxfField{275, "dimaunit", &V::dimaunit}, DxfField{179, "dimadec", &V::dimadec},
    DxfField{79, "dimazin", &V::dimazin},    DxfField{170, "dimalt", &V::dimalt},
    DxfField{273, "dimaltu", &V::dimaltu},   DxfField{171, "dimaltd", &V::dimaltd},
    DxfField{143, "dimaltf", &V::dimaltf},   DxfField{148, "dimaltrnd", &V::dimaltrnd},
    DxfField{4, "dimapost", &V::dimapost},   DxfField{285, "dimaltz", &V::dimaltz},
    DxfField{71, "dimtol", &V::dimtol},      DxfField{72, "dimlim", &V::dimlim},
    DxfField{272, "dimtdec", &V::dimtdec},   DxfField{47, "dimtp", &V::dimtp},
    DxfField{48, "dimtm", &V::dimtm},        DxfField{283, "dimtolj", &V::dimtolj},
    DxfField{284, "dimtzin", &V::dimtzin},   DxfField{274, "dimalttd", &V::dimalttd},
    DxfField{286, "dimalttz", &V::dimalttz},
};

// The arrow blocks and the text style: a name kept with the handle of the
// record it binds, which the DXF record holds alone.
struct HandleGroup {
  std::int16_t code;
  const char* name;
  TextField text;
  FcHandle FcDimVars::*handle;
};
inline constexpr std::array kHandleGroups = {
    HandleGroup{340, "dimtxsty", &V::dimtxsty, &V::dimtxstyHandle},
    HandleGroup{341, "dimldrblk", &V::dimldrblk, &V::dimldrblkHandle},
    HandleGroup{342, "dimblk", &V::dimblk, &V::dimblkHandle},
    HandleGroup{343, "dimblk1", &V::dimblk1, &V::dimblk1Handle},
    HandleGroup{344, "dimblk2", &V::dimblk2, &V::dimblk2Handle},
};

}  // namespace dim_style_fields
