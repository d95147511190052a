#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "database/dictionary.h"
#include "database/dim_style.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/ucs.h"
#include "entities/dimensions/leader.h"
#include "entities/shapes/line.h"

namespace {

// Tables and lists filled one record at a time, as a reader fills them when
// a file's count is lower than what it holds (or gives none, as for a
// leader's vertices): each must grow by a share of its size, for a fixed
// step copies the whole list once per step.
TEST(TableGrowthTest, ListsFilledOneByOneTakeFewGrowthSteps) {
  struct Case {
    const char* name;
    std::function<void(int)> add;
    std::function<int()> capacity;
  };
  FcLayerList layers;
  FcLinetypeList linetypes;
  FcUCSList ucs;
  FcDimStyleList dimStyles;
  FcDictionary dictionary;
  FcLayer crowded;
  FcLine line;
  FcLeader leader;
  const Case cases[] = {
      {"layers", [&](int) { layers.AddNew(); }, [&] { return layers.GetCapacity(); }},
      {"linetypes", [&](int) { linetypes.AddNew(); }, [&] { return linetypes.GetCapacity(); }},
      {"UCS", [&](int) { ucs.AddNew(); }, [&] { return ucs.GetCapacity(); }},
      {"dimension styles", [&](int) { dimStyles.AddNew(); }, [&] { return dimStyles.GetCapacity(); }},
      {"dictionary", [&](int i) { dictionary.SetAt("E" + std::to_string(i), new FcDictionary); },
       [&] { return dictionary.GetCapacity(); }},
      {"handles of a layer",
       [&](int i) {
         line.SetHandle(static_cast<FcHandle>(i + 1));
         crowded.AddEntityHandle(&line);
       },
       [&] { return crowded.GetEntityHandles().capacity; }},
      {"leader vertices", [&](int i) { leader.AppendVertex({static_cast<double>(i), 0.0}); },
       [&] { return static_cast<int>(leader.GetVertices().capacity()); }},
  };
  // A step of 16 would take 188 steps, the dictionary's 4 750.
  constexpr int kRecords = 3000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int steps = 0;
    int capacity = c.capacity();
    for (int i = 0; i < kRecords; ++i) {
      c.add(i);
      if (c.capacity() != capacity) ++steps;
      capacity = c.capacity();
    }
    EXPECT_LE(steps, 20);
  }
}

}  // namespace
