// A scripted driver: records every packet it is given and answers queries from a script,
// for tests of exact bytes and of failure paths.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/driver_port.h"

namespace zuno::testing {

struct DriverCall {
  std::uint32_t ioctl;
  std::vector<std::uint8_t> bytes;  // the packet sent, or the query buffer as it went out
};

class FakeDriver : public DriverPort {
 public:
  bool Open() override { return opened = present; }
  void Close() override { opened = false; }
  bool RegisterSemaphore(std::uint32_t handle) override {
    calls.push_back({kIoctlRegisterSemaphore, {}});
    registeredSemaphore = handle;
    return acceptRegister;
  }
  bool Unregister() override {
    calls.push_back({kIoctlUnregister, {}});
    return true;
  }
  bool FetchEvent(std::uint32_t& word) override {
    if (events.empty()) return false;
    word = events.front();
    events.pop_front();
    return true;
  }
  bool Send(const std::uint8_t* packet, std::size_t length) override {
    calls.push_back({kIoctlSend, std::vector<std::uint8_t>(packet, packet + length)});
    return rejectSends == 0 || (--rejectSends, false);
  }
  bool Query(std::uint8_t* buffer, std::size_t length) override {
    calls.push_back({kIoctlQuery, std::vector<std::uint8_t>(buffer, buffer + length)});
    if (buffer[1] == 0x02 && length == 5) {  // status
      if (statuses.empty()) {
        buffer[0] = defaultStatus;
        return true;
      }
      int status = statuses.front();
      statuses.pop_front();
      if (status < 0) return false;  // a failed query
      buffer[0] = static_cast<std::uint8_t>(status);
      return true;
    }
    if (answer) return answer(buffer, length);
    return false;
  }

  // The packets sent, in order.
  std::vector<std::vector<std::uint8_t>> Sent() const {
    std::vector<std::vector<std::uint8_t>> sent;
    for (const DriverCall& call : calls)
      if (call.ioctl == kIoctlSend) sent.push_back(call.bytes);
    return sent;
  }
  int CountQueries(std::uint8_t query) const {
    int n = 0;
    for (const DriverCall& call : calls)
      n += call.ioctl == kIoctlQuery && call.bytes.size() > 1 && call.bytes[1] == query;
    return n;
  }

  bool present = true;
  bool opened = false;
  bool acceptRegister = true;
  int rejectSends = 0;  // this many next sends are rejected
  std::uint32_t registeredSemaphore = 0;
  std::deque<int> statuses;  // answers to the status query, -1 for a failed query
  std::uint8_t defaultStatus = 1;
  std::deque<std::uint32_t> events;
  // Answers every other query: fills the buffer, returns whether the driver completed it.
  std::function<bool(std::uint8_t*, std::size_t)> answer;
  std::vector<DriverCall> calls;
};

}  // namespace zuno::testing
