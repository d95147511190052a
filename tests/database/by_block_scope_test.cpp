#include "database/by_block_scope.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

#include "database/block.h"
#include "database/graph.h"
#include "database/linetype.h"

namespace {

// A reference draws its block's ByBlock entities in its own colour and
// linetype; a reference in the block hands on to the block it inserts.
// Another thread drawing the same block meanwhile sees none of it.
TEST(ByBlockScopeTest, WhatAReferenceHandsOnIsSeenByItsThreadAloneUntilItEnds) {
  FcGraph graph;
  FcLineType* continuous = graph.GetLinetypeList().FindByName("Continuous");
  ASSERT_NE(continuous, nullptr);
  FcBlock outer;
  FcBlock inner;
  std::int16_t otherThreadSaw = 0;
  {
    FcByBlockScope outerScope(outer);
    outerScope.SetColor(3);
    outerScope.SetLinetype(continuous);
    {
      FcByBlockScope innerScope(inner);
      innerScope.SetColor(outer.GetByBlockColor());
      EXPECT_EQ(inner.GetByBlockColor(), 3);
      EXPECT_EQ(outer.GetByBlockLinetype(), continuous);
      EXPECT_EQ(inner.GetByBlockLinetype(), nullptr);
      std::thread other([&] { otherThreadSaw = outer.GetByBlockColor(); });
      other.join();
    }
    EXPECT_EQ(inner.GetByBlockColor(), kColorByLayer);
    EXPECT_EQ(outer.GetByBlockColor(), 3);
  }
  EXPECT_EQ(otherThreadSaw, kColorByLayer);
  EXPECT_EQ(outer.GetByBlockColor(), kColorByLayer);
  EXPECT_EQ(outer.GetByBlockLinetype(), nullptr);
}

TEST(ByBlockScopeTest, TheByBlockMarkerOfABlockStays) {
  FcGraph graph;
  FcBlock block;
  block.SetByBlockLinetype(LinetypeByBlock());
  FcByBlockScope scope(block);
  scope.SetLinetype(graph.GetLinetypeList().FindByName("Continuous"));
  EXPECT_EQ(block.GetByBlockLinetype(), LinetypeByBlock());
}

}  // namespace
