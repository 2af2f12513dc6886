// The percentile the bench programs print: the element at fraction × (n − 1) of the sorted
// values, rounded down, without interpolation, so that every figure is a time that was
// really measured.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace zuno::bench {

// 0 when there are no values; fractions outside 0..1 are taken as 0 or 1.
inline double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double at = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(values.size() - 1);
  return values[static_cast<std::size_t>(at)];
}

}  // namespace zuno::bench
