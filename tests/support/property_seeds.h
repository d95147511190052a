#pragma once

#include <cstdlib>
#include <initializer_list>
#include <vector>

// The seeds a property test draws its cases from: the fixed ones every run
// takes, and as many more as KOVRA_PROPERTY_SEEDS asks for, for a longer
// run by hand.
inline std::vector<unsigned> PropertySeeds(std::initializer_list<unsigned> fixed) {
  std::vector<unsigned> seeds(fixed);
  const char* more = std::getenv("KOVRA_PROPERTY_SEEDS");
  const long extra = more != nullptr ? std::strtol(more, nullptr, 10) : 0;
  for (long k = 0; k < extra; ++k) seeds.push_back(1000003u + static_cast<unsigned>(k) * 7919u);
  return seeds;
}
