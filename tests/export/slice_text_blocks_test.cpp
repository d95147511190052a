#include "export/slice_text_blocks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

constexpr std::size_t kSize = 4096;

// The buffers made ahead are lent out before any other is made, a buffer
// given back is lent again with its room, and one with too little room is
// let go.
TEST(SliceTextBlocksTest, BuffersMadeAheadAreLentAgainAndAgain) {
  FcSliceTextBlocks blocks(kSize);
  for (int i = 0; i < 3; ++i) blocks.AddOneUpTo(2);
  EXPECT_EQ(blocks.Made(), 2);

  std::string first = blocks.Take();
  std::string second = blocks.Take();
  EXPECT_GE(first.capacity(), kSize);
  EXPECT_GE(second.capacity(), kSize);
  EXPECT_EQ(blocks.Made(), 2);

  first = "written";
  const char* storage = first.data();
  blocks.Give(std::move(first));
  std::string again = blocks.Take();
  EXPECT_EQ(again.data(), storage);
  EXPECT_TRUE(again.empty());
  EXPECT_EQ(blocks.Made(), 2);

  // None waits: a new one is made.
  std::string third = blocks.Take();
  EXPECT_GE(third.capacity(), kSize);
  EXPECT_EQ(blocks.Made(), 3);

  blocks.Give(std::string("small"));
  EXPECT_GE(blocks.Take().capacity(), kSize);
  EXPECT_EQ(blocks.Made(), 4);
}

}  // namespace
