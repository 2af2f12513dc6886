// What the bench programs record for the bench report (tools/bench/report.py). When the
// environment variable ZUNO_BENCH_REPORT names a directory:
//   Figure   appends one line `key value unit  words` to its figures.txt, the figures two runs
//            are compared by;
//   Samples  writes every value of a distribution to `<key>.samples` (one a line, after a
//            `# unit` line) and lists the key in samples.txt (`key unit count`), in the order
//            recorded, so that the report can plot it.
// Without the variable both do nothing: the programs only print, as they always have.
// A key is one word of letters, digits, '.', '_' and '-' (it names a file); a unit is one word
// without spaces; words stay on one line. A figure or samples that break these, a value that
// is not finite, or a write that fails is not recorded, and stderr says why: a bench run is
// never stopped by its report.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zuno::bench {

inline constexpr const char* kReportVariable = "ZUNO_BENCH_REPORT";

// The report directory with a trailing separator, or nothing when the variable is unset or
// empty.
std::optional<std::string> ReportDirectory();

void Figure(std::string_view key, double value, std::string_view unit, std::string_view words);
void Samples(std::string_view key, const std::vector<double>& values, std::string_view unit);

// The same into a given directory (with its trailing separator); false when nothing was
// recorded.
bool RecordFigure(const std::string& directory, std::string_view key, double value,
                  std::string_view unit, std::string_view words);
bool RecordSamples(const std::string& directory, std::string_view key,
                   const std::vector<double>& values, std::string_view unit);

// A name printed by a bench as a key part: lower case, each run of other characters one '_'
// ("wake-up to FetchEvent" -> "wake_up_to_fetchevent").
std::string KeyPart(std::string_view name);

}  // namespace zuno::bench
