// The POP3 check's connection over Windows sockets: a blocking TCP socket whose every send
// and receive is preceded by one select() wait.
#pragma once

#include <winsock2.h>

#include "applets/pop3/pop3_check.h"

namespace zuno::applets::win32 {

class WinsockPop3Socket : public Pop3Socket {
 public:
  // ZUNO_TIME_SCALE divides the waits, so a test can watch a silent server time out.
  explicit WinsockPop3Socket(double timeScale) : timeScale_(timeScale) {}
  ~WinsockPop3Socket() override { Close(); }
  WinsockPop3Socket(const WinsockPop3Socket&) = delete;
  WinsockPop3Socket& operator=(const WinsockPop3Socket&) = delete;

  bool Connect(const std::string& server, std::int32_t port) override;
  bool Wait(Direction direction, std::uint32_t timeoutMs) override;
  bool Send(std::string_view data) override;
  int Receive(char* buffer, std::size_t size) override;

 private:
  void Close();

  SOCKET socket_ = INVALID_SOCKET;
  double timeScale_;
};

}  // namespace zuno::applets::win32
