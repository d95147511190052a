#pragma once

#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "display/display_group.h"
#include "display/display_surface.h"
#include "display/drawn_as_parts.h"
#include "shell/testing/scripted_view.h"

// A primitive as the screen shows it: its kind, pen, and where it lies
// (to a millionth of a unit); a linetype shows in the kind and the count
// of the dashes it is drawn as.
struct ShownPrimitive {
  FcHandle entity = 0;
  std::string kind;
  int color = 0;
  std::uint32_t trueColor = 0;
  bool visible = true;
  int cell = 1;
  int parts = 0;
  std::vector<long long> box;
  friend bool operator==(const ShownPrimitive&, const ShownPrimitive&) = default;
};

// A display group that draws something, in its place in the list.
struct ShownGroup {
  FcHandle entity = 0;
  bool visible = true;
  bool highlighted = false;
  std::vector<ShownPrimitive> primitives;
  friend bool operator==(const ShownGroup&, const ShownGroup&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const ShownPrimitive& p) {
  out << "  " << p.entity << " " << p.kind << " colour " << p.color << "/" << p.trueColor
      << (p.visible ? "" : " hidden") << " cell " << p.cell << " parts " << p.parts << " box";
  for (const long long at : p.box) out << " " << at;
  return out;
}

inline std::ostream& operator<<(std::ostream& out, const ShownGroup& g) {
  out << "group " << g.entity << (g.visible ? "" : " hidden") << (g.highlighted ? " highlighted" : "");
  for (const ShownPrimitive& primitive : g.primitives) out << "\n" << primitive;
  return out;
}

inline ShownPrimitive ShownOf(FcDsEntity& primitive) {
  ShownPrimitive shown;
  shown.entity = primitive.entityHandle;
  shown.kind = typeid(primitive).name();
  shown.color = primitive.colorIndex;
  shown.trueColor = primitive.trueColor;
  shown.visible = primitive.visible;
  shown.cell = primitive.insertCell;
  if (const auto* parted = dynamic_cast<const FcDsDrawnAsParts*>(&primitive)) {
    parted->ForEachPart([&shown](FcDsEntity&) { ++shown.parts; });
  }
  FcPoint2d min{0, 0};
  FcPoint2d max{0, 0};
  primitive.GetExtents(min, max);
  for (const double at : {min.x, min.y, max.x, max.y}) shown.box.push_back(std::llround(at * 1e6));
  return shown;
}

// The groups of the view's display list that draw something, in the order
// they are drawn: an empty group left where an entity was draws nothing
// and so shows nowhere.
inline std::vector<ShownGroup> ShownList(ScriptedView& script) {
  return script.OnWindowThread([&script] {
    std::vector<ShownGroup> list;
    FcDisplaySurface& surface = *script.Drawing().GetDisplaySurface();
    for (int i = 0; i < surface.GetGroupCount(); ++i) {
      const FcDsGroupEnts* group = surface.GetGroup(i);
      if (group == nullptr || group->IsEmpty()) continue;
      ShownGroup shown{group->entityHandle, group->visible, group->highlighted, {}};
      for (int j = 0; j < group->GetCount(); ++j) shown.primitives.push_back(ShownOf(*group->GetPrimitive(j)));
      list.push_back(std::move(shown));
    }
    return list;
  });
}

// The entity handles of the groups, in list order: what a failure shows first.
inline std::vector<FcHandle> ShownOrder(const std::vector<ShownGroup>& list) {
  std::vector<FcHandle> order;
  for (const ShownGroup& group : list) order.push_back(group.entity);
  return order;
}

// Empty when the lists show the same; else the order of both and the
// first group that differs.
inline std::string ShownDifference(const std::vector<ShownGroup>& actual, const std::vector<ShownGroup>& expected) {
  if (actual == expected) return {};
  std::ostringstream text;
  const auto print = [&text](const char* name, const std::vector<FcHandle>& order) {
    text << name << ":";
    for (const FcHandle handle : order) text << " " << handle;
    text << "\n";
  };
  print("shown", ShownOrder(actual));
  print("regen", ShownOrder(expected));
  for (std::size_t i = 0; i < actual.size() && i < expected.size(); ++i) {
    if (actual[i] == expected[i]) continue;
    text << "first difference, shown:\n" << actual[i] << "\nregen:\n" << expected[i];
    break;
  }
  return text.str();
}
