/*
 * Implements Pop3Socket on an IPv4 Winsock TCP socket: Connect closes any earlier socket and tries
 * each address getaddrinfo returns, Wait runs one select() with the time-out divided by the time
 * scale, Send loops until every byte is out, and Receive passes recv's count through.
 */
#include "applets/pop3/win32/winsock_socket.h"

#include <ws2tcpip.h>

#include <string>

namespace zuno::applets::win32 {

void WinsockPop3Socket::Close() {
  if (socket_ != INVALID_SOCKET) closesocket(socket_);
  socket_ = INVALID_SOCKET;
}

bool WinsockPop3Socket::Connect(const std::string& server, std::int32_t port) {
  Close();
  // An empty server or a port outside 1 to 65535 fails before any name lookup.
  if (server.empty() || port < 1 || port > 65535) return false;
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  if (getaddrinfo(server.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
    return false;
  for (addrinfo* address = found; address; address = address->ai_next) {
    socket_ = socket(address->ai_family, address->ai_socktype, address->ai_protocol);
    if (socket_ == INVALID_SOCKET) continue;
    // On success the loop stops with the connected socket; each failure closes it, so socket_
    // being valid after the loop means connected.
    if (connect(socket_, address->ai_addr, static_cast<int>(address->ai_addrlen)) == 0) break;
    Close();
  }
  freeaddrinfo(found);
  return socket_ != INVALID_SOCKET;
}

bool WinsockPop3Socket::Wait(Direction direction, std::uint32_t timeoutMs) {
  if (socket_ == INVALID_SOCKET) return false;
  // A time scale of 1000 turns a 60000 ms wait into 60 ms: tv_sec 0, tv_usec 60000.
  const auto scaledMs = static_cast<std::uint64_t>(timeoutMs / timeScale_);
  timeval timeout{};
  timeout.tv_sec = static_cast<long>(scaledMs / 1000);
  timeout.tv_usec = static_cast<long>(scaledMs % 1000 * 1000);
  fd_set set;
  FD_ZERO(&set);
  FD_SET(socket_, &set);
  const int ready = direction == Direction::kReadable
                        ? select(0, &set, nullptr, nullptr, &timeout)
                        : select(0, nullptr, &set, nullptr, &timeout);
  // With one socket in the set, 1 means ready; 0 is a time-out and SOCKET_ERROR an error.
  return ready == 1;
}

bool WinsockPop3Socket::Send(std::string_view data) {
  while (!data.empty()) {
    const int sent = send(socket_, data.data(), static_cast<int>(data.size()), 0);
    // send may take only part of the data, so the rest is sent again; 0 or an error stops the
    // loop.
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

int WinsockPop3Socket::Receive(char* buffer, std::size_t size) {
  const int received = recv(socket_, buffer, static_cast<int>(size), 0);
  return received == SOCKET_ERROR ? -1 : received;
}

}  // namespace zuno::applets::win32
