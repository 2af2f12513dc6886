// Serves DriverPorts on the emulator's named pipe, so programs that open the keyboard
// driver reach the emulator instead. Each client connection gets a thread and a backend of
// its own (as each program opening the driver gets its own handle); calls into backends are
// made one at a time. A client may move its connection onto a fast channel of shared memory
// (core/driver_channel.h); the connection's thread then serves that until the client closes
// it, goes away, or drops its pipe.
#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/driver_pipe_protocol.h"
#include "core/driver_port.h"
#include "core/win32/driver_channel_objects.h"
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
  // What one connection holds besides its pipe.
  struct Session {
    std::unique_ptr<DriverPort> backend;
    // The client's semaphore, duplicated into this process; it must outlive the backend's
    // registration of it.
    UniqueHandle clientSemaphore;
    std::optional<DriverChannelObjects> channel;
    UniqueHandle clientProcess;  // while the channel serves: ends it when the client dies
  };
  UniqueHandle CreateInstance();
  void Listen(UniqueHandle first);
  void Serve(Connection& connection);
  // Joins and forgets the connections whose clients have gone; under connectionsMutex_.
  void ReapFinished();
  // One request read from the pipe and answered on it; false when the connection ends.
  bool ServePipeRequest(HANDLE pipe, Session& session);
  // Requests on the channel until the client closes, dies or drops its pipe.
  void ServeChannel(HANDLE pipe, Session& session);
  PipeResponse Answer(const PipeRequest& request, Session& session, bool overPipe);
  PipeResponse OpenChannel(const PipeRequest& request, Session& session);

  BackendFactory makeBackend_;
  std::string pipePath_;
  std::mutex backendMutex_;
  std::mutex connectionsMutex_;
  std::list<Connection> connections_;
  std::atomic<bool> stopping_{false};
  UniqueHandle stopEvent_;  // set while stopping: wakes the channels' threads
  std::atomic<std::uint32_t> channelSerial_{0};
  std::thread listener_;
};

}  // namespace zuno::win32
