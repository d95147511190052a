/*
 * Writes and reads the DWG header variables as one long run of bit-coded values. The values carry
 * no names or tags, so their order and kind are the format: WriteVariables and ReadVariables have
 * to walk the same sequence, and one value too many or too few shifts everything after it. Writing
 * knows the release 2000 layout alone, while reading branches wherever releases 13 and 14 differ.
 * HeaderOut and HeaderIn wrap the filer for the two directions, and HeaderIn remembers the first
 * failed read, so that the long sequence needs no check after each value. The section frame calls
 * both walks from inside a callback.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/point2d.h"
#include "core/resbuf.h"
#include "filers/dwg_section_frame.h"
#include "database/header_vars.h"
#include "database/record_points.h"
#include "database/system_var.h"
#include "database/ucs_axes.h"
#include "filers/file_object.h"
#include "filers/filer_dwg.h"

namespace {

// Writing and reading pass the same two arrays to the section frame, so changing a byte here would
// make files already written unreadable.
constexpr std::uint8_t kStartSentinel[16] = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
                                             0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
constexpr std::uint8_t kEndSentinel[16] = {0x30, 0x84, 0xE0, 0xDC, 0x02, 0x21, 0xC7, 0x56,
                                           0xA0, 0x83, 0x97, 0x47, 0xB1, 0x92, 0xCC, 0xA0};

// Handle reference codes of the header: soft pointers to records and hard
// owners for the table control objects.
constexpr std::uint8_t kSoftPointer = 5;
// HeaderIn takes only the handle from a reference and never looks at its code, so a wrong code
// would not show when the program reads its own file.
constexpr std::uint8_t kHardOwner = 3;

// Bound for luprec and auprec alike, which are clamped on reading instead of refused.
constexpr short kLargestPrecision = 8;
// CEPSNTYPE 3 names a plot style by handle.
constexpr short kPlotStyleByHandle = 3;

// The writer's side: the bit codes with the header's handle conventions.
class HeaderOut {
 public:
  explicit HeaderOut(FcFilerDwg& filer) : filer_(filer) {}

  // Any nonzero value counts as set, and the callers compare with zero first: a flag field holding
  // 2 is written as 1 and comes back as 1.
  void Bit(bool on) { filer_.WriteBit(on ? 1 : 0); }
  void Short(short value) { filer_.WriteBitShort(value); }
  void Long(std::int32_t value) { filer_.WriteBitLong(value); }
  void Real(double value) { filer_.WriteBitDouble(value); }
  void Text(std::string_view text) { filer_.WriteText(text); }
  void Handle(std::uint8_t code, FcHandle handle) { filer_.WriteHandleRef(code, 0, handle); }
  // Takes three bit doubles in the file, which is why the reader can pass over a point as three
  // reals.
  void Point3(double x, double y, double z) { WriteDwgPoint3(filer_, {x, y}, z); }
  void Point3(const FcPoint2d& point) { WriteDwgPoint3(filer_, point); }
  void Raw2(const FcPoint2d& point) { WriteDwgRawPoint(filer_, point); }
  // The orthographic UCS block of a space: reference, view, base and six
  // origins, all empty.
  void EmptyOrthographicUcs() {
    Handle(kSoftPointer, 0);
    Short(0);
    Handle(kSoftPointer, 0);
    // Six origins of three coordinates give 18 reals. SkipOrthographicUcs has to pass over exactly
    // this block.
    for (int i = 0; i < 18; ++i) Real(0.0);
  }

 private:
  // Borrowed, not owned: the wrapper lives only as long as one callback of the section frame.
  FcFilerDwg& filer_;
};

// The reader's side. A value goes into its field only when it was read;
// after the first failure nothing more is read or stored.
class HeaderIn {
 public:
  explicit HeaderIn(FcFilerDwg& filer) : filer_(filer) {}

  bool Ok() const { return ok_; }

  template <typename Field>
  void Bit(Field& field) {
    // Read into a byte of its own first, so that the cast can serve fields of other types and a
    // failed read leaves the field untouched.
    std::uint8_t bit = 0;
    if (Take(filer_.ReadBit(bit))) field = static_cast<Field>(bit);
  }
  void Short(short& field) {
    std::int16_t value = 0;
    if (Take(filer_.ReadBitShort(value))) field = value;
  }
  // RC, sign-extended.
  void RawChar(short& field) {
    std::uint8_t value = 0;
    // The cast through a signed byte keeps negative values: 0xFF is stored as -1, where a plain
    // conversion would give 255.
    if (Take(filer_.ReadRawChar(value))) field = static_cast<std::int8_t>(value);
  }
  void Real(double& field) {
    double value = 0.0;
    if (Take(filer_.ReadBitDouble(value))) field = value;
  }
  void Text(FcFixedText& field) {
    std::string value;
    if (Take(filer_.ReadText(value))) field = value;
  }
  void Handle(FcHandle& field) {
    FcHandle value = 0;
    // The zero matches the one HeaderOut::Handle passes when it writes a reference.
    if (Take(filer_.ReadHandleRef(value, 0))) field = value;
  }
  // 3BD, of which the plane keeps x and y.
  void Point3(FcPoint2d& field) {
    FcPoint2d value;
    if (Take(ReadDwgPoint3(filer_, value))) field = value;
  }
  void Raw2(FcPoint2d& field) {
    FcPoint2d value;
    if (Take(ReadDwgRawPoint(filer_, value))) field = value;
  }

  // Values that go through their variable's rule, as a DXF header's do: a
  // value the rule refuses, or one that is not a number, leaves the
  // variable as it was.
  void ShortByName(FcSystemVar& vars, std::string_view name) {
    std::int16_t value = 0;
    if (!Take(filer_.ReadBitShort(value))) return;
    FcResBuf buffer;
    buffer.intValue = value;
    // A refusal by the rule does not touch ok_: the value was read in full, so the position is
    // right and reading goes on with the next variable.
    vars.SetVar(name, buffer);
  }
  void RealByName(FcSystemVar& vars, std::string_view name) {
    double value = 0.0;
    if (!Take(filer_.ReadBitDouble(value))) return;
    FcResBuf buffer;
    buffer.realValue = value;
    vars.SetVar(name, buffer);
  }
  void Point3ByName(FcSystemVar& vars, std::string_view name) {
    FcPoint2d value;
    // The rule is asked only after a good read; otherwise a failure would offer it the point's
    // initial value as if the file had held it.
    if (Take(ReadDwgPoint3(filer_, value))) PointByName(vars, name, value);
  }
  void Raw2ByName(FcSystemVar& vars, std::string_view name) {
    FcPoint2d value;
    if (Take(ReadDwgRawPoint(filer_, value))) PointByName(vars, name, value);
  }

  void SkipBits(int count) {
    std::uint8_t ignored = 0;
    for (int i = 0; i < count; ++i) Bit(ignored);
  }
  // Bit-coded shorts, longs and doubles vary in length with their value, so they can be passed
  // over only by decoding each one, not by moving the position a fixed distance.
  void SkipShorts(int count) {
    short ignored = 0;
    for (int i = 0; i < count; ++i) Short(ignored);
  }
  void SkipLongs(int count) {
    std::int32_t ignored = 0;
    for (int i = 0; i < count; ++i) Take(filer_.ReadBitLong(ignored));
  }
  void SkipReals(int count) {
    double ignored = 0.0;
    for (int i = 0; i < count; ++i) Real(ignored);
  }
  // Three points, for example, are nine reals.
  void SkipPoints3(int count) { SkipReals(3 * count); }
  void SkipTexts(int count) {
    FcFixedText ignored;
    for (int i = 0; i < count; ++i) Text(ignored);
  }
  void SkipHandles(int count) {
    FcHandle ignored = 0;
    for (int i = 0; i < count; ++i) Handle(ignored);
  }
  // Mirrors EmptyOrthographicUcs value by value: handle, short, handle, 18 reals. Change the two
  // together.
  void SkipOrthographicUcs() {
    SkipHandles(1);
    SkipShorts(1);
    SkipHandles(1);
    SkipReals(18);
  }

 private:
  // Once a read has failed, ok_ stays false and even a later good read returns false, so its value
  // is not stored. The argument is evaluated before the call, so the filer is still asked; the
  // latch guards the fields, not the position.
  bool Take(bool read) {
    ok_ = ok_ && read;
    return ok_;
  }
  // Sets x and y only, since the variables that come through here are points of the plane.
  static void PointByName(FcSystemVar& vars, std::string_view name, const FcPoint2d& point) {
    FcResBuf buffer;
    buffer.x = point.x;
    buffer.y = point.y;
    vars.SetVar(name, buffer);
  }

  FcFilerDwg& filer_;
  bool ok_ = true;
};

// Each value written here has its counterpart in ReadVariables on the release 2000 path. Variables
// the drawing does not keep are written as constants, because leaving one out would shift all that
// follow. To add or move a value, change both functions at the same place.
void WriteVariables(const FcSystemVar& vars, HeaderOut& out) {
  const FcHeaderHandles& handles = vars.HeaderHandles;
  // This real and the three coordinates of the next point are the four reals ReadVariables skips
  // first.
  out.Real(412148564080.0);
  out.Point3(1.0, 1.0, 1.0);
  for (int i = 0; i < 4; ++i) out.Text("");
  out.Long(24);
  out.Long(0);
  out.Handle(kSoftPointer, 0);
  out.Bit(true);  // DIMASO
  out.Bit(vars.dimsho != 0);
  out.Bit(vars.plinegen != 0);
  out.Bit(vars.orthomode != 0);
  out.Bit(false);  // REGENMODE
  out.Bit(true);   // FILLMODE
  out.Bit(vars.qtextmode != 0);
  out.Bit(false);  // PSLTSCALE
  out.Bit(false);  // LIMCHECK
  out.Bit(true);   // USRTIMER
  out.Bit(vars.skpoly != 0);
  out.Bit(vars.angdir != 0);
  out.Bit(vars.splframe != 0);
  out.Bit(vars.mirrtext != 0);
  out.Bit(false);  // WORLDVIEW
  // The reader passes over these three bits, so what a file says of them does not reach the
  // drawing.
  for (int i = 0; i < 3; ++i) out.Bit(true);  // TILEMODE, PLIMCHECK, VISRETAIN
  out.Bit(true);   // DISPSILH
  out.Bit(false);  // PELLIPSE
  out.Short(0);    // PROXYGRAPHICS
  out.Short(3020);  // TREEDEPTH
  out.Short(vars.lunits);
  out.Short(vars.luprec);
  out.Short(vars.aunits);
  out.Short(vars.auprec);
  out.Short(vars.attmode);
  out.Short(vars.pdmode);
  // Bit shorts like the values around them; the reader stores these five as they come, with no
  // rule applied.
  for (short value : {vars.useri1, vars.useri2, vars.useri3, vars.useri4, vars.useri5}) out.Short(value);
  out.Short(vars.splinesegs);
  for (int i = 0; i < 5; ++i) out.Short(6);  // SURFU, SURFV, SURFTYPE, SURFTAB1, SURFTAB2
  out.Short(vars.splinetype);
  for (short value : {3, 70, 0, 64, 4}) out.Short(value);  // SHADEDGE .. ISOLINES
  out.Short(vars.cmljust);
  out.Short(50);  // TEXTQLTY
  for (double value : {vars.ltscale, vars.textsize, vars.tracewid, vars.sketchinc, vars.filletrad}) out.Real(value);
  out.Real(0.0);  // THICKNESS
  for (double value : {vars.angbase, vars.pdsize, vars.plinewid}) out.Real(value);
  for (double value : {vars.userr1, vars.userr2, vars.userr3, vars.userr4, vars.userr5}) out.Real(value);
  for (double value : {vars.chamfera, vars.chamferb, vars.chamferc, vars.chamferd}) out.Real(value);
  out.Real(0.5);  // FACETRES
  out.Real(vars.cmlscale);
  out.Real(vars.celtscale);
  out.Text(".");  // MENUNAME
  // Eight longs whatever the drawing's history; the reader skips the same eight.
  for (int i = 0; i < 8; ++i) out.Long(0);  // the dates and timers
  out.Short(vars.cecolor);
  // The seed is the next handle to give out and refers to no record, hence code 0 instead of a
  // pointer code.
  out.Handle(0, vars.handseed);
  for (FcHandle handle : {handles.currentLayer, handles.currentTextStyle, handles.currentLinetype,
                          handles.currentDimStyle, handles.currentMlineStyle})
    out.Handle(kSoftPointer, handle);

  // Paper space.
  out.Real(0.0);  // PSVPSCALE
  // These three points are fixed and skipped on reading; of paper space only the two limits below
  // are taken from the drawing and read back.
  out.Point3(0.0, 0.0, 0.0);
  out.Point3(0.0, 0.0, 0.0);
  out.Point3(1.0, 1.0, 0.0);
  out.Raw2(vars.PaperLimMin());
  out.Raw2(vars.PaperLimMax());
  out.Real(0.0);
  // An origin and two axis directions: paper space is written with the world axes.
  out.Point3(0.0, 0.0, 0.0);
  out.Point3(1.0, 0.0, 0.0);
  out.Point3(0.0, 1.0, 0.0);
  out.Handle(kSoftPointer, 0);
  out.EmptyOrthographicUcs();

  // Model space.
  out.Point3(vars.insbase);
  out.Point3(vars.extmin);
  out.Point3(vars.extmax);
  out.Raw2(vars.limmin);
  out.Raw2(vars.limmax);
  out.Real(0.0);  // ELEVATION
  // Origin, x axis and y axis, in the order in which ReadVariables collects them for SetUcsAxes.
  out.Point3(vars.ucsorg);
  out.Point3(vars.ucsxdir);
  out.Point3(vars.ucsydir);
  out.Handle(kSoftPointer, 0);
  out.EmptyOrthographicUcs();

  // Release 2000 has these two texts ahead of the dimension reals; in releases 13 and 14 they come
  // after dimgap, which is why the reader handles them in two places.
  out.Text(vars.dimpost.str());
  out.Text(vars.dimapost.str());
  for (double value : {vars.dimscale, vars.dimasz, vars.dimexo, vars.dimdli, vars.dimexe, vars.dimrnd,
                       vars.dimdle, vars.dimtp, vars.dimtm})
    out.Real(value);
  for (std::uint8_t flag : {vars.dimtol, vars.dimlim, vars.dimtih, vars.dimtoh, vars.dimse1, vars.dimse2})
    out.Bit(flag != 0);
  for (short value : {vars.dimtad, vars.dimzin, vars.dimazin}) out.Short(value);
  for (double value : {vars.dimtxt, vars.dimcen, vars.dimtsz, vars.dimaltf, vars.dimlfac, vars.dimtvp,
                       vars.dimtfac, vars.dimgap})
    out.Real(value);
  out.Real(vars.dimaltrnd);
  out.Bit(vars.dimalt != 0);
  out.Short(vars.dimaltd);
  for (std::uint8_t flag : {vars.dimtofl, vars.dimsah, vars.dimtix, vars.dimsoxd}) out.Bit(flag != 0);
  for (short value : {vars.dimclrd, vars.dimclre, vars.dimclrt}) out.Short(value);
  // Eleven shorts in file order. The reader's list of field addresses has to name the same eleven
  // in the same order, or values land silently in the wrong variables.
  for (short value : {vars.dimadec, vars.dimdec, vars.dimtdec, vars.dimaltu, vars.dimalttd, vars.dimaunit,
                      vars.dimfrac, vars.dimlunit, vars.dimdsep, vars.dimtmove, vars.dimjust})
    out.Short(value);
  out.Bit(vars.dimsd1 != 0);
  out.Bit(vars.dimsd2 != 0);
  for (short value : {vars.dimtolj, vars.dimtzin, vars.dimaltz, vars.dimalttz}) out.Short(value);
  out.Bit(vars.dimupt != 0);
  out.Short(vars.dimatfit);
  // Written from the header's handles, but the reader passes over all five.
  for (FcHandle handle : {handles.dimTextStyle, handles.dimLeaderBlock, handles.dimBlock, handles.dimBlock1,
                          handles.dimBlock2})
    out.Handle(kSoftPointer, handle);
  out.Short(vars.dimlwd);
  out.Short(vars.dimlwe);

  // These ten handles and the three after them are read back as one list of thirteen, since the
  // reader does not care about the change of code.
  for (FcHandle handle : {handles.blockControl, handles.layerControl, handles.textStyleControl,
                          handles.linetypeControl, handles.viewControl, handles.ucsControl,
                          handles.viewportControl, handles.appIdControl, handles.dimStyleControl,
                          handles.viewportEntityHeaderControl})
    out.Handle(kHardOwner, handle);
  out.Handle(kSoftPointer, handles.groupDictionary);
  out.Handle(kSoftPointer, handles.mlineStyleDictionary);
  out.Handle(kHardOwner, handles.namedObjectDictionary);
  out.Short(0);  // TSTACKALIGN
  out.Short(0);  // TSTACKSIZE
  out.Text("");  // HYPERLINKBASE
  out.Text("");  // STYLESHEET
  for (FcHandle handle : {handles.layoutDictionary, handles.plotSettingsDictionary, handles.plotStyleDictionary})
    out.Handle(kSoftPointer, handle);
  out.Long(10781);  // flags word
  out.Short(vars.insunits);
  // Has to stay other than 3 as long as no handle is written after it: with 3 the reader would
  // take the start of the next text for a handle.
  out.Short(0);     // CEPSNTYPE
  out.Text("{FDEAD578-A652-11D2-9A35-0060089B3A3F}");
  out.Text("{B60E892E-AFAE-48A4-BD27-3B105CCEDC31}");
  for (FcHandle handle : {handles.paperSpaceBlock, handles.modelSpaceBlock, handles.byLayerLinetype,
                          handles.byBlockLinetype, handles.continuousLinetype})
    out.Handle(kSoftPointer, handle);
  // The reader asks for these four closing shorts only when data remains before the section's end.
  for (int i = 0; i < 4; ++i) out.Short(0);
}

// The dimension variables of a release 13 or 14 header, which keeps them
// in one block of its own.
void ReadOldDimensionBlock(FcSystemVar& vars, HeaderIn& in) {
  // Eleven flags stand together here, whereas release 2000 spreads them among the other dimension
  // values.
  for (std::uint8_t* flag : {&vars.dimtol, &vars.dimlim, &vars.dimtih, &vars.dimtoh, &vars.dimse1, &vars.dimse2,
                             &vars.dimalt, &vars.dimtofl, &vars.dimsah, &vars.dimtix, &vars.dimsoxd})
    in.Bit(*flag);
  // The small numbers of this block take one raw byte each, while release 2000 stores the same
  // variables as bit shorts.
  in.RawChar(vars.dimaltd);
  in.RawChar(vars.dimzin);
  in.Bit(vars.dimsd1);
  in.Bit(vars.dimsd2);
  in.RawChar(vars.dimtolj);
  in.RawChar(vars.dimjust);
  // Read to keep the position and then dropped: dimatfit keeps its value when an older header is
  // read.
  short dimfit = 0;
  in.RawChar(dimfit);
  in.Bit(vars.dimupt);
  for (short* value : {&vars.dimtzin, &vars.dimaltz, &vars.dimalttz, &vars.dimtad}) in.RawChar(*value);
  // dimunit is read for these releases only. Release 2000 has dimlunit, dimfrac and dimdsep in its
  // place, and an older header leaves those three as they were.
  for (short* value : {&vars.dimunit, &vars.dimaunit, &vars.dimdec, &vars.dimtdec, &vars.dimaltu, &vars.dimalttd})
    in.Short(*value);
  in.SkipHandles(1);  // DIMTXSTY
}

// One walk serves both layouts, with a branch wherever one release has a value the other lacks.
// Nothing is undone on a failure: fields read before it keep their new values, and the caller
// learns of it through in.Ok().
void ReadVariables(FcSystemVar& vars, HeaderIn& in, bool release2000) {
  const bool release13or14 = !release2000;
  FcHeaderHandles& handles = vars.HeaderHandles;
  // One real and one point of three coordinates.
  in.SkipReals(4);
  in.SkipTexts(4);
  in.SkipLongs(2);
  if (release13or14) in.SkipShorts(1);
  in.SkipHandles(1);
  in.SkipBits(1);  // DIMASO
  in.Bit(vars.dimsho);
  if (release13or14) in.SkipBits(1);  // DIMSAV
  in.Bit(vars.plinegen);
  in.Bit(vars.orthomode);
  in.SkipBits(1);  // REGENMODE
  in.SkipBits(1);  // FILLMODE
  in.Bit(vars.qtextmode);
  in.SkipBits(2);  // PSLTSCALE, LIMCHECK
  if (release13or14) in.SkipBits(1);  // BLIPMODE
  in.SkipBits(1);  // USRTIMER
  in.Bit(vars.skpoly);
  in.Bit(vars.angdir);
  in.Bit(vars.splframe);
  if (release13or14) in.SkipBits(2);  // ATTREQ, ATTDIA
  in.Bit(vars.mirrtext);
  in.SkipBits(1);  // WORLDVIEW
  if (release13or14) in.SkipBits(1);  // WIREFRAME
  in.SkipBits(3);  // TILEMODE, PLIMCHECK, VISRETAIN
  if (release13or14) in.SkipBits(1);  // DELOBJ
  in.SkipBits(2);  // DISPSILH, PELLIPSE
  in.SkipShorts(1);  // PROXYGRAPHICS
  if (release13or14) in.SkipShorts(1);  // DRAGMODE
  in.SkipShorts(1);  // TREEDEPTH
  in.ShortByName(vars, "lunits");
  in.Short(vars.luprec);
  in.ShortByName(vars, "aunits");
  in.Short(vars.auprec);
  // Read without a rule and then brought into range, so that an odd precision is corrected and not
  // refused: 12 becomes 8 and -1 becomes 0. After a failed read this clamps the value the variable
  // already had.
  vars.luprec = std::clamp<short>(vars.luprec, 0, kLargestPrecision);
  vars.auprec = std::clamp<short>(vars.auprec, 0, kLargestPrecision);
  if (release13or14) {
    short osmode = 0;
    in.Short(osmode);
    // The check matters because osmode starts at 0 here: without it, a failed read would clear the
    // drawing's setting. The cast keeps all 16 bits, so a stored -1 becomes 65535.
    if (in.Ok()) vars.osmode = static_cast<std::uint16_t>(osmode);
  }
  in.ShortByName(vars, "attmode");
  if (release13or14) in.ShortByName(vars, "coords");
  in.Short(vars.pdmode);
  if (release13or14) in.SkipShorts(1);  // PICKSTYLE
  for (short* value : {&vars.useri1, &vars.useri2, &vars.useri3, &vars.useri4, &vars.useri5}) in.Short(*value);
  in.ShortByName(vars, "splinesegs");
  in.SkipShorts(5);  // SURFU .. SURFTAB2
  in.ShortByName(vars, "splinetype");
  in.SkipShorts(5);  // SHADEDGE .. ISOLINES
  in.ShortByName(vars, "cmljust");
  in.SkipShorts(1);  // TEXTQLTY
  // The names are listed in file order, not by subject; sorting them would give each variable
  // another one's value.
  for (std::string_view name : {"ltscale", "textsize", "tracewid", "sketchinc", "filletrad"}) in.RealByName(vars, name);
  in.SkipReals(1);  // THICKNESS
  for (std::string_view name : {"angbase", "pdsize", "plinewid", "userr1", "userr2", "userr3", "userr4", "userr5",
                                "chamfera", "chamferb", "chamferc", "chamferd"})
    in.RealByName(vars, name);
  in.SkipReals(1);  // FACETRES
  in.RealByName(vars, "cmlscale");
  in.RealByName(vars, "celtscale");
  in.SkipTexts(1);  // MENUNAME
  in.SkipLongs(8);
  in.ShortByName(vars, "cecolor");
  // Stored as read, with no rule applied, like the other handles of the header.
  in.Handle(vars.handseed);
  for (FcHandle* handle : {&handles.currentLayer, &handles.currentTextStyle, &handles.currentLinetype,
                           &handles.currentDimStyle, &handles.currentMlineStyle})
    in.Handle(*handle);

  // Paper space.
  if (release2000) in.SkipReals(1);  // PSVPSCALE
  // Nine reals, the points the writer fills with constants.
  in.SkipPoints3(3);
  in.Raw2ByName(vars, "plimmin");
  in.Raw2ByName(vars, "plimmax");
  in.SkipReals(1);
  in.SkipPoints3(3);
  in.SkipHandles(1);
  // Releases 13 and 14 have no such block, neither here nor for model space below.
  if (release2000) in.SkipOrthographicUcs();

  // Model space.
  in.Point3ByName(vars, "InsBase");
  in.Point3ByName(vars, "extmin");
  in.Point3ByName(vars, "extmax");
  in.Raw2ByName(vars, "limmin");
  in.Raw2ByName(vars, "limmax");
  in.SkipReals(1);  // ELEVATION
  // Collected in locals because SetUcsAxes takes the origin and both axes together; storing them
  // one by one could leave a half-changed UCS.
  FcPoint2d origin;
  FcPoint2d xDir{1.0, 0.0};
  FcPoint2d yDir{0.0, 1.0};
  in.Point3(origin);
  in.Point3(xDir);
  in.Point3(yDir);
  // After a failed read the locals may still hold their starting values, such as the axes (1,0)
  // and (0,1), and using them would replace the drawing's UCS with one that no file gave.
  if (in.Ok()) {
    SetUcsAxes(vars, origin, xDir, yDir);
  }
  in.SkipHandles(1);  // UCSNAME
  if (release2000) {
    in.SkipOrthographicUcs();
    in.Text(vars.dimpost);
    in.Text(vars.dimapost);
  } else {
    // The older block brings the flags and small numbers all at once; the branches below then read
    // only what it does not hold.
    ReadOldDimensionBlock(vars, in);
  }

  // These nine reals stand at the same place in both layouts, so they are read outside the
  // branches.
  for (double* value : {&vars.dimscale, &vars.dimasz, &vars.dimexo, &vars.dimdli, &vars.dimexe, &vars.dimrnd,
                        &vars.dimdle, &vars.dimtp, &vars.dimtm})
    in.Real(*value);
  if (release2000) {
    for (std::uint8_t* flag : {&vars.dimtol, &vars.dimlim, &vars.dimtih, &vars.dimtoh, &vars.dimse1, &vars.dimse2})
      in.Bit(*flag);
    for (short* value : {&vars.dimtad, &vars.dimzin, &vars.dimazin}) in.Short(*value);
  }
  for (double* value : {&vars.dimtxt, &vars.dimcen, &vars.dimtsz, &vars.dimaltf, &vars.dimlfac, &vars.dimtvp,
                        &vars.dimtfac, &vars.dimgap})
    in.Real(*value);
  if (release13or14) {
    // The older header names the dimension blocks by text. Release 2000 refers to them by handle,
    // and those handles are skipped below, so dimblk, dimblk1 and dimblk2 are set here only.
    for (FcFixedText* text : {&vars.dimpost, &vars.dimapost, &vars.dimblk, &vars.dimblk1, &vars.dimblk2})
      in.Text(*text);
  } else {
    in.Real(vars.dimaltrnd);
    in.Bit(vars.dimalt);
    in.Short(vars.dimaltd);
    for (std::uint8_t* flag : {&vars.dimtofl, &vars.dimsah, &vars.dimtix, &vars.dimsoxd}) in.Bit(*flag);
  }
  for (short* value : {&vars.dimclrd, &vars.dimclre, &vars.dimclrt}) in.Short(*value);
  if (release2000) {
    // Has to keep the order of the writer's list; all are plain shorts, so a swap would go
    // unnoticed by the compiler and by the read itself.
    for (short* value : {&vars.dimadec, &vars.dimdec, &vars.dimtdec, &vars.dimaltu, &vars.dimalttd,
                         &vars.dimaunit, &vars.dimfrac, &vars.dimlunit, &vars.dimdsep, &vars.dimtmove,
                         &vars.dimjust})
      in.Short(*value);
    in.Bit(vars.dimsd1);
    in.Bit(vars.dimsd2);
    for (short* value : {&vars.dimtolj, &vars.dimtzin, &vars.dimaltz, &vars.dimalttz}) in.Short(*value);
    in.Bit(vars.dimupt);
    // Values the program has no use for (a lineweight by layer or block)
    // leave the variable as it was.
    short atfit = vars.dimatfit;
    in.Short(atfit);
    // Needs no check of Ok(): atfit started as the present value, so after a failed read the
    // setter is only given back what the variable had.
    vars.SetDimatfit(atfit);
    in.SkipHandles(5);  // the dimension records
    short lineweight = vars.dimlwd;
    in.Short(lineweight);
    vars.SetDimlwd(lineweight);
    // Has to be loaded again before the second read; otherwise a failure there would hand dimlwd's
    // value to dimlwe.
    lineweight = vars.dimlwe;
    in.Short(lineweight);
    vars.SetDimlwe(lineweight);
  }

  // The ten table controls and three dictionaries, which the writer puts out in three steps with
  // differing codes.
  for (FcHandle* handle : {&handles.blockControl, &handles.layerControl, &handles.textStyleControl,
                           &handles.linetypeControl, &handles.viewControl, &handles.ucsControl,
                           &handles.viewportControl, &handles.appIdControl, &handles.dimStyleControl,
                           &handles.viewportEntityHeaderControl, &handles.groupDictionary,
                           &handles.mlineStyleDictionary, &handles.namedObjectDictionary})
    in.Handle(*handle);
  if (release2000) {
    in.SkipShorts(2);  // TSTACKALIGN, TSTACKSIZE
    in.SkipTexts(2);   // HYPERLINKBASE, STYLESHEET
    for (FcHandle* handle : {&handles.layoutDictionary, &handles.plotSettingsDictionary, &handles.plotStyleDictionary})
      in.Handle(*handle);
    in.SkipLongs(1);   // flags word
    short units = vars.insunits;
    in.Short(units);
    // Units outside 0 to 20 leave the variable alone: 20 is taken, 21 and -1 are not. After a
    // failed read, units still holds the old value, so the assignment changes nothing.
    if (units >= 0 && units <= 20) vars.insunits = units;
    short plotStyleType = 0;
    in.Short(plotStyleType);
    // The handle is in the file only for this type. Passing over it in other cases, or missing it
    // in this one, would misplace the two texts and the handles behind them.
    if (plotStyleType == kPlotStyleByHandle) in.SkipHandles(1);
    in.SkipTexts(2);  // the GUIDs
  }
  // Both layouts end their variables with these five, so they too are read outside the branches.
  for (FcHandle* handle : {&handles.paperSpaceBlock, &handles.modelSpaceBlock, &handles.byLayerLinetype,
                           &handles.byBlockLinetype, &handles.continuousLinetype})
    in.Handle(*handle);
}

}  // namespace

int WriteDwgHeader(const FcSystemVar& vars, FcFilerDwg& filer, DwgSectionLocator& locator) {
  // The body is written from a callback so that the frame can surround it with the sentinels and
  // record the section's address and size in the locator.
  WriteDwgSectionFrame(filer, kStartSentinel, kEndSentinel, locator, [&vars, &filer] {
    HeaderOut out(filer);
    WriteVariables(vars, out);
  });
  return 0;
}

int ReadDwgHeader(FcSystemVar& vars, FcFilerDwg& filer, const DwgSectionLocator& locator) {
  return ReadDwgSectionFrame(filer, locator, kStartSentinel, kEndSentinel, [&vars, &filer](std::int64_t end) {
    HeaderIn in(filer);
    // Versions later than 2000 take the release 2000 layout as well; anything earlier is read as
    // release 13 or 14.
    ReadVariables(vars, in, filer.GetVersion() >= FcFilerDwg::kVersion2000);
    // The closing shorts may be absent, so they are skipped only if the position is still before
    // the end. Once begun, all four must be readable, or the whole read counts as failed.
    if (in.Ok() && filer.GetFile()->GetPosition() < end) in.SkipShorts(4);
    // False here tells the frame that a value could not be read, though the variables already set
    // stay set.
    return in.Ok();
  });
}
