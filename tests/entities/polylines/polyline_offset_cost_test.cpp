#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_offset.h"
#include "entities/polylines/polyline_offset_parts.h"
#include "tests/support/heap_bytes.h"
#include "tests/support/polyline_expect.h"

// Offset of a densely drawn outline by a distance that spans many of its
// sides: a ring of radius 1000 of `count` arc sides, its vertices by turns
// on the ring and 40 within it, copied outwards by 40. The sides bulge
// little enough that at 6,000 of them two never cross. Ten times the
// sides span ten times as many each within the distance, so that the
// offsets of the sides cross a hundred times as often.
FcPolyline DenseRing(int count) {
  std::vector<VertexXYB> vertices;
  for (int k = 0; k < count; ++k) {
    const double angle = 2.0 * std::acos(-1.0) * k / count;
    const double radius = k % 2 == 0 ? 1000.0 : 960.0;
    vertices.push_back({radius * std::cos(angle), radius * std::sin(angle), 0.01});
  }
  return PolylineOf(vertices, true);
}

// The heap the copy takes at its peak grows with the outline and its
// copy, not with the crossings, of which it held some 500 bytes each at
// once (1.8 MB at 600 sides, 104 MB at 6,000).
TEST(PolylineOffsetCost, ADenseOutlineCopiedFarOutTakesHeapInProportionToItself) {
  if (!CountingHeapPeak()) GTEST_SKIP() << "the heap's peak is counted in the sanitizer build";
  std::size_t peaks[2] = {0, 0};
  const int counts[2] = {600, 6000};
  for (int k = 0; k < 2; ++k) {
    const FcPolyline ring = DenseRing(counts[k]);
    StartHeapPeak();
    const std::vector<std::unique_ptr<FcPolyline>> copies = MakeOffsetPolyline(ring, {0, 2000}, 40.0, kGapRound);
    peaks[k] = HeapPeakSinceStart();
    ASSERT_EQ(copies.size(), 1U) << counts[k];
  }
  EXPECT_LE(peaks[1], 15 * peaks[0]) << "peak " << peaks[0] << " bytes at 600 sides, " << peaks[1] << " at 6000";
}

// Each rounded tip's corner reaches every side within the distance, but
// only its nearest neighbours' bands cut what is kept of it: with ten times
// the sides the pairs of curves met may grow half as much again as the
// sides, not with the sides each corner reaches (when every curve that
// reached a stretch was met, 9,000 pairs at 600 sides of a ring whose
// sides bulged 0.3, 222,000 at 6,000; now 7,530 and 75,320).
TEST(PolylineOffsetCost, ADenseOutlineCopiedFarOutMeetsCurvesInProportionToItself) {
  long long pairs[2] = {0, 0};
  const int counts[2] = {600, 6000};
  for (int k = 0; k < 2; ++k) {
    const FcPolyline ring = DenseRing(counts[k]);
    OffsetSideChoice choice;
    ASSERT_TRUE(ChooseOffsetSide(ring, {0, 2000}, choice));
    OffsetWork work;
    const std::vector<std::unique_ptr<FcPolyline>> copies = OffsetCopies(ring, choice.side, 40.0, kGapRound, work);
    ASSERT_EQ(copies.size(), 1U) << counts[k];
    EXPECT_EQ(copies[0]->GetVertexCount(), counts[k] / 2) << "one arc about each tip";
    pairs[k] = work.pairsMet;
  }
  EXPECT_LE(pairs[1], 15 * pairs[0]) << pairs[0] << " pairs met at 600 sides, " << pairs[1] << " at 6000";
}
