// Serves DriverPorts on the emulator's named pipe, so programs that open the keyboard
// driver reach the emulator instead. Each client connection gets a thread and a backend of
// its own (as each program opening the driver gets its own handle); calls into backends are
// made one at a time.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/driver_port.h"
#include "core/win32/handles.h"

namespace zuno::win32 {

class DriverPipeServer {
 public:
  using BackendFactory = std::function<std::unique_ptr<DriverPort>()>;
  DriverPipeServer(BackendFactory makeBackend, std::string pipePath);
  ~DriverPipeServer();
  DriverPipeServer(const DriverPipeServer&) = delete;
  DriverPipeServer& operator=(const DriverPipeServer&) = delete;

  // Creates the first pipe instance (so clients can connect as soon as this returns) and
  // starts listening. False when the pipe cannot be created (another server runs).
  bool Start();
  // Disconnects every client and ends all threads.
  void Stop();
  // Connections being served; finished ones are let go as new clients come.
  std::size_t ConnectionCount();

 private:
  struct Connection {
    UniqueHandle pipe;
    std::thread thread;
    std::atomic<bool> done{false};
  };
  UniqueHandle CreateInstance();
  void Listen(UniqueHandle first);
  void Serve(Connection& connection);
  // Joins and forgets the connections whose clients have gone; under connectionsMutex_.
  void ReapFinished();
  bool Dispatch(HANDLE pipe, DriverPort& backend, UniqueHandle& clientSemaphore);

  BackendFactory makeBackend_;
  std::string pipePath_;
  std::mutex backendMutex_;
  std::mutex connectionsMutex_;
  std::list<Connection> connections_;
  std::atomic<bool> stopping_{false};
  std::thread listener_;
};

}  // namespace zuno::win32
