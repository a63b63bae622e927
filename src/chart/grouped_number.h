#pragma once
// Counts written for people: digits in groups of three, "8,700,000". The chart
// reader's refusals and the chart tool's warning caps quote sizes this way.

#include <cstdint>
#include <string>

namespace mivo {

std::string GroupedNumber(std::uint64_t value);

}  // namespace mivo
