#include "display/display_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "display/grip_point.h"
#include "entities/shapes/line.h"

// A group holds one primitive alone and more in an array that grows in
// steps: what it hands back, moves and deletes must be the primitives it
// was given, in order, at every count across those steps (the sanitizer
// build reports any it loses or deletes twice).

namespace {

// The part tags of the group's primitives in order; a grip marker shows as
// -1.
std::vector<int> TagsOf(const FcDsGroupEnts& group) {
  std::vector<int> tags;
  for (int i = 0; i < group.GetCount(); ++i) tags.push_back(group.GetPrimitive(i)->partTag);
  return tags;
}

void AddPoints(FcDsGroupEnts& group, int first, int count) {
  for (int tag = first; tag < first + count; ++tag) group.Add(std::make_unique<FcDsPoint>(1, tag, FcPoint2d{1.0 * tag, 0}));
}

std::vector<int> Range(int first, int count) {
  std::vector<int> tags;
  for (int tag = first; tag < first + count; ++tag) tags.push_back(tag);
  return tags;
}

TEST(DisplayGroupTest, HoldsWhatWasAddedInOrderAcrossItsSteps) {
  for (const int count : {0, 1, 2, 3, 4, 5, 7, 8, 11, 12, 17, 40}) {
    SCOPED_TRACE(count);
    FcDsGroupEnts group;
    AddPoints(group, 0, count);
    EXPECT_EQ(TagsOf(group), Range(0, count));
    EXPECT_EQ(group.IsEmpty(), count == 0);
    group.RemoveAll();
    EXPECT_TRUE(group.IsEmpty());
    AddPoints(group, 100, 2);
    EXPECT_EQ(TagsOf(group), Range(100, 2));
  }
}

// The other group's primitives follow this one's, a hidden group hides the
// merged one, and the other is left empty and usable.
TEST(DisplayGroupTest, TakesTheOtherGroupsPrimitivesAfterItsOwn) {
  const struct {
    int mine;
    int theirs;
  } cases[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 3}, {3, 1}, {2, 9}, {6, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mine) + " + " + std::to_string(c.theirs));
    FcDsGroupEnts mine;
    FcDsGroupEnts theirs;
    AddPoints(mine, 0, c.mine);
    AddPoints(theirs, c.mine, c.theirs);
    theirs.visible = false;
    mine.TakePrimitivesOf(theirs);
    EXPECT_EQ(TagsOf(mine), Range(0, c.mine + c.theirs));
    EXPECT_FALSE(mine.visible);
    EXPECT_TRUE(theirs.IsEmpty());
    AddPoints(theirs, 50, 2);
    EXPECT_EQ(TagsOf(theirs), Range(50, 2));
  }
}

// The entity's markers go, the last primitive moving into each freed
// place; other entities' markers and other primitives stay.
TEST(DisplayGroupTest, RemovesOneEntitysGripMarkers) {
  FcLine owner;
  FcLine other;
  // 'g' the owner's marker, 'o' the other entity's, a digit a point of
  // that tag.
  const struct {
    const char* primitives;
    std::vector<int> left;
  } cases[] = {
      {"g", {}},
      {"0", {0}},
      {"gg", {}},
      {"g0", {0}},
      {"0g", {0}},
      {"g0g1o", {1, 0, -1}},
      {"g0g1og", {1, 0, -1}},
      {"ggggg", {}},
      {"0123g", {0, 1, 2, 3}},
      {"g0123", {3, 0, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.primitives);
    FcDsGroupEnts group;
    for (const char* kind = c.primitives; *kind != '\0'; ++kind) {
      if (*kind == 'g' || *kind == 'o') {
        auto marker = std::make_unique<FcGripPoint>();
        marker->SetPoints(*kind == 'g' ? &owner : &other, FcPoint2dArray());
        marker->partTag = -1;
        group.Add(std::move(marker));
      } else {
        AddPoints(group, *kind - '0', 1);
      }
    }
    group.RemoveGripsOf({&owner});
    EXPECT_EQ(TagsOf(group), c.left);
  }
}

// The markers of thousands of entities go in one pass over the group,
// which looks at each primitive once: owner by owner, every removal would
// pass over the whole group again.
TEST(DisplayGroupTest, RemovesTheGripMarkersOfManyEntitiesInOnePass) {
  constexpr int kOwners = 3000;
  std::vector<FcLine> owners(kOwners);
  FcDsGroupEnts group;
  std::unordered_set<const FcEntity*> leaving;
  for (int i = 0; i < kOwners; ++i) {
    auto marker = std::make_unique<FcGripPoint>();
    marker->SetPoints(&owners[static_cast<std::size_t>(i)], FcPoint2dArray());
    marker->partTag = i;
    group.Add(std::move(marker));
    if (i % 3 != 0) leaving.insert(&owners[static_cast<std::size_t>(i)]);
  }
  const std::size_t before = FcDsGroupEnts::GripRemovalWork();
  group.RemoveGripsOf(leaving);
  EXPECT_LE(FcDsGroupEnts::GripRemovalWork() - before, static_cast<std::size_t>(kOwners));
  std::vector<int> left = TagsOf(group);
  std::sort(left.begin(), left.end());
  std::vector<int> kept;
  for (int i = 0; i < kOwners; i += 3) kept.push_back(i);
  EXPECT_EQ(left, kept);
}

}  // namespace
