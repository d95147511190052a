#pragma once

#include <string>
#include <vector>

#include "display/display_primitives.h"
#include "tests/support/surface_fixture.h"

// What the primitives of one group, drawn in order, send the device and
// answer in every pass, written out as text: a draw in a new view, a redraw
// of it, a conversion on its own and the draw from what it left; for a few
// boxes whether the group lies inside (the union of the extents of a group
// drawn) and the part tag a pick names (the first drawn primitive that
// crosses the box); and a print. Two lists of primitives that must behave
// as one show the same text.
inline std::vector<std::string> PrimitivePasses(SurfaceFixture& f, const std::vector<FcDsEntity*>& primitives) {
  std::vector<std::string> seen;
  const auto note = [&](const std::string& step) {
    bool drawn = false;
    for (const FcDsEntity* primitive : primitives) drawn = drawn || primitive->drawn;
    seen.push_back(step + " drawn " + std::to_string(drawn));
    for (const std::string& call : f.device->calls) {
      if (call.rfind("SetColor", 0) != 0) seen.push_back("  " + call);
    }
    f.device->calls.clear();
  };
  const auto draw = [](FcDsEntity& p, FcDisplaySurface& surface) { p.Draw(surface); };
  const auto prepare = [](FcDsEntity& p, FcDisplaySurface& surface) { p.PrepareDeviceCache(surface); };
  const struct {
    const char* name;
    bool viewUnchanged;
    void (*pass)(FcDsEntity&, FcDisplaySurface&);
  } passes[] = {{"draw", false, draw}, {"redraw", true, draw}, {"prepare", false, prepare}, {"draw prepared", true, draw}};
  for (const auto& pass : passes) {
    f.surface.viewUnchanged = pass.viewUnchanged;
    for (FcDsEntity* primitive : primitives) pass.pass(*primitive, f.surface);
    note(pass.name);
  }
  const FcPoint2d boxes[][2] = {{{0, 0}, {400, 300}},     {{60, 60}, {75, 75}},     {{88, 68}, {92, 72}},
                                {{195, 40}, {205, 60}},   {{395, 95}, {405, 105}},  {{-20, -20}, {-5, 305}},
                                {{150, 145}, {160, 155}}, {{245, 195}, {255, 205}}};
  for (const auto& box : boxes) {
    bool drawn = false;
    bool found = false;
    FcPoint2d min;
    FcPoint2d max;
    std::string picked = "none";
    for (FcDsEntity* primitive : primitives) {
      drawn = drawn || primitive->drawn;
      FcPoint2d low;
      FcPoint2d high;
      primitive->GetExtents(low, high);
      ExtendBox(found, min, max, low, high);
      if (picked == "none" && primitive->drawn && primitive->CrossesWindow(box[0], box[1])) {
        picked = std::to_string(primitive->PartTagCrossing(box[0], box[1]));
      }
    }
    seen.push_back("box inside " + std::to_string(drawn && BoxInsideBox(min, max, box[0], box[1])) + " picks " +
                   picked);
  }
  for (FcDsEntity* primitive : primitives) primitive->DrawRotated(f.surface);
  note("print");
  return seen;
}
