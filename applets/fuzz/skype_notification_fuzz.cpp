// Feeds arbitrary notification texts to the Skype applet: the tokens stay within their
// limits and every command and line it produces is bounded.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "applets/skype/skype_notices.h"

namespace {

using namespace zuno::applets;

class FuzzSkype : public SkypePort {
 public:
  void BroadcastDiscover() override {}
  bool WindowExists(SkypeWindow) override { return true; }
  void SendCommand(SkypeWindow, std::string_view command) override {
    if (command.empty() || command.size() > kMaxSkypeCommandLength) std::abort();
  }
};

class FuzzSink : public LcdSink {
 public:
  bool SendLcdLine(std::uint8_t type, std::string_view text) override {
    if (type != kLineSkypeStatus) std::abort();
    if (!text.empty() && text.substr(0, 4) != "MSG:" && text.substr(0, 5) != "CALL:") std::abort();
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto tokens = SplitSkypeNotification(text);
  if (tokens.size() > kMaxSkypeTokens) std::abort();
  for (const std::string& token : tokens)
    if (token.empty() || token.size() > kMaxSkypeTokenLength ||
        token.find_first_of(std::string_view(", \t\n", 4)) != std::string::npos)
      std::abort();

  // Lines split at a zero byte form a conversation, each line one notification.
  FuzzSkype skype;
  FuzzSink sink;
  SkypeNotices notices(skype, sink);
  notices.OnAttach(kSkypeAttachSuccess, 1);
  std::uint32_t now = 0xFFFF0000u;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\0', start);
    notices.OnCopyData(1, text.substr(start, end - start), now);
    notices.OnIdleTimer(now += 40000);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return 0;
}
