// Serves a DriverPort on the emulator's named pipe, so programs that open the keyboard
// driver reach the emulator instead. Each client connection gets a thread; calls into the
// backend are made one at a time.
#pragma once

#include <atomic>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "../driver_port.h"
#include "unique_handle.h"

namespace zuno::win32 {

class DriverPipeServer {
 public:
  explicit DriverPipeServer(DriverPort& backend, std::string pipePath);
  ~DriverPipeServer();
  DriverPipeServer(const DriverPipeServer&) = delete;
  DriverPipeServer& operator=(const DriverPipeServer&) = delete;

  // Creates the first pipe instance (so clients can connect as soon as this returns) and
  // starts listening. False when the pipe cannot be created (another server runs).
  bool Start();
  // Disconnects every client and ends all threads.
  void Stop();

 private:
  struct Connection {
    UniqueHandle pipe;
    std::thread thread;
  };
  UniqueHandle CreateInstance();
  void Listen(UniqueHandle first);
  void Serve(HANDLE pipe);
  bool Dispatch(HANDLE pipe);

  DriverPort& backend_;
  std::string pipePath_;
  std::mutex backendMutex_;
  std::mutex connectionsMutex_;
  std::list<Connection> connections_;
  UniqueHandle clientSemaphore_;  // the registered client's semaphore, duplicated into this process
  std::atomic<bool> stopping_{false};
  std::thread listener_;
};

}  // namespace zuno::win32
