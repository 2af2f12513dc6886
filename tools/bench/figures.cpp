/*
 * Checks and formats bench figures and sample lists, then writes them as text files into the
 * report directory. Figure and Samples read the directory from the environment on each call and do
 * nothing without it. RecordFigure and RecordSamples check the key, unit and words, format the
 * values, and append a line through AppendLine, which holds a file lock and rewrites the whole
 * file. Each rejected input or failed write prints one stderr line through Refuse and returns
 * false rather than stopping the run.
 */
#include "tools/bench/figures.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/file_io.h"
#include "core/program_directory.h"

namespace zuno::bench {
namespace {

constexpr std::size_t kMaxKeyLength = 100;

bool ValidKey(std::string_view key) {
  // The key becomes a file name in RecordSamples. With no leading dot and no separators allowed,
  // it cannot be "." or "..", cannot be a hidden name, and cannot point outside the directory.
  if (key.empty() || key.size() > kMaxKeyLength || key.front() == '.') return false;
  for (char c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
      return false;
  return true;
}

bool OneWord(std::string_view text) {
  // An empty unit is refused, so a figure line always has three space-separated fields before its
  // words.
  if (text.empty()) return false;
  for (char c : text)
    if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)))
      return false;
  return true;
}

bool OneLine(std::string_view text) {
  for (char c : text)
    if (std::iscntrl(static_cast<unsigned char>(c))) return false;
  return true;
}

// Four significant digits, and whole tenths from 100 on, so that `diff` of two reports shows
// a change a reader can see rather than noise in the sixth digit.
std::string FigureValue(double value) {
  char text[64];
  // For example, 0.123456 gives "0.1235", 99.99 gives "99.99", 12345.678 gives "12345.7", and
  // 0.00001234 gives "1.234e-05" under %.4g.
  std::snprintf(text, sizeof text, std::fabs(value) >= 100 ? "%.1f" : "%.4g", value);
  return text;
}

bool Refuse(std::string_view key, const char* why) {
  std::fprintf(stderr, "bench report: %.*s not recorded: %s\n", static_cast<int>(key.size()),
               key.data(), why);
  return false;
}

// Appends a line to a file of the report, rewriting it whole so that a reader never sees half
// a line; the lock keeps two programs' lines from overwriting each other.
bool AppendLine(const std::string& path, const std::string& line) {
  // The lock is held across both the read and the write, so two writers cannot each read the old
  // contents and drop the other's line.
  FileWriteLock lock(path);
  bool notFound = false;
  std::optional<std::string> text = ReadWholeFile(path, &notFound);
  // A missing file starts empty. Any other read failure is refused rather than overwriting the
  // existing lines with only the new one.
  if (!text && !notFound) return false;
  std::string contents = text.value_or("");
  // A last line without a newline is ended first so the new line does not join it.
  if (!contents.empty() && contents.back() != '\n') contents += '\n';
  contents += line;
  contents += '\n';
  return WriteFileAtomically(path, contents);
}

}  // namespace

std::optional<std::string> ReportDirectory() {
  const char* value = std::getenv(kReportVariable);
  if (!value || !*value) return std::nullopt;
  std::string directory = value;
  // The check above makes the string non-empty, so back() is valid; for example "out" becomes
  // "out" followed by the separator.
  if (directory.back() != '/' && directory.back() != '\\') directory += kPathSeparator;
  return directory;
}

bool RecordFigure(const std::string& directory, std::string_view key, double value,
                  std::string_view unit, std::string_view words) {
  if (!ValidKey(key)) return Refuse(key, "the key is not one word of letters, digits, . _ -");
  if (!OneWord(unit)) return Refuse(key, "the unit is not one word");
  if (!OneLine(words)) return Refuse(key, "the words are not one line");
  if (!std::isfinite(value)) return Refuse(key, "the value is not a number");
  // For example, key "wake.ms", value 1234.5678, unit "ms" and words "cold" give the line "wake.ms
  // 1234.6 ms  cold"; two spaces set the words apart.
  std::string line = std::string(key) + ' ' + FigureValue(value) + ' ' + std::string(unit);
  if (!words.empty()) line += "  " + std::string(words);
  if (!AppendLine(directory + "figures.txt", line))
    return Refuse(key, "figures.txt could not be written");
  return true;
}

bool RecordSamples(const std::string& directory, std::string_view key,
                   const std::vector<double>& values, std::string_view unit) {
  if (!ValidKey(key)) return Refuse(key, "the key is not one word of letters, digits, . _ -");
  if (!OneWord(unit)) return Refuse(key, "the unit is not one word");
  std::string contents = "# " + std::string(unit) + '\n';
  char text[64];
  for (double value : values) {
    // A non-finite sample stops the call before anything is written, so neither file changes.
    if (!std::isfinite(value)) return Refuse(key, "a sample is not a number");
    std::snprintf(text, sizeof text, "%.9g\n", value);
    contents += text;
  }
  // The samples file is replaced whole, but samples.txt gains a line on each call, so recording a
  // key twice lists it twice. The listing is appended only after the samples file is written.
  if (!WriteFileAtomically(directory + std::string(key) + ".samples", contents))
    return Refuse(key, "its samples file could not be written");
  if (!AppendLine(directory + "samples.txt",
                  std::string(key) + ' ' + std::string(unit) + ' ' + std::to_string(values.size())))
    return Refuse(key, "samples.txt could not be written");
  return true;
}

void Figure(std::string_view key, double value, std::string_view unit, std::string_view words) {
  if (std::optional<std::string> directory = ReportDirectory())
    RecordFigure(*directory, key, value, unit, words);
}

void Samples(std::string_view key, const std::vector<double>& values, std::string_view unit) {
  if (std::optional<std::string> directory = ReportDirectory())
    RecordSamples(*directory, key, values, unit);
}

// Non-alphanumerics set a gap that becomes one '_' only before the next letter or digit, so
// leading and trailing ones vanish: "  A b!" gives "a_b", and an all-punctuation name gives an
// empty part.
std::string KeyPart(std::string_view name) {
  std::string part;
  bool gap = false;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      if (gap && !part.empty()) part += '_';
      part += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      gap = false;
    } else {
      gap = true;
    }
  }
  return part;
}

}  // namespace zuno::bench
