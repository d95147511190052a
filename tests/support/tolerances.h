#pragma once

// How near a computed coordinate must come to the one worked out by hand:
// a few roundings of double arithmetic, far below any drawing's precision.
inline constexpr double kNear = 1e-9;

// The same for the points the trim, extend and break commands find where
// curves cross, which their searches give only to this many places.
inline constexpr double kCrossingNear = 1e-7;
