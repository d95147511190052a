#pragma once

#include <cstdlib>
#include <initializer_list>
#include <vector>

// The seeds a property test draws its cases from: the fixed ones every run
// takes, and as many more as KOVRA_PROPERTY_SEEDS asks for, for a longer
// run by hand. KOVRA_PROPERTY_SEEDS_FROM skips that many of the extra
// seeds, so that a long run can be shared out among processes.
inline std::vector<unsigned> PropertySeeds(std::initializer_list<unsigned> fixed) {
  std::vector<unsigned> seeds(fixed);
  const auto number = [](const char* name) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::strtol(text, nullptr, 10) : 0L;
  };
  const long extra = number("KOVRA_PROPERTY_SEEDS");
  const long from = number("KOVRA_PROPERTY_SEEDS_FROM");
  for (long k = from; k < from + extra; ++k) seeds.push_back(1000003u + static_cast<unsigned>(k) * 7919u);
  return seeds;
}
