/*
 * Implements a picture placed in a drawing: an insertion point, one world vector per pixel column
 * and row, and a size in pixels, from which the corners, grips, snap edges and listing are
 * derived. The picture itself belongs to a definition in the drawing's image dictionary, known by
 * handle and cached as a pointer that may lapse. Reading a DXF or DWG record fills in handles
 * alone. AttachImageDef must follow, to find the definition, register a reactor with it and settle
 * the clip boundary. Copies drop the cached pointer and the reactor, so they have to be attached
 * again.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <vector>

#include "core/geometry_basics.h"
#include "core/point_in_polygon.h"
#include "core/paths.h"
#include "core/resbuf.h"
#include "core/value_format.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/object_record_parts.h"
#include "database/shown_text.h"
#include "entities/blocks/raster_image.h"
#include "entities/entity_clone.h"
#include "database/entity_dxf.h"
#include "entities/entity_listing.h"
#include "entities/geom_segment_ops.h"
#include "filers/filer.h"
#include "filers/filer_dwg.h"
#include "platform/frame_link.h"

namespace {

double Length(const FcPoint2d& v) { return std::hypot(v.x, v.y); }

// A pixel count handed to the display: truncated, and 0 for values that
// are negative, not finite or beyond an int.
int PixelCount(double value) {
  // The comparison is negated so that NaN, which fails every comparison, also ends as 0.
  if (!(value >= 0.0)) return 0;
  // The limit is tested before the cast, because casting a double outside int's range is
  // undefined. 640.9 gives 640, while 1e12 or positive infinity gives INT_MAX.
  return value >= INT_MAX ? INT_MAX : static_cast<int>(value);
}

// Keeps a setting within 0 to 100, so 150 becomes 100 and -5 becomes 0. Both file readers go
// through it, so an odd value in a file cannot reach the display.
std::int16_t Percent(std::int16_t value) { return std::clamp<std::int16_t>(value, 0, 100); }

// The two edges at each corner a grip drag may scale along: the first
// when the dragged point lies counter-clockwise of the corner's diagonal.
struct GripEdges {
  // Corner numbers as GetCorners orders them. Opposite corners share a diagonal, and both
  // candidate edges start at the dragged corner itself.
  int diagonalFrom;
  int diagonalTo;
  int first[2];
  int second[2];
};
constexpr GripEdges kGripEdges[4] = {
    {0, 2, {0, 3}, {0, 1}}, {1, 3, {1, 0}, {1, 2}}, {0, 2, {2, 3}, {2, 1}}, {1, 3, {3, 0}, {3, 2}}};

// Edges along v join corners 0-3 and 1-2; their size is the picture's
// world width.
bool EdgeAlongV(const int (&edge)[2]) {
  // Sorting the two ends lets an edge be named in either direction: {3, 0} and {0, 3} both match,
  // while {2, 3} becomes 2 and 3 and does not.
  const int low = std::min(edge[0], edge[1]);
  const int high = std::max(edge[0], edge[1]);
  return (low == 0 && high == 3) || (low == 1 && high == 2);
}

// Counts the dictionary entries and reactors looked at by Contains, per thread. Three definitions
// with two reactors each add 3 + 6 = 9.
thread_local std::size_t reactorVisits = 0;

}  // namespace

std::size_t ReactorVisitsOnThisThread() { return reactorVisits; }

// The set is built on the first question and answers later ones without another walk. It is
// created before the dictionary is looked up, so a drawing without image definitions gets an empty
// set and is not searched again.
bool FcReactorHandlesInUse::Contains(FcHandle handle) {
  if (!handles_) {
    handles_.emplace();
    const auto* dictionary =
        dynamic_cast<const FcDictionary*>(graph_.GetNamedObjects().GetAt(kImageDictionaryName));
    for (int i = 0; dictionary != nullptr && i < dictionary->GetEntryCount(); ++i) {
      ++reactorVisits;
      const auto* definition = dynamic_cast<const FcRasterImageDef*>(dictionary->GetEntry(i).object);
      if (definition == nullptr) continue;
      for (int j = 0; j < definition->GetReactors().GetCount(); ++j) {
        ++reactorVisits;
        handles_->insert(definition->GetReactors().GetAt(j)->GetHandle());
      }
    }
  }
  return handles_->contains(handle);
}

// Does nothing before the set exists. The walk in Contains will then pick the handle up from the
// definition's reactor list, so the reactor must already be in that list when this is called.
void FcReactorHandlesInUse::Add(FcHandle handle) {
  if (handles_) handles_->insert(handle);
}

FcRasterImage::FcRasterImage() {
  SetRecordName(kRecordName);
  SetKind(kEntityImage);
}

// Runs the default constructor first, so that the record name and kind are set before Copy fills
// in the rest.
FcRasterImage::FcRasterImage(const FcRasterImage& other) : FcRasterImage() { Copy(&other); }

// Gives null when memory runs out instead of throwing, so the caller has to check the result.
FcObject* FcRasterImage::Create() { return new (std::nothrow) FcRasterImage; }

void FcRasterImage::SetDisplaySettings(std::int16_t brightness, std::int16_t contrast, std::int16_t fade) {
  brightness_ = Percent(brightness);
  contrast_ = Percent(contrast);
  fade_ = Percent(fade);
}

// Passing null forgets the pointer but keeps the handle and size, so the definition can still be
// looked up later. Any other definition also replaces the image's pixel size with its own, which
// changes the world size because u_ and v_ stay as they are.
void FcRasterImage::SetImageDef(FcRasterImageDef* definition) {
  imageDef_ = definition;
  if (definition == nullptr) return;
  imageDefHandle_ = definition->GetHandle();
  width_ = definition->GetPixelSize().x;
  height_ = definition->GetPixelSize().y;
}

// Corners run from the insertion point along u, then up v, and back: 0, 1, 2, 3. With u_ = (0.5,
// 0) and a width of 200, corner 1 lies 100 units to the right of corner 0. The grip table, the
// snap edges and EdgeAlongV depend on this order.
void FcRasterImage::GetCorners(FcPoint2d (&corners)[4]) const {
  const FcPoint2d along = u_ * width_;
  const FcPoint2d up = v_ * height_;
  corners[0] = insertion_;
  corners[1] = insertion_ + along;
  corners[2] = corners[1] + up;
  corners[3] = insertion_ + up;
}

FcRasterImageDef* FcRasterImage::FindImageDef(FcGraph* graph) {
  // The cached pointer is enough only while its definition is live and has its picture. Otherwise
  // the dictionary is asked by handle, as it may hold a different object under that handle by now.
  if (imageDef_ != nullptr && imageDef_->IsLive() && imageDef_->IsImageLoaded()) return imageDef_;
  FcRasterImageDef* found = graph != nullptr ? ::FindImageDef(*graph, imageDefHandle_) : nullptr;
  if (found != nullptr) {
    SetImageDef(found);
    return found;
  }
  // A definition held only by an undo record is not the drawing's any more.
  if (imageDef_ != nullptr && !imageDef_->IsLive()) imageDef_ = nullptr;
  // What remains here is null or a live definition that the graph did not yield, so callers must
  // still test for null and for a loaded picture.
  return imageDef_;
}

// Meant for a single image. A walk over many images should share one set through the other
// overload, or the dictionary is walked again for each image.
bool FcRasterImage::AttachImageDef(FcGraph& graph) {
  FcReactorHandlesInUse inUse(graph);
  return AttachImageDef(graph, inUse);
}

// Returns false when no definition is found or memory runs out, with no reactor added.
// AttachRasterImageAt deletes the image on false, so a new failure path here would also remove
// images from the drawing.
bool FcRasterImage::AttachImageDef(FcGraph& graph, FcReactorHandlesInUse& inUse) {
  if (imageDef_ == nullptr || !imageDef_->IsLive()) {
    FcRasterImageDef* found = ::FindImageDef(graph, imageDefHandle_);
    if (found == nullptr) return false;
    SetImageDef(found);
  }
  auto* reactor = new (std::nothrow) FcRasterImageDefReactor;
  if (reactor == nullptr) return false;
  // The reactor keeps the handle the image already knows it by (from the
  // file or an earlier attach), so that reading and saving a drawing does
  // not renumber its reactors; a handle the drawing cannot vouch for gets
  // a new one.
  if (reactorHandle_ != 0 && reactorHandle_ < graph.GetHandleSeed() && !inUse.Contains(reactorHandle_)) {
    reactor->SetHandle(reactorHandle_);
  } else {
    graph.TakeHandle(*reactor);
  }
  reactor->SetOwner(this);
  reactor->SetImageHandle(GetHandle());
  reactor->SetDwgType(graph.GetCustomClassType(FcRasterImageDefReactor::kRecordName));
  imageDef_->GetReactors().Add(reactor);
  // Recorded after the reactor has joined the definition's list, so the next image sharing this
  // set sees the handle as taken whether or not the set was built yet.
  inUse.Add(reactor->GetHandle());
  reactor_ = reactor;
  reactorHandle_ = reactor->GetHandle();
  // Comes after the definition is settled, because the default boundary is computed from width_
  // and height_.
  UpdateClipType();
  return true;
}

// Derives the type from the number of vertices, overriding what a file said: more than two make a
// polygon (2), anything else a rectangle (1).
void FcRasterImage::UpdateClipType() {
  if (clipBoundary_.count > 2) {
    clipType_ = 2;
    return;
  }
  clipType_ = 1;
  if (clipBoundary_.count >= 2) return;
  // Fewer than two vertices cannot describe a rectangle, so the whole picture is used. The half
  // pixels reach from pixel centres to the outer edges: 640 x 480 gives (-0.5, -0.5) to (639.5,
  // 479.5).
  clipBoundary_.RemoveAll();
  clipBoundary_.AddXY(-0.5, -0.5);
  clipBoundary_.AddXY(width_ - 0.5, height_ - 0.5);
}

int FcRasterImage::WriteDxf(FcFiler& filer) {
  FcEntity::WriteDxf(filer);
  filer.WriteString(100, kSubclassMarker);
  filer.WriteInt(90, classVersion_);
  WriteDxfPoint(filer, 10, insertion_);
  filer.WriteReal(30, 0.0);
  WriteDxfPoint(filer, 11, u_);
  WriteDxfPoint(filer, 12, v_);
  // Width and height go out as the x and y of one point, groups 13 and 23. ReadDxf takes both from
  // its case 13, so the two must stay together.
  filer.WriteReal(13, width_);
  filer.WriteReal(23, height_);
  filer.WriteHandle(340, imageDefHandle_);
  filer.WriteInt(70, displayFlags_);
  filer.WriteInt(280, clipping_);
  filer.WriteInt(281, brightness_);
  filer.WriteInt(282, contrast_);
  filer.WriteInt(283, fade_);
  filer.WriteHandle(360, reactorHandle_);
  filer.WriteInt(71, clipType_);
  // ReadDxf does not use this count; it gathers the group 14 vertices as they come.
  filer.WriteInt(91, clipBoundary_.count);
  for (int i = 0; i < clipBoundary_.count; ++i) WriteDxfPoint(filer, 14, clipBoundary_[i]);
  return kFcStatusOk;
}

int FcRasterImage::ReadDxf(FcFiler& filer) {
  return ReadEntityDxf(*this, filer, kSubclassMarker, [this](const FcResBuf& group) {
    const auto value = static_cast<std::int16_t>(group.intValue);
    switch (group.type) {
      case 10:
        insertion_ = {group.x, group.y};
        break;
      case 11:
        u_ = {group.x, group.y};
        break;
      case 12:
        v_ = {group.x, group.y};
        break;
      case 13:
        width_ = group.x;
        height_ = group.y;
        break;
      case 14:
        // Vertices are appended in file order, so the boundary must be empty when reading starts.
        clipBoundary_.AddXY(group.x, group.y);
        break;
      case 70:
        displayFlags_ = value;
        break;
      case 71:
        // Stored as read. UpdateClipType sets it again from the vertex count once the image is
        // attached.
        clipType_ = value;
        break;
      case 280:
        clipping_ = value;
        break;
      case 281:
        brightness_ = Percent(value);
        break;
      case 282:
        contrast_ = Percent(value);
        break;
      case 283:
        fade_ = Percent(value);
        break;
      case 340:
        imageDefHandle_ = group.handle;
        break;
      case 360:
        reactorHandle_ = group.handle;
        break;
      default:
        break;
    }
    return kFcStatusOk;
  });
}

bool FcRasterImage::Draw(FcDrawSink* sink) {
  if (sink == nullptr || !FcEntity::Draw(sink)) return true;
  const FcDrawContext context = sink->GetContext();
  // The graph of the display context takes precedence over the image's own. The const is cast away
  // because FindImageDef takes a mutable graph.
  FcGraph* graph = context.graph != nullptr ? const_cast<FcGraph*>(context.graph) : OwnerGraphOf(*this);
  FcRasterImageDef* definition = FindImageDef(graph);
  if (definition == nullptr) return true;
  // When any of these conditions fails, the sink still receives the placement, size and clip, with
  // a null picture. Only a missing definition leaves the image out altogether.
  const bool showPicture = definition->IsImageLoaded() && (displayFlags_ & kShowImage) != 0 && !context.xorPreview;
  FcSinkImage image;
  image.picture = showPicture ? &definition->GetPicture() : nullptr;
  image.insertion = insertion_;
  image.u = u_;
  image.v = v_;
  image.width = PixelCount(width_);
  image.height = PixelCount(height_);
  image.brightness = brightness_;
  image.contrast = contrast_;
  image.fade = fade_;
  image.transparent = (displayFlags_ & kTransparency) != 0;
  // With clipping off the boundary is left unset, even though the image may still hold vertices.
  if (clipping_ != 0) image.clipBoundary = ClipInPictureUnits();
  sink->AddImage(image, GetHandle(), 1);
  return true;
}

// For a height of 480, a boundary y of -0.5 becomes 480 and 479.5 becomes 0, so the default
// boundary of a 640 x 480 picture turns into exactly 0 to 640 by 0 to 480.
std::vector<FcPoint2d> FcRasterImage::ClipInPictureUnits() const {
  // Boundary vertices count pixels from the centre of the top-left pixel,
  // rows downward; the display counts from the lower-left corner, upward.
  const auto toPicture = [this](double x, double y) { return FcPoint2d{x + 0.5, height_ - y - 0.5}; };
  std::vector<FcPoint2d> clip;
  const int count = clipBoundary_.count;
  // Two vertices are opposite corners whatever the type says, and are expanded to four. A type
  // other than 2 with more vertices uses the first two; type 2 with three or more is passed on as
  // a polygon. Fewer than two vertices give an empty clip.
  if (count >= 2 && (clipType_ != 2 || count == 2)) {
    const FcPoint2d& a = clipBoundary_[0];
    const FcPoint2d& b = clipBoundary_[1];
    clip = {toPicture(a.x, a.y), toPicture(b.x, a.y), toPicture(b.x, b.y), toPicture(a.x, b.y)};
  } else if (count >= 3) {
    for (int i = 0; i < count; ++i) clip.push_back(toPicture(clipBoundary_[i].x, clipBoundary_[i].y));
  }
  return clip;
}

void FcRasterImage::MarkReferences() {
  FcEntity::MarkReferences();
  // The lookup can refresh the cached pointer and the pixel size, so this call may change the
  // image as well as the definition's mark.
  FcRasterImageDef* definition = FindImageDef(OwnerGraphOf(*this));
  if (definition != nullptr) definition->SetWriteMark(false);
}

FcEntity* FcRasterImage::Clone() const { return new (std::nothrow) FcRasterImage(*this); }

// Leaves imageDefHandle_ to the caller, because a handle is meaningful only within one drawing:
// Copy takes it over, CopyFromOtherGraph clears it and searches by name. A new member of the class
// has to be added here to survive either kind of copy.
void FcRasterImage::CopyOwnFields(const FcRasterImage& other) {
  classVersion_ = other.classVersion_;
  insertion_ = other.insertion_;
  width_ = other.width_;
  height_ = other.height_;
  u_ = other.u_;
  v_ = other.v_;
  clipping_ = other.clipping_;
  brightness_ = other.brightness_;
  contrast_ = other.contrast_;
  fade_ = other.fade_;
  displayFlags_ = other.displayFlags_;
  clipType_ = other.clipType_;
  clipBoundary_.Assign(other.clipBoundary_);
  // A reactor stands for one image, so the copy starts without one and gets its own from
  // AttachImageDef. The definition is found again through the handle.
  imageDef_ = nullptr;
  reactor_ = nullptr;
  reactorHandle_ = 0;
}

void FcRasterImage::Copy(const FcEntity* other) {
  FcEntity::Copy(other);
  const auto* image = dynamic_cast<const FcRasterImage*>(other);
  // The cast gives null for a null pointer or another kind of entity, and then only the base part
  // is copied. Copying onto itself must stop here, since CopyOwnFields would wipe the image's own
  // links.
  if (image == nullptr || image == this) return;
  CopyOwnFields(*image);
  imageDefHandle_ = image->imageDefHandle_;
}

// Copy clears the reactor handle. This puts the source's handle back, so that a later attach can
// reuse it instead of taking a new one.
void FcRasterImage::TakeUndoTies(const FcEntity& source) {
  if (const auto* image = dynamic_cast<const FcRasterImage*>(&source)) SetReactorHandle(image->GetReactorHandle());
}

FcEntity* FcRasterImage::CloneFromOtherGraph(FcGraph& target) const { return CloneEntityIntoGraph(*this, target); }

// Links the copy to a definition already in the target's dictionary, matched by name without
// regard to case. It creates none, so that definition has to be there first; without a match the
// image keeps handle 0 and cannot be attached.
void FcRasterImage::CopyFromOtherGraph(const FcEntity* other, FcGraph& target) {
  FcEntity::CopyFromOtherGraph(other, target);
  const auto* image = dynamic_cast<const FcRasterImage*>(other);
  if (image == nullptr || image == this) return;
  CopyOwnFields(*image);
  imageDefHandle_ = 0;
  // An image of a drawing read without attaching its images (the
  // clipboard's) knows its definition only by the handle.
  const FcGraph* own = OwnerGraphOf(*image);
  const FcRasterImageDef* theirs = own != nullptr ? ::FindImageDef(*own, image->imageDefHandle_) : nullptr;
  if (theirs == nullptr && image->imageDef_ != nullptr && image->imageDef_->IsLive()) theirs = image->imageDef_;
  const auto* dictionary = dynamic_cast<const FcDictionary*>(target.GetNamedObjects().GetAt(kImageDictionaryName));
  if (dictionary == nullptr || theirs == nullptr) return;
  // A merge keeps the name the definition has in its own dictionary, which
  // the user may have given it; one outside a dictionary goes by its
  // file's title.
  std::string name = PathFileTitle(theirs->GetFilePath());
  const auto* theirNames =
      own != nullptr ? dynamic_cast<const FcDictionary*>(own->GetNamedObjects().GetAt(kImageDictionaryName)) : nullptr;
  const FcDictionaryEntry* theirEntry =
      theirNames != nullptr ? theirNames->FindEntryByHandle(theirs->GetHandle()) : nullptr;
  // The entry must hold the very same object, not just the same handle, because the definition may
  // have come from the cached pointer rather than from this dictionary.
  if (theirEntry != nullptr && theirEntry->object == theirs) name = theirEntry->name;
  for (int i = 0; i < dictionary->GetEntryCount(); ++i) {
    const FcDictionaryEntry& entry = dictionary->GetEntry(i);
    auto* definition = dynamic_cast<FcRasterImageDef*>(entry.object);
    if (definition != nullptr && EqualsNoCase(entry.name, name)) {
      // Takes the target definition's handle and pixel size in place of those copied from the
      // source.
      SetImageDef(definition);
      return;
    }
  }
}

// The clip boundary needs no change, as it is counted in pixels and follows u_ and v_.
void FcRasterImage::Transform(const FcMatrix2d& matrix) {
  TransformPoint(matrix, insertion_);
  u_ = TransformVector(matrix, u_);
  v_ = TransformVector(matrix, v_);
}

void FcRasterImage::List() {
  FcGraph* graph = OwnerGraphOf(*this);
  const FcRasterImageDef* definition = FindImageDef(graph);
  // Checked before the base listing, so an image without a definition prints nothing at all.
  if (definition == nullptr) return;
  FcEntity::List();
  PrintMessage("  Image: " + PathFileTitle(DiskPath(graph, definition->GetFilePath())));
  const FormattedPoint insertion = FormatPoint(insertion_, graph);
  PrintMessage("  Insertion: X= " + insertion.x + "    Y= " + insertion.y);
  const int precision = graph != nullptr ? graph->GetSysVars().luprec : 4;
  // The figure is the picture's width in world units, not a ratio: a pixel vector 0.5 long and 200
  // pixels give 100.
  PrintMessage("  Scale:  " + FormatDecimal(precision, Length(u_) * width_));
  PrintMessage("  Rotation angle:  " + FormatDrawingAngle(std::atan2(u_.y, u_.x), graph));
  PrintMessage("  Brightness:  " + std::to_string(brightness_));
  PrintMessage("  Contrast:  " + std::to_string(contrast_));
  PrintMessage("  Fade:  " + std::to_string(fade_));
  PrintMessage((displayFlags_ & kShowImage) != 0 ? "  Show image:  Yes" : "  Show image:  No");
  PrintMessage("  Clip boundary type: Rectangular");
  PrintMessage(" ");
  PrintMessage("  Number of boundary points: 4");
  FcPoint2d corners[4];
  GetCorners(corners);
  for (const FcPoint2d& corner : corners) {
    const FormattedPoint point = FormatPoint(corner, graph);
    PrintMessage("    at point: X= " + point.x + "    Y= " + point.y);
  }
}

// The order matters, as MoveGripPoints reads its indices as these corner numbers.
void FcRasterImage::GetGripPoints(FcPoint2dArray& points) {
  FcPoint2d corners[4];
  GetCorners(corners);
  for (const FcPoint2d& corner : corners) points.Add(corner);
}

// Moves the image when all four corners are selected; otherwise scales it about the corner
// opposite the first index, ignoring further indices. Each path returns the number of indices, so
// the result does not tell whether anything changed.
int FcRasterImage::MoveGripPoints(const CIntArray& indices, const FcPoint2d& offset) {
  if ((offset.x == 0.0 && offset.y == 0.0) || indices.count <= 0) return indices.count;
  if (indices.Find(0) >= 0 && indices.Find(1) >= 0 && indices.Find(2) >= 0 && indices.Find(3) >= 0) {
    insertion_ = insertion_ + offset;
    return indices.count;
  }
  const int k = indices[0];
  if (k < 0 || k > 3) return indices.count;
  FcPoint2d corners[4];
  GetCorners(corners);
  const FcPoint2d q = corners[k] + offset;
  const int placement = PointInPolygon(q, corners);
  if (placement == 0) return indices.count;
  const double sign = placement < 0 ? 1.0 : -1.0;
  const GripEdges& edges = kGripEdges[k];
  const bool first = Orientation3(corners[edges.diagonalFrom], corners[edges.diagonalTo], q) < 0;
  const int(&edge)[2] = first ? edges.first : edges.second;
  // The distance to an edge is measured across it, so an edge along v is paired with the size
  // along u, and the other way round.
  const double size = EdgeAlongV(edge) ? Length(u_) * width_ : Length(v_) * height_;
  if (!(size > 0.0)) return indices.count;
  // For a size of 100 and a point 20 away from the edge, the factor is 1.2 when the sign is
  // positive and 0.8 when it is negative.
  const double factor = (size + sign * PointLineDistance(q, corners[edge[0]], corners[edge[1]])) / size;
  // Stops the picture from collapsing to nothing or turning inside out; the negated test also
  // rejects NaN.
  if (!(factor > 1e-7)) return indices.count;
  // One factor for both vectors keeps the proportions and the rotation.
  u_ = u_ * factor;
  v_ = v_ * factor;
  const int opposite = (k + 2) % 4;
  FcPoint2d fromInsertion;
  if (opposite == 1 || opposite == 2) fromInsertion += u_ * width_;
  if (opposite == 2 || opposite == 3) fromInsertion += v_ * height_;
  // Places the insertion point so that the opposite corner stays where it was. Dragging corner 0
  // holds corner 2, so the new width and height vectors are both subtracted from it.
  insertion_ = corners[opposite] - fromInsertion;
  return indices.count;
}

// The order and width of each field must match ReadDwgData exactly, as the stream carries no tags
// to find the place again.
void FcRasterImage::WriteDwgData(FcFilerDwg& filer) {
  filer.WriteBitLong(classVersion_);
  for (const FcPoint2d& point : {insertion_, u_, v_}) {
    filer.WriteBitDouble(point.x);
    filer.WriteBitDouble(point.y);
    filer.WriteBitDouble(0.0);
  }
  filer.WriteRawDouble(width_);
  filer.WriteRawDouble(height_);
  filer.WriteBitShort(displayFlags_);
  filer.WriteBit(clipping_ != 0 ? 1 : 0);
  filer.WriteRawByte(static_cast<std::uint8_t>(brightness_));
  filer.WriteRawByte(static_cast<std::uint8_t>(contrast_));
  filer.WriteRawByte(static_cast<std::uint8_t>(fade_));
  filer.WriteBitShort(clipType_);
  // Type 1 is written without a vertex count, since the reader assumes two. Exactly two corners
  // must therefore follow, even if the boundary holds fewer or more.
  if (clipType_ == 1) {
    // A rectangle always has its two corners, the whole picture by default.
    const FcPoint2d whole[2] = {{-0.5, -0.5}, {width_ - 0.5, height_ - 0.5}};
    for (int i = 0; i < 2; ++i) {
      const FcPoint2d& corner = clipBoundary_.count >= 2 ? clipBoundary_[i] : whole[i];
      filer.WriteRawDouble(corner.x);
      filer.WriteRawDouble(corner.y);
    }
    return;
  }
  filer.WriteBitLong(clipBoundary_.count);
  for (int i = 0; i < clipBoundary_.count; ++i) {
    filer.WriteRawDouble(clipBoundary_[i].x);
    filer.WriteRawDouble(clipBoundary_[i].y);
  }
}

// Everything is read into locals first, so a record that breaks off leaves the image as it was.
int FcRasterImage::ReadDwgData(FcFilerDwg& filer) {
  std::int32_t version = 0;
  double coordinates[9] = {};
  double width = 0.0;
  double height = 0.0;
  std::int16_t flags = 0;
  std::uint8_t clipping = 0;
  std::uint8_t settings[3] = {};
  std::int16_t clipType = 0;
  if (!filer.ReadBitLong(version)) return kFcStatusReadError;
  for (double& coordinate : coordinates) {
    if (!filer.ReadBitDouble(coordinate)) return kFcStatusReadError;
  }
  if (!filer.ReadRawDouble(width) || !filer.ReadRawDouble(height) || !filer.ReadBitShort(flags) ||
      !filer.ReadBit(clipping) || !filer.ReadRawChar(settings[0]) || !filer.ReadRawChar(settings[1]) ||
      !filer.ReadRawChar(settings[2]) || !filer.ReadBitShort(clipType)) {
    return kFcStatusReadError;
  }
  std::int32_t count = 2;
  // A vertex takes two raw doubles, 16 bytes, so with 320 bytes left a count above 20 cannot be
  // true. The test keeps a damaged count from driving the loop below.
  if (clipType != 1 && (!filer.ReadBitLong(count) || count < 0 || count > FileBytesLeft(filer) / 16)) {
    return kFcStatusReadError;
  }
  FcPoint2dArray boundary;
  for (std::int32_t i = 0; i < count; ++i) {
    double vertex[2] = {};
    if (!filer.Read2RawDouble(vertex)) return kFcStatusReadError;
    boundary.AddXY(vertex[0], vertex[1]);
  }
  classVersion_ = version;
  // Elements 2, 5 and 8 are the z values of the three points and are dropped.
  insertion_ = {coordinates[0], coordinates[1]};
  u_ = {coordinates[3], coordinates[4]};
  v_ = {coordinates[6], coordinates[7]};
  width_ = width;
  height_ = height;
  displayFlags_ = static_cast<std::int16_t>(flags | kShowUnaligned);
  clipping_ = clipping;
  SetDisplaySettings(settings[0], settings[1], settings[2]);
  clipType_ = clipType;
  clipBoundary_.Assign(boundary);
  return kFcStatusOk;
}

// The definition comes first and the reactor second, the order in which ReadDwgHandles expects
// them.
void FcRasterImage::WriteDwgHandles(FcFilerDwg& filer, FcHandle, FcHandle, FcHandle) {
  filer.WriteHandleRef(5, 0, imageDefHandle_);
  filer.WriteHandleRef(3, 0, reactorHandle_);
}

int FcRasterImage::ReadDwgHandles(FcFilerDwg& filer, FcHandle&, FcHandle&, FcHandle&) {
  FcHandle definition = 0;
  FcHandle reactor = 0;
  if (!filer.ReadHandleRef(definition, GetHandle()) || !filer.ReadHandleRef(reactor, GetHandle())) {
    return kFcStatusReadError;
  }
  // Stored only once both have been read. These are bare handles; the objects are looked up later,
  // when the whole drawing can be searched.
  imageDefHandle_ = definition;
  reactorHandle_ = reactor;
  return kFcStatusOk;
}

void FcRasterImage::GetSnapSegments(int, const FcPoint2d&, int subIndex, const FcMatrix2d& matrix,
                                    GeomSegmentList& segments) {
  // Edges are numbered from 1. Edge 1 joins corners 0 and 1, and edge 4 wraps round from corner 3
  // to corner 0 through the remainder. Other numbers add nothing.
  if (subIndex < 1 || subIndex > 4) return;
  FcPoint2d corners[4];
  GetCorners(corners);
  AppendLineSegment(segments, corners[subIndex - 1], corners[subIndex % 4], kLineExtentSegment,
                    kSnapTagBoundedLine, matrix);
}
