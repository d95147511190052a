/*
 * Builds a small sample part with dimensions inside the drawing, draws it into a given surface and
 * takes it out again. The graph holds the sample set between calls, so building comes first,
 * drawing finds the set there, and clearing deletes it and resets the pointer. Drawing rebuilds
 * the dimensions, shows the entities one at a time, fits the view and then redraws with two system
 * variables switched off for the moment. The two other drawing functions wrap that path: one
 * supplies a surface and presents the result, the other supplies a temporary style.
 */
#include "display/dim_style_preview.h"

#include <cmath>
#include <memory>
#include <new>

#include "core/geometry_basics.h"
#include "core/matrix2d.h"
#include "database/block.h"
#include "database/dim_style.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "display/display_surface.h"
#include "entities/curves/arc.h"
#include "entities/dimensions/dim_angular.h"
#include "entities/dimensions/dim_linear.h"
#include "entities/dimensions/dim_radial.h"
#include "entities/shapes/line.h"

namespace {

constexpr std::int16_t kSampleColor = 45;
constexpr int kPreviewGrowth = 128;

FcEntity* SampleLine(FcPoint2d start, FcPoint2d end) {
  auto* line = new (std::nothrow) FcLine;
  if (line == nullptr) return nullptr;
  line->SetStartPoint(start);
  line->SetEndPoint(end);
  return line;
}

// The quarter circle runs from (0, 11.17) to (11.17, 0), which joins the left edge to the bottom
// edge and closes the outline.
FcEntity* SampleArc() {
  auto* arc = new (std::nothrow) FcArc;
  if (arc == nullptr) return nullptr;
  arc->SetCenter({11.17, 11.17});
  arc->SetRadius(11.17);
  arc->SetStartAngle(kPi);
  arc->SetEndAngle(3.0 * kHalfPi);
  return arc;
}

// Returns the concrete type, so that callers can set what only their kind of dimension has; null
// when memory runs out.
template <typename Dimension>
Dimension* SampleDimension(FcPoint2d p13, FcPoint2d p14, FcPoint2d p10, FcPoint2d text) {
  auto* dimension = new (std::nothrow) Dimension;
  if (dimension == nullptr) return nullptr;
  dimension->SetDefPoint13(p13);
  dimension->SetDefPoint14(p14);
  dimension->SetDefPoint10(p10);
  dimension->SetTextMidpoint(text);
  return dimension;
}

// The rotation picks the measured direction: kHalfPi on the left edge gives 27.77 - 11.17 = 16.6,
// 0 on the top edge gives 14.11.
FcEntity* SampleRotated(FcPoint2d p13, FcPoint2d p14, double rotation, FcPoint2d p10, FcPoint2d text) {
  FcDimRotate* dimension = SampleDimension<FcDimRotate>(p13, p14, p10, text);
  if (dimension != nullptr) dimension->SetRotation(rotation);
  return dimension;
}

// Points 13 and 14 span the bottom edge, 15 and 10 the slanted one; they meet at (41.0247, 0) at
// 60 degrees.
FcEntity* SampleAngle() {
  FcDim2LAng* dimension = SampleDimension<FcDim2LAng>({11.17, 0}, {41.0247, 0}, {26.9897, 24.3093}, {27.5983, 7.7518});
  if (dimension == nullptr) return nullptr;
  dimension->SetDefPoint15({41.0247, 0});
  dimension->SetDefPoint16({30.6018, 8.7459});
  return dimension;
}

// Point 10 is the centre of SampleArc and point 15 lies on that arc, 11.17 away, so the two must
// change together.
FcEntity* SampleRadius() {
  auto* dimension = new (std::nothrow) FcDimRadius;
  if (dimension == nullptr) return nullptr;
  dimension->SetDefPoint10({11.17, 11.17});
  dimension->SetDefPoint15({3.351, 3.193});
  dimension->SetTextMidpoint({4.384, -0.234});
  return dimension;
}

// Takes the sample's entity into the drawing and the preview set: colour
// 45 and "Continuous" whatever the current properties say, invisible.
void AddSample(FcGraph& graph, FcEntitySets& preview, FcEntity* entity) {
  // A sample that could not be allocated is left out; the others still go in.
  if (entity == nullptr) return;
  entity->SetInvisible(1);
  if (auto* dimension = dynamic_cast<FcDimension*>(entity)) {
    // The UCS direction is taken backwards: an X axis turned by 30 degrees gives 330. An unturned
    // one gives a full turn, hence the normalizing.
    double horizontal = kTwoPi - std::atan2(graph.GetSysVars().GetUcsXDir().y, graph.GetSysVars().GetUcsXDir().x);
    NormalizeAngle(horizontal);
    dimension->SetHorizontalDirection(horizontal);
    dimension->SetDimStyle(graph.GetCurrentDimStyle());
  }
  graph.AddEntity(entity, false);
  entity->SetColor(kSampleColor);
  // A drawing without this linetype leaves the entity's linetype as it is.
  if (FcLineType* continuous = graph.GetLinetypeList().FindByName("Continuous")) entity->SetLinetype(continuous);
  preview.Add(entity);
}

}  // namespace

void BuildDimStylePreview(double scale, FcGraph& graph) {
  // The old sample must go first: once the pointer is replaced, nothing here could find its
  // entities to delete them.
  ClearDimStylePreview(graph);
  auto* preview = new (std::nothrow) FcEntitySets(kPreviewGrowth);
  if (preview == nullptr) return;
  graph.SetDimStylePreview(preview);
  // The six lines and the arc form one closed outline, and the dimensions repeat its corner
  // coordinates, so moving a corner means changing both.
  FcEntity* const sample[] = {
      SampleLine({0, 11.17}, {0, 27.77}),
      SampleLine({0, 27.77}, {14.11, 27.77}),
      SampleLine({14.11, 27.77}, {14.11, 24.3093}),
      SampleLine({11.17, 0}, {41.0247, 0}),
      SampleLine({26.9897, 24.3093}, {41.0247, 0}),
      SampleLine({26.9897, 24.3093}, {14.11, 24.3093}),
      SampleArc(),
      SampleRotated({0, 11.17}, {0, 27.77}, kHalfPi, {-3.1706, 27.77}, {-5.0456, 19.47}),
      SampleRotated({0, 27.77}, {14.11, 27.77}, 0.0, {14.11, 30.5377}, {7.055, 32.4127}),
      SampleDimension<FcDimAligned>({41.0247, 0}, {26.9897, 24.3093}, {45.0598, 2.3297}, {39.6661, 15.4218}),
      SampleAngle(),
      SampleRadius(),
  };
  for (FcEntity* entity : sample) AddSample(graph, *preview, entity);
  FcMatrix2d scaling;
  scaling.a = scale;
  scaling.e = scale;
  // Scaling comes last, so the coordinates above stay in unscaled units: a scale of 2 takes the
  // corner (41.0247, 0) to (82.0494, 0).
  for (FcEntity* entity : *preview) entity->Transform(scaling);
}

bool DrawDimStylePreview(FcGraph& graph, FcDisplaySurface& surface, FcDimStyle* style, int width, int height) {
  FcEntitySets* preview = graph.GetDimStylePreview();
  if (preview == nullptr || surface.GetDevice() == nullptr) return false;
  surface.Resize(width, height);
  surface.BeginDraw(0, nullptr);
  for (FcEntity* entity : *preview) {
    if (auto* dimension = dynamic_cast<FcDimension*>(entity)) {
      // The dimension keeps this pointer after the call, so the style must outlive the sample or
      // be detached, as DrawDimStylePreviewOf does.
      if (style != nullptr) dimension->SetDimStyle(style);
      // Rebuilt on every draw, even without a new style, so that values changed within the style
      // show.
      dimension->RebuildBlock();
    }
    // Marked invisible so that its space does not show it, the sample is
    // shown here on purpose, for as long as it is drawn.
    entity->SetInvisible(0);
    entity->Draw(&surface);
    entity->SetInvisible(1);
  }
  surface.EndDraw();
  surface.ZoomExtents();
  FcSystemVar& vars = graph.GetSysVars();
  // Both variables belong to the drawing itself, so they are zero only around the redraw and there
  // must be no return before they are restored.
  const short ucsIcon = vars.ucsicon;
  const short grid = vars.gridmode;
  vars.ucsicon = 0;
  vars.gridmode = 0;
  FcDisplayDevice& device = *surface.GetDevice();
  const FcDisplaySurface* screen = graph.GetDisplaySurface();
  const FcDisplayDevice* screenDevice = screen != nullptr ? screen->GetDevice() : nullptr;
  // Only an index from 0 to 254 is taken over; with no screen, or with an index of 255 or -1, the
  // surface's device keeps its own.
  const bool newBackground = screenDevice != nullptr && screenDevice->backgroundIndex >= 0 &&
                             screenDevice->backgroundIndex <= 254 &&
                             screenDevice->backgroundIndex != device.backgroundIndex;
  if (newBackground) device.backgroundIndex = screenDevice->backgroundIndex;
  surface.Redraw();
  vars.ucsicon = ucsIcon;
  vars.gridmode = grid;
  return true;
}

int RenderDimStylePreview(FcGraph& graph, FcDeviceContext* target, FcDimStyle* style, int width, int height) {
  // Read before drawing and returned whether or not the drawing succeeds; any nonzero mode, such
  // as 3, comes back as 1.
  const int grid = graph.GetSysVars().gridmode != 0 ? 1 : 0;
  auto surface = std::make_unique<FcDisplaySurface>(&graph);
  if (DrawDimStylePreview(graph, *surface, style, width, height)) {
    // The device cannot be null here, since a true result means that it was checked.
    surface->GetDevice()->Present(target, 0, 0, &graph, surface.get(), 0);
  }
  return grid;
}

bool DrawDimStylePreviewOf(FcGraph& graph, FcDisplaySurface& surface, const FcDimVars& vars, int width, int height) {
  FcDimStyle style;
  style.SetGraph(&graph);
  // Assigns only the variables part of the style, which leaves the graph set above in place. Both
  // are needed before the names are resolved.
  static_cast<FcDimVars&>(style) = vars;
  style.ResolveBlocks();
  const bool drawn = DrawDimStylePreview(graph, surface, &style, width, height);
  // The style ends here; the sample must not keep pointing at it.
  if (FcEntitySets* preview = graph.GetDimStylePreview()) {
    // Runs even when nothing was drawn. Afterwards the dimensions have no style until one is set
    // again.
    for (FcEntity* entity : *preview)
      if (auto* dimension = dynamic_cast<FcDimension*>(entity)) dimension->SetDimStyle(nullptr);
  }
  return drawn;
}

void ClearDimStylePreview(FcGraph& graph) {
  FcEntitySets* preview = graph.GetDimStylePreview();
  if (preview == nullptr) return;
  for (FcEntity* entity : *preview) {
    // The graph lets go of the entity before it is deleted below, so it is not left with a
    // dangling pointer.
    graph.RemoveEntity(entity);
    if (auto* dimension = dynamic_cast<FcDimension*>(entity)) {
      if (FcBlock* block = dimension->GetDimBlock()) {
        for (FcEntity* member : block->GetEntities()) {
          // The members leave their layers while the block still exists; after its removal the
          // layers would still list them.
          if (member->GetLayer() != nullptr) member->GetLayer()->RemoveEntityHandle(member);
        }
        graph.GetBlockList().RemoveByHandle(block->GetHandle());
      }
    }
    delete entity;
  }
  delete preview;
  // With the pointer reset, a second call returns at once and a draw reports false.
  graph.SetDimStylePreview(nullptr);
}
