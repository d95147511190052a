/*
 * Exercises three growable arrays (points, ints and a template over the element type) through
 * growth, adding, copying, searching, sorting and removal. They share one growth rule: a buffer is
 * enlarged as soon as count plus the request reaches the capacity, not when it passes it, so one
 * slot stays spare. The tests read the count, capacity and buffer fields directly, and some set a
 * field by hand to reach a state without many calls. Exact capacities are checked, so a change to
 * the growth steps shows up here.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "core/data_array.h"

namespace {

// Copies the elements up to count, not up to capacity, so spare slots never enter a comparison. A
// null buffer with count 0 gives an empty vector.
std::vector<int> Elements(const CIntArray& array) {
  return std::vector<int>(array.data, array.data + array.count);
}

template <typename T>
std::vector<T> Elements(const CDataArray<T>& array) {
  return std::vector<T>(array.items, array.items + array.count);
}

}  // namespace

TEST(FcPoint2dArrayTest, AddGrowsBeforeTheBufferFills) {
  FcPoint2dArray points;
  EXPECT_EQ(points.data, nullptr);
  std::vector<int> capacities;
  for (int i = 0; i < 17; ++i) {
    ASSERT_TRUE(points.AddXY(i, -i));
    capacities.push_back(points.capacity);
  }
  EXPECT_EQ(capacities[0], 16);
  EXPECT_EQ(capacities[14], 16);
  EXPECT_EQ(capacities[15], 32);  // count 15 + 1 reaches 16
  ASSERT_EQ(points.count, 17);
  for (int i = 0; i < 17; ++i) {
    EXPECT_EQ(points[i].x, i);
    EXPECT_EQ(points[i].y, -i);
  }
  // New slots beyond the count are zero.
  EXPECT_EQ(points.data[20].x, 0.0);
  EXPECT_EQ(points.data[31].y, 0.0);
}

// Capacity grows by 16 for requests up to 16, and by the request plus 16 above that: from nothing,
// 17 gives 17 + 16 = 33.
TEST(FcPoint2dArrayTest, GrowSteps) {
  struct Case {
    int count;
    int capacity;
    int request;
    int expected;
  };
  const Case cases[] = {
      {0, 0, 40, 56},   // larger than the step: request + 16
      {0, 0, 16, 16},   // a request of exactly 16 still grows by 16
      {0, 0, 17, 33},
      {3, 16, 12, 16},  // 15 < 16: room enough
      {3, 16, 13, 32},  // 16 reaches the capacity
      {0, 0, 0, 16},    // an empty array has no spare slot
  };
  for (const Case& c : cases) {
    FcPoint2dArray points;
    // Grow(1) on an empty array gives the 16 slots that the cases with a buffer start from.
    if (c.capacity > 0) {
      ASSERT_TRUE(points.Grow(1));
      ASSERT_EQ(points.capacity, c.capacity);
    }
    // Grow decides from count and capacity alone, so count can be set without adding points; the
    // buffer already has room for the 3 used here.
    points.count = c.count;
    EXPECT_TRUE(points.Grow(c.request));
    EXPECT_EQ(points.capacity, c.expected) << c.count << " + " << c.request;
  }
}

TEST(FcPoint2dArrayTest, AppendAssignAndRemoveAll) {
  FcPoint2dArray a;
  FcPoint2dArray b;
  a.AddXY(1, 2);
  b.AddXY(3, 4);
  b.AddXY(5, 6);
  ASSERT_TRUE(a.Append(b));
  ASSERT_EQ(a.count, 3);
  EXPECT_EQ(a[2].x, 5.0);

  ASSERT_TRUE(a.Append(a));  // doubling itself reads the grown buffer
  // Append has to take the source's count as it was before the call: three points become six,
  // index 3 repeating the first and index 5 the last.
  ASSERT_EQ(a.count, 6);
  EXPECT_EQ(a[3].x, 1.0);
  EXPECT_EQ(a[5].y, 6.0);

  ASSERT_TRUE(a.Assign(b));
  ASSERT_EQ(a.count, 2);
  EXPECT_EQ(a[0].x, 3.0);

  // The move hands over the buffer and leaves the source without one, so the two arrays never own
  // the same memory.
  FcPoint2dArray moved(std::move(a));
  EXPECT_EQ(a.data, nullptr);
  EXPECT_EQ(moved.count, 2);

  // RemoveAll gives up the buffer as well as the points, so capacity returns to 0 and not just
  // count.
  moved.RemoveAll();
  EXPECT_EQ(moved.data, nullptr);
  EXPECT_EQ(moved.count, 0);
  EXPECT_EQ(moved.capacity, 0);
}

TEST(FcPoint2dArrayTest, GrowBeyondIntRangeFailsAndKeepsThePoints) {
  FcPoint2dArray points;
  points.AddXY(7, 8);
  // One point plus INT_MAX does not fit an int. The call has to refuse before it touches the
  // buffer, which is why count, capacity and the point are checked afterwards.
  EXPECT_FALSE(points.Grow(INT_MAX));
  EXPECT_EQ(points.count, 1);
  EXPECT_EQ(points.capacity, 16);
  EXPECT_EQ(points[0].x, 7.0);
}

TEST(CIntArrayTest, AddAndFind) {
  CIntArray values;
  EXPECT_EQ(values.Find(0), -1);
  for (int v : {5, 9, 5, 2}) {
    ASSERT_TRUE(values.Add(v));
  }
  EXPECT_EQ(values.capacity, 16);
  // 5 is stored at index 0 and 2; Find returns the first match.
  EXPECT_EQ(values.Find(5), 0);
  EXPECT_EQ(values.Find(2), 3);
  EXPECT_EQ(values.Find(4), -1);
}

// Both bounds are inclusive indices: sorting 1 to 3 of {1, 2, 3, 4, 5} reverses only 2, 3, 4. A
// range that reaches outside the elements is ignored rather than clipped, so last equal to count
// changes nothing.
TEST(CIntArrayTest, SortIsDescendingWithinTheRange) {
  struct Case {
    std::vector<int> input;
    int first;
    int last;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{3, 1, 2, 3}, 0, 3, {3, 3, 2, 1}},
      {{1, 2, 3, 4, 5}, 1, 3, {1, 4, 3, 2, 5}},
      {{1, 2, 3}, 2, 2, {1, 2, 3}},   // first == last
      {{1, 2, 3}, 2, 0, {1, 2, 3}},   // first > last
      {{1, 2, 3}, -1, 2, {1, 2, 3}},  // outside the elements
      {{1, 2, 3}, 0, 3, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    CIntArray values;
    for (int v : c.input) {
      values.Add(v);
    }
    values.Sort(c.first, c.last);
    EXPECT_EQ(Elements(values), c.expected) << c.first << ".." << c.last;
  }
}

TEST(CDataArrayTest, GrowAndSetSize) {
  struct Case {
    int growBy;
    int request;
    int expected;
  };
  const Case cases[] = {{16, 20, 36}, {16, 3, 16}, {1024, 1, 1024}, {1024, 2000, 3024}};
  for (const Case& c : cases) {
    CDataArray<double> array;
    array.growBy = c.growBy;
    ASSERT_TRUE(array.Grow(c.request));
    EXPECT_EQ(array.capacity, c.expected) << c.growBy << "/" << c.request;
  }

  CDataArray<short> shorts;
  // The argument is the highest index that must exist, not a count: 20 gives 21 elements and, with
  // the default step of 16, a capacity of 21 + 16 = 37.
  ASSERT_TRUE(shorts.SetSize(20));
  EXPECT_EQ(shorts.count, 21);
  EXPECT_EQ(shorts.capacity, 37);
  EXPECT_EQ(shorts[20], 0);
  ASSERT_TRUE(shorts.SetSize(5));  // already there: nothing changes
  EXPECT_EQ(shorts.count, 21);
  // The count would be INT_MAX + 1, which no int can hold, so the call fails and the array keeps
  // its 21 elements.
  EXPECT_FALSE(shorts.SetSize(INT_MAX));
  EXPECT_EQ(shorts.count, 21);
}

// An array filled one element at a time grows by half its capacity once
// that exceeds its step: growing by the step alone moved a long array to a
// new buffer, copying it whole, once per step (thousands of times for a
// curve of tens of thousands of points).
TEST(CDataArrayTest, FillingALongArrayMovesItAFewTimes) {
  constexpr int kElements = 100000;
  // The moves of the buffer while the array is filled.
  const auto moves = [](auto& array, auto add) {
    int count = 0;
    const void* buffer = nullptr;
    for (int i = 0; i < kElements; ++i) {
      add(array, i);
      // Element 0 is addressed only once a buffer exists. A changed address counts as a move, the
      // first allocation included.
      const void* now = array.capacity > 0 ? static_cast<const void*>(&array[0]) : nullptr;
      if (now != buffer) ++count;
      buffer = now;
    }
    return count;
  };
  FcPoint2dArray points;
  CIntArray integers;
  CDataArray<std::uint64_t> handles;
  CDataArray<std::uint64_t> largeSteps;
  largeSteps.growBy = 1024;
  const int counts[] = {
      moves(points, [](FcPoint2dArray& a, int i) { a.AddXY(i, i); }),
      moves(integers, [](CIntArray& a, int i) { a.Add(i); }),
      moves(handles, [](CDataArray<std::uint64_t>& a, int i) { a.Add(static_cast<std::uint64_t>(i)); }),
      moves(largeSteps, [](CDataArray<std::uint64_t>& a, int i) { a.Add(static_cast<std::uint64_t>(i)); }),
  };
  // From 16 the capacity runs 32, 48, 72, 108 and so on, passing 100000 after about 22 moves;
  // steps of 16 alone would need 6250.
  for (const int count : counts) EXPECT_LE(count, 30);
  EXPECT_EQ(points.count, kElements);
  EXPECT_EQ(points[kElements - 1].x, kElements - 1.0);
  EXPECT_EQ(handles.items[kElements - 1], kElements - 1u);
}

TEST(CDataArrayTest, RemoveCopyAndFill) {
  CDataArray<std::uint64_t> handles;
  for (std::uint64_t h : {7u, 3u, 7u, 9u, 7u}) {
    ASSERT_TRUE(handles.Add(h));
  }
  // Remove drops each element equal to the value and closes the gaps in order; a value that is
  // absent, such as 42 below, changes nothing.
  handles.Remove(7);
  EXPECT_EQ(Elements(handles), (std::vector<std::uint64_t>{3, 9}));
  handles.Remove(42);
  EXPECT_EQ(handles.count, 2);

  CDataArray<std::uint64_t> copy;
  copy.Add(1);
  ASSERT_TRUE(copy.Copy(handles));
  EXPECT_EQ(Elements(copy), Elements(handles));
  CDataArray<std::uint64_t> empty;
  // Copying replaces the old contents, and an empty source leaves no buffer behind.
  ASSERT_TRUE(copy.Copy(empty));
  EXPECT_EQ(copy.count, 0);
  EXPECT_EQ(copy.items, nullptr);

  CDataArray<unsigned char> bytes;
  bytes.Add(1);
  // Fill writes the whole capacity, not just the one element added, so the loop runs to capacity.
  bytes.Fill(0xAB);
  for (int i = 0; i < bytes.capacity; ++i) {
    EXPECT_EQ(bytes.items[i], 0xAB);
  }
}
