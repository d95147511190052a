#pragma once

#include "core/point2d.h"
#include "database/entity.h"

class FcFiler;
class FcFilerDwg;
struct FcResBuf;

// A full circle by centre and radius, in world coordinates. A zero radius
// is kept as read; a radius or centre that is not a finite number is
// refused by the readers.
class FcCircle : public FcEntity {
 public:
  static constexpr DwgObjectType kDwgType = 18;
  static constexpr const char* kRecordName = "CIRCLE";
  static constexpr const char* kSubclassMarker = "AcDbCircle";

  FcCircle();
  FcCircle(const FcCircle& other);
  FcCircle& operator=(const FcCircle&) = delete;
  // Registered as "FcCircle" and "CIRCLE"; null when it cannot be allocated.
  static FcObject* Create();

  using FcEntity::Copy;
  using FcEntity::CopyFromOtherGraph;

  int WriteDxf(FcFiler& filer) override;
  // Groups 10, 40 and 210; a circle given in a plane of its own, as one
  // whose extrusion is (0, 0, -1) and was drawn seen from below, has its
  // centre brought to where it lies seen from above. A tilted circle keeps
  // its radius: seen from above it is an ellipse whose major radius that is.
  int ReadDxf(FcFiler& filer) override;
  bool Draw(FcDrawSink* sink) override;
  bool DrawsOnlyItself() const override { return true; }
  bool DrawChangesNothing() const override { return true; }
  FcEntity* Clone() const override;
  // Centre and radius of another circle or arc.
  void Copy(const FcEntity* other) override;
  FcEntity* CloneFromOtherGraph(FcGraph& target) const override;
  void CopyFromOtherGraph(const FcEntity* other, FcGraph& target) override;
  // The radius follows the image of the unit x vector, so a non-uniform
  // matrix leaves a circle of that radius.
  void Transform(const FcMatrix2d& matrix) override;
  // The common lines, centre and radius; a circle adds circumference and
  // area.
  void List() override;
  double GetLength() const override;
  double GetArea() const override;
  // Centre (0), then the quadrant points at 0, 90, 180 and 270 degrees.
  void GetGripPoints(FcPoint2dArray& points) override;
  // The centre grip moves the centre; a quadrant grip sets the radius to the
  // distance of its moved point, unless that lands on the centre.
  int MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) override;
  void GetStretchPoints(FcPoint2dArray& points) override;
  int MoveStretchPoints(const CIntArray& indices, const FcPoint2d& offset) override;
  void WriteDwgData(FcFilerDwg& filer) override;
  // 0, or 2 when the data end first or hold no finite circle.
  int ReadDwgData(FcFilerDwg& filer) override;
  // Two half circles, only under a matrix that keeps circles circular.
  void GetBoundarySegments(const FcMatrix2d& matrix, GeomSegmentList& segments) override;
  // One full arc record, or the centre and quadrant points under a matrix
  // that does not keep circles circular.
  void GetSnapSegments(int mode, const FcPoint2d& pickPoint, int subIndex,
                       const FcMatrix2d& matrix, GeomSegmentList& segments) override;

  const FcPoint2d& GetCenter() const { return centre_; }
  void SetCenter(const FcPoint2d& centre) { centre_ = centre; }
  double GetRadius() const { return radius_; }
  void SetRadius(double radius) { radius_ = radius; }

 protected:
  FcCircle(const char* recordName, EntityKind kind, DwgObjectType dwgType);

  // The plane a file's record gives the circle in: its extrusion and the
  // elevation of its centre (see PlanViewMatrix).
  struct FilePlane {
    double normal[3] = {0.0, 0.0, 1.0};
    double elevation = 0.0;
  };

  // The circle's own DXF groups.
  int ReadCircleGroup(const FcResBuf& group, FilePlane& plane);
  // The circle's DWG data; false when it ends first.
  bool ReadDwgCircle(FcFilerDwg& filer, FilePlane& plane);
  // Whether centre and radius are finite numbers and the radius not
  // negative.
  bool HasValidCircle() const;

 private:
  void CopyOwnFields(const FcEntity* other);
  // The record of the arc from start to end angle through a matrix that
  // keeps circles circles.
  GeomSegment ArcSegment(const FcMatrix2d& matrix, int snapModes, double startAngle, double endAngle) const;

  FcPoint2d centre_;
  double radius_ = 0.0;
};

// Whether an extrusion read from a file is (0, 0, -1) within the tolerance.
bool IsReversedExtrusion(double x, double y, double z);
