// Feeds arbitrary server replies to the POP3 check: the input is split at 0xFF bytes into
// the replies to the greeting, USER, PASS, STAT and QUIT. Whatever the server says, the
// check stays within its reply buffer and sends at most one well-formed count line.
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>

#include "applets/pop3/pop3_check.h"

namespace {

using zuno::applets::Pop3Socket;

class FuzzServer : public Pop3Socket {
 public:
  bool Connect(const std::string&, std::int32_t) override { return true; }
  bool Wait(Direction direction, std::uint32_t) override {
    return direction == Direction::kWritable || !replies.empty();
  }
  bool Send(std::string_view) override { return true; }
  int Receive(char* buffer, std::size_t size) override {
    const std::string reply = replies.front();
    replies.pop_front();
    const std::size_t length = reply.size() < size ? reply.size() : size;
    reply.copy(buffer, length);
    return static_cast<int>(length);
  }
  std::deque<std::string> replies;
};

class CountingSink : public zuno::applets::LcdSink {
 public:
  bool SendLcdLine(std::uint8_t type, std::string_view text) override {
    if (type != zuno::applets::kLineMailCount || text.substr(0, 7) != "INBOX: ") std::abort();
    ++lines;
    return true;
  }
  int lines = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  FuzzServer server;
  std::size_t start = 0;
  for (std::size_t end; (end = input.find('\xFF', start)) != std::string_view::npos;
       start = end + 1)
    server.replies.emplace_back(input.substr(start, end - start));
  server.replies.emplace_back(input.substr(start));

  const std::string stat = server.replies.size() > 3 ? server.replies[3] : std::string();
  CountingSink sink;
  const auto result = zuno::applets::RunPop3Check(server, {"host", 110, "u", "p"}, sink);
  if (sink.lines > 1 || (sink.lines == 1) != (result == zuno::applets::Pop3Result::kSent))
    std::abort();

  // The count parser agrees with itself on the reply as the buffer would have held it.
  const std::string_view held = std::string_view(stat).substr(0, zuno::applets::kReplyBufferSize);
  const int count = zuno::applets::ParseStatCount(held);
  if (held.find_first_of(" \t") == std::string_view::npos && count != 0) std::abort();
  zuno::applets::InboxText(count);
  zuno::applets::IsPositiveReply(input);
  return 0;
}
