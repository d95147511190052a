#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/matrix2d.h"
#include "core/point2d.h"
#include "database/entity.h"

class FcBlock;
class FcLayer;

// The deepest nesting of block references that is drawn, snapped to,
// searched or extracted; deeper references are passed over, so that no
// chain of blocks can exhaust the stack.
inline constexpr int kMaxInsertNesting = 64;
// An array of more cells than this draws and answers for its first cell
// only, told as a reference past kMaxInsertDraws is, and cannot be
// exploded: the copies would never end.
inline constexpr std::int64_t kMaxInsertCells = 100000;
// The most entities one outermost reference draws through its block and
// every reference nested in it. Arrays of references to arrays, or blocks
// that each insert the next twice, multiply their copies: bounded by the
// depth alone, one reference could ask for billions. The rest of such a
// reference is left out, with the message below; a block of more entities
// still draws whole once.
inline constexpr std::int64_t kMaxInsertDraws = 1000000;
inline constexpr const char* kInsertTooLargeMessage =
    "The block reference has too many copies to display: only part of it is shown.";

// The smallest size of a scale a reference keeps: one nearer zero flattens
// the block to nothing and cannot be turned back.
inline constexpr double kInsertLeastScale = 1e-7;

// A block placed with an insertion point, x and y scales and a rotation,
// repeated over an array of rows and columns. Its block's entities are drawn
// through a matrix per cell and never copied per reference. Attributes
// follow it in its owner's entity list, closed by a SEQEND.
class FcInsert : public FcEntity {
 public:
  static constexpr DwgObjectType kDwgType = 7;
  // A reference of more than one row or column is a record of its own in
  // DWG files: the plain record has no room for the array.
  static constexpr DwgObjectType kDwgTypeArray = 8;
  static constexpr const char* kRecordName = "INSERT";
  static constexpr const char* kSubclassMarker = "AcDbBlockReference";
  // Other writers mark a reference repeated in rows and columns so.
  static constexpr const char* kArraySubclassMarker = "AcDbMInsertBlock";

  FcInsert();
  FcInsert(const FcInsert& other);
  FcInsert& operator=(const FcInsert&) = delete;
  // Registered as "FcInsert" and "INSERT"; null when it cannot be allocated.
  static FcObject* Create();

  using FcEntity::Copy;
  using FcEntity::CopyFromOtherGraph;

  // Writes nothing and answers kFcStatusEnd when the block cannot be found,
  // so that its set leaves out the record's extended data and attributes too.
  int WriteDxf(FcFiler& filer) override;
  int ReadDxf(FcFiler& filer) override;
  FcEntity* FindObjectByHandle(FcHandle handle) override;
  bool Draw(FcDrawSink* sink) override;
  void MarkReferences() override;
  FcEntity* Clone() const override;
  void Copy(const FcEntity* other) override;
  FcEntity* CloneFromOtherGraph(FcGraph& target) const override;
  // The block is bound by name in the target drawing.
  void CopyFromOtherGraph(const FcEntity* other, FcGraph& target) override;
  void Transform(const FcMatrix2d& matrix) override;
  void List() override;
  // Transformed copies of the block's entities, cell by cell; refused with
  // a message for unequal scales.
  bool Explode(FcEntitySets& target) override;
  // The insertion point (0).
  void GetGripPoints(FcPoint2dArray& points) override;
  // Moves the insertion point whatever grips are selected.
  int MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) override;
  void WriteDwgData(FcFilerDwg& filer) override;
  void WriteDwgHandles(FcFilerDwg& filer, FcHandle firstAttribute, FcHandle lastAttribute,
                       FcHandle seqend) override;
  int ReadDwgData(FcFilerDwg& filer) override;
  int ReadDwgHandles(FcFilerDwg& filer, FcHandle& firstAttribute, FcHandle& lastAttribute,
                     FcHandle& seqend) override;
  void GetBoundarySegments(const FcMatrix2d& matrix, GeomSegmentList& segments) override;
  // The insertion point, answering insertion snap.
  void GetSnapSegments(int mode, const FcPoint2d& pickPoint, int subIndex, const FcMatrix2d& matrix,
                       GeomSegmentList& segments) override;
  // The snap records of the block entity of that handle drawn in the cell.
  void GetBlockSnapSegments(int mode, const FcPoint2d& pickPoint, FcHandle subEntity, int subIndex,
                            int cellNumber, const FcMatrix2d& matrix, GeomSegmentList& segments) override;
  FcBlock* GetReferencedBlock() const override;
  FcHandle GetReferencedBlockHandle() const override { return blockRecordHandle_; }
  std::string_view GetReferencedBlockName() const override;
  // A reference read from DXF names its block until it is first bound.
  FcBlock* ReferencedBlockIn(const FcBlockList& table) const override;

  // The bound block, looked up by handle (else by name) in the owner's
  // drawing whenever the one found before has left the table.
  FcBlock* GetBlockRecord() const;
  // Binds by name in the owner's drawing; an unknown name changes nothing.
  void SetBlockName(std::string_view name);
  // Binds to the block and marks it shared; null is ignored.
  void SetBlockRecord(FcBlock* block);
  const std::string& GetBlockName() const { return blockName_.str(); }
  FcHandle GetBlockRecordHandle() const { return blockRecordHandle_; }

  // Maps block coordinates into the reference's space for the cell.
  FcMatrix2d CellMatrix(int row, int column) const;
  // Rows times columns, or 1 for an array past kMaxInsertCells.
  std::int64_t DrawnCellCount() const;

  const FcPoint2d& GetInsertionPoint() const { return insertion_; }
  void SetInsertionPoint(const FcPoint2d& point) { insertion_ = point; }
  double GetXScale() const { return xScale_; }
  double GetYScale() const { return yScale_; }
  // Values within kInsertLeastScale of zero are ignored.
  void SetXScale(double scale);
  void SetYScale(double scale);
  // Radians.
  double GetRotation() const { return rotation_; }
  void SetRotation(double rotation) { rotation_ = rotation; }
  int GetRows() const { return array_ != nullptr ? array_->rows : 1; }
  int GetColumns() const { return array_ != nullptr ? array_->columns : 1; }
  // Counts below 1 are taken as 1.
  void SetRows(int rows);
  void SetColumns(int columns);
  double GetRowSpacing() const { return array_ != nullptr ? array_->rowSpacing : 1.0; }
  double GetColumnSpacing() const { return array_ != nullptr ? array_->columnSpacing : 1.0; }
  void SetRowSpacing(double spacing);
  void SetColumnSpacing(double spacing);

 private:
  void CopyOwnFields(const FcInsert& other);
  // A reference a file gives in a plane of its own (see PlanViewMatrix),
  // its insertion point, rotation, scales and array in that plane, is
  // placed where it lies seen from above. Seen from below (extrusion
  // 0, 0, -1) its x, its x scale, its rotation and its column spacing
  // change sign.
  void TakeFilePlane(const double (&extrusion)[3], double elevation);
  // Draws the block's entities once per cell under the saved nesting.
  void DrawCells(FcDrawSink& sink, FcBlock& block, const FcNestingState& outer) const;
  // The boundary pieces of the block's entities that the reference shows:
  // those on layer 0 are governed by the context layer.
  void AppendShownBoundarySegments(const FcMatrix2d& matrix, const FcLayer* contextLayer, GeomSegmentList& segments);
  FcGraph* BindingGraph() const;

  // The rows and columns of an array reference; a plain reference, as
  // nearly all are, keeps none.
  struct ArrayParts {
    std::int32_t rows = 1;
    std::int32_t columns = 1;
    double rowSpacing = 1.0;
    double columnSpacing = 1.0;
  };
  ArrayParts& Array();
  // The DWG record the rows and columns call for.
  void TakeDwgTypeOfArray();

  FcPoint2d insertion_;
  double xScale_ = 1.0;
  double yScale_ = 1.0;
  double rotation_ = 0.0;
  std::unique_ptr<ArrayParts> array_;
  // Shared: a drawing's references name far fewer blocks than they are.
  FcSharedName blockName_;
  FcHandle blockRecordHandle_ = 0;
  // A cache only: trusted while the table still holds it at that index.
  mutable FcBlock* block_ = nullptr;
  mutable int blockIndex_ = -1;
};
