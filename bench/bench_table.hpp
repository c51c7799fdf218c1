// The one table the benchmark tools print into, row by row: what was measured, its median,
// the reference it is held against and their ratio, the target and whether it was met.
#pragma once

#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace zarnovik::bench {

inline void printTableHeader() {
  std::printf("%-50s %14s %14s %10s  %-22s %s\n", "measurement", "value", "reference", "ratio", "target",
              "met");
}

inline void printSection(const std::string& title) {
  std::printf("\n== %s\n", title.c_str());
}

// An empty reference or ratio prints as "-"; `met` is "yes", "NO" or "-" for rows without target.
inline void printRow(const std::string& what, const std::string& value, const std::string& reference,
                     const std::string& ratio, const std::string& target, const std::string& met) {
  auto orDash = [](const std::string& text) { return text.empty() ? std::string("-") : text; };
  std::printf("%-50s %14s %14s %10s  %-22s %s\n", what.c_str(), orDash(value).c_str(),
              orDash(reference).c_str(), orDash(ratio).c_str(), orDash(target).c_str(), orDash(met).c_str());
  std::fflush(stdout);
}

inline std::string formatNumber(double value, const char* unit, int decimals = 1) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f%s", decimals, value, unit);
  return text;
}

inline std::string verdict(bool met) {
  return met ? "yes" : "NO";
}

// Thrown for a figure taken of no samples: a bench that measured nothing must fail, not print
// zeros and judge them.
class NothingMeasured : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline double median(std::vector<double> values) {
  if (values.empty()) throw NothingMeasured("a median of no samples");
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The nearest-rank percentile, p in (0, 100].
inline double percentile(std::vector<double> values, double p) {
  if (values.empty()) throw NothingMeasured("a percentile of no samples");
  std::sort(values.begin(), values.end());
  auto rank = static_cast<std::size_t>(p / 100.0 * static_cast<double>(values.size()) + 0.999999);
  rank = std::clamp<std::size_t>(rank, 1, values.size());
  return values[rank - 1];
}

// Runs a bench's measuring and printing: its status, or 1 with a line on stderr when it
// measured nothing, so that no run of nothing passes for a run that met its targets.
template <typename Body>
int runMeasured(const char* bench, Body body) {
  try {
    return body();
  } catch (const NothingMeasured& nothing) {
    std::fprintf(stderr, "%s: nothing measured (%s)\n", bench, nothing.what());
    return 1;
  }
}

}  // namespace zarnovik::bench
