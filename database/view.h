#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/handle.h"
#include "core/point2d.h"
#include "database/symbol_list.h"

// A point or direction in space, as a named view keeps it.
struct FcViewPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  bool operator==(const FcViewPoint&) const = default;
};

// A named view: the window, the direction it is seen from, the lens and
// clipping, and the UCS that may go with it. The program does not draw
// with a named view; it keeps each one as the file gave it, so that a
// drawing opened and saved still holds its views.
class FcView : public FcObject {
 public:
  static constexpr DwgObjectType kDwgType = 61;
  // Flags (group 70). A DWG record keeps only the paper-space one; the
  // bit it has for the referenced flag other programs set whatever their
  // DXF form says.
  static constexpr std::int16_t kPaperSpace = 1;
  static constexpr std::int16_t kXrefDependent = 16;
  // View mode (group 71): what the DWG record stores of it.
  static constexpr std::int16_t kPerspective = 1;
  static constexpr std::int16_t kFrontClip = 2;
  static constexpr std::int16_t kBackClip = 4;
  static constexpr std::int16_t kFrontClipNotAtEye = 16;

  FcView();
  static FcObject* Create();

  int WriteDxf(FcFiler& filer) override;
  // After the group 0: 0; 1 for a malformed record or one without a name;
  // 2 for extended data that cannot be read.
  int ReadDxf(FcFiler& filer) override;
  int WriteDwg(FcFilerDwg& filer) override;
  // A record of an external reference stops after its name, marked so.
  int ReadDwg(FcFilerDwg& filer) override;

  const std::string& GetName() const { return name_; }
  void SetName(std::string_view name);
  std::int16_t GetFlags() const { return flags_; }
  void SetFlags(std::int16_t flags) { flags_ = flags; }
  bool IsXrefDependent() const { return (flags_ & kXrefDependent) != 0; }
  void SetXrefDependent(bool dependent) {
    flags_ = static_cast<std::int16_t>(dependent ? flags_ | kXrefDependent : flags_ & ~kXrefDependent);
  }

  FcPoint2d centre{0.0, 0.0};
  double height = 1.0;
  double width = 1.0;
  FcViewPoint target;
  // From the target towards the eye.
  FcViewPoint direction{0.0, 0.0, 1.0};
  double twist = 0.0;  // radians
  double lensLength = 50.0;
  double frontClip = 0.0;
  double backClip = 0.0;
  std::int16_t viewMode = 0;
  std::int16_t renderMode = 0;
  // The UCS fields below are written only for a view that has its own UCS.
  bool hasUcs = false;
  FcViewPoint ucsOrigin;
  FcViewPoint ucsXAxis{1.0, 0.0, 0.0};
  FcViewPoint ucsYAxis{0.0, 1.0, 0.0};
  double ucsElevation = 0.0;
  std::int16_t orthographicType = 0;
  // Records of the UCS table; a handle the table no longer holds is
  // written as none.
  FcHandle namedUcs = 0;
  FcHandle baseUcs = 0;

 private:
  // Tells the table, which finds the record by handle.
  void NoteHandleChanged(FcHandle old) override { NoteRecordHandleChanged(*this, old); }
  std::string name_;
  std::int16_t flags_ = 0;
};

// The VIEW table: the drawing's named views, in the order the file gave
// them.
class FcViewList : public FcSymbolList {
 public:
  static constexpr DwgObjectType kDwgType = 60;

  FcViewList();

  FcView* GetAt(int index) const { return static_cast<FcView*>(GetRecordAt(index)); }
  // A default view of that name appended without a handle; null when it
  // cannot be made.
  FcView* AddNamed(std::string_view name);
  // The first view of that name by the multibyte-aware comparison.
  FcView* FindByName(std::string_view name) const;

  int WriteDxf(FcFiler& filer) override;
  // Entered after the group 0 "TABLE" and its name.
  int ReadDxf(FcFiler& filer) override;
  int ReadDwg(FcFilerDwg& filer) override;

 protected:
  std::string_view RecordName(const FcObject& record) const override;
  void RenameRecord(FcObject& record, std::string_view name) override;

 private:
  std::unique_ptr<FcObject> MakeRecord();
  // Views without a name and those of external references are dropped on
  // reading.
  static bool KeepRecord(const FcObject& record);
};
