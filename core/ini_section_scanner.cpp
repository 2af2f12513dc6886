#include "core/ini_section_scanner.h"

#include <algorithm>

#include "core/ini_document.h"
#include "core/line_breaks.h"

namespace zuno {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// White space a header may have before its '[' (a line break ends the line instead).
bool IsLeadingSpace(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1a';
}

}  // namespace

void IniSectionScanner::Feed(std::string_view bytes) {
  if (!headDone_) {
    // A byte order mark counts only as the text's first three bytes: they are held until
    // it is known whether they are one.
    const std::size_t wanted = std::min(kByteOrderMark.size() - head_.size(), bytes.size());
    head_.append(bytes.substr(0, wanted));
    bytes.remove_prefix(wanted);
    if (head_.size() < kByteOrderMark.size() && kByteOrderMark.substr(0, head_.size()) == head_)
      return;
    headDone_ = true;
    if (head_ == kByteOrderMark) {
      position_ = lineBegin_ = sections_.front().begin = kByteOrderMark.size();
    } else {
      Take(head_);
    }
    head_.clear();
  }
  Take(bytes);
}

void IniSectionScanner::Take(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      const bool secondOfPair = c == '\n' && afterCr_;
      afterCr_ = c == '\r';
      ++i;
      ++position_;
      if (secondOfPair) {
        lineBegin_ = position_;
        continue;
      }
      ++breaks_;
      EndLine();
      lineBegin_ = position_;
      continue;
    }
    afterCr_ = false;
    if (state_ == LineState::kStart) {
      if (IsLeadingSpace(c)) {
        ++i;
        ++position_;
        continue;
      }
      state_ = c == '[' ? LineState::kHeader : LineState::kOther;
      line_.clear();
    }
    // The rest of the line, up to its break.
    const std::size_t end = static_cast<std::size_t>(
        FindBreak(bytes.data() + i, bytes.data() + bytes.size()) - bytes.data());
    if (state_ == LineState::kHeader) line_.append(bytes.substr(i, end - i));
    position_ += end - i;
    i = end;
  }
}

void IniSectionScanner::EndLine() {
  if (state_ == LineState::kHeader) {
    if (const auto name = IniDocument::SectionNameOfLine(line_)) {
      sections_.back().end = lineBegin_;
      sections_.push_back({std::string(*name), true, lineBegin_, lineBegin_});
    }
  }
  state_ = LineState::kStart;
  line_.clear();
}

std::vector<IniSectionExtent> IniSectionScanner::Finish() {
  if (!headDone_) {
    // Fewer than three bytes, all of them the start of a mark: an ordinary line after all.
    headDone_ = true;
    Take(head_);
    head_.clear();
  }
  // The last line, without a break after it.
  if (lineBegin_ < position_) EndLine();
  sections_.back().end = position_;
  return std::move(sections_);
}

}  // namespace zuno
