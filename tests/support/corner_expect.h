#pragma once

#include <gtest/gtest.h>

#include "entities/shapes/corner_entity.h"
#include "tests/support/point_expect.h"

// The entity's four corners are these, in order.
inline void ExpectCorners(const FcCornerEntity& entity, const FcCornerEntity::Corners& corners) {
  for (int k = 0; k < FcCornerEntity::kCornerCount; ++k) {
    SCOPED_TRACE(k);
    ExpectPointNear(entity.GetCorner(k), corners[k], 1e-12);
  }
}
