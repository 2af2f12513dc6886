#include "core/win32/driver_pipe_server.h"

#include <cstring>
#include <vector>

#include "core/driver_pipe_protocol.h"
#include "core/win32/pipe_io.h"

namespace zuno::win32 {

DriverPipeServer::DriverPipeServer(BackendFactory makeBackend, std::string pipePath)
    : makeBackend_(std::move(makeBackend)), pipePath_(std::move(pipePath)) {}

DriverPipeServer::~DriverPipeServer() { Stop(); }

UniqueHandle DriverPipeServer::CreateInstance() {
  return UniqueHandle(CreateNamedPipeA(
      pipePath_.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT,
      PIPE_UNLIMITED_INSTANCES, kMaxPipePayload + 64, kMaxPipePayload + 64, 0, nullptr));
}

bool DriverPipeServer::Start() {
  UniqueHandle first = CreateInstance();
  if (!first) return false;
  stopping_ = false;
  listener_ = std::thread([this, pipe = std::move(first)]() mutable { Listen(std::move(pipe)); });
  return true;
}

void DriverPipeServer::Listen(UniqueHandle instance) {
  // A failing pipe is made again, after a pause that grows while it keeps failing, so a
  // lasting error costs no processor time.
  DWORD backoffMs = 0;
  while (!stopping_) {
    if (!instance) {
      backoffMs = backoffMs == 0 ? 10 : (backoffMs < 500 ? backoffMs * 2 : 1000);
      Sleep(backoffMs);
      instance = CreateInstance();
      continue;
    }
    const BOOL connected =
        ConnectNamedPipe(instance.Get(), nullptr) || GetLastError() == ERROR_PIPE_CONNECTED;
    if (stopping_) break;
    if (!connected) {
      // A client that came and went before the connection was taken, or a broken instance.
      DisconnectNamedPipe(instance.Get());
      instance.Reset();
      continue;
    }
    backoffMs = 0;
    UniqueHandle next = CreateInstance();
    {
      std::lock_guard<std::mutex> lock(connectionsMutex_);
      ReapFinished();
      Connection& connection = connections_.emplace_back();
      connection.pipe = std::move(instance);
      connection.thread = std::thread([this, &connection] { Serve(connection); });
    }
    instance = std::move(next);
  }
}

void DriverPipeServer::ReapFinished() {
  for (auto it = connections_.begin(); it != connections_.end();) {
    if (!it->done) {
      ++it;
      continue;
    }
    if (it->thread.joinable()) it->thread.join();
    it = connections_.erase(it);
  }
}

std::size_t DriverPipeServer::ConnectionCount() {
  std::lock_guard<std::mutex> lock(connectionsMutex_);
  ReapFinished();
  return connections_.size();
}

void DriverPipeServer::Serve(Connection& connection) {
  HANDLE pipe = connection.pipe.Get();
  std::unique_ptr<DriverPort> backend;
  {
    std::lock_guard<std::mutex> lock(backendMutex_);
    backend = makeBackend_();
  }
  // The client's semaphore, duplicated into this process; it must outlive the backend's
  // registration of it.
  UniqueHandle clientSemaphore;
  while (backend && !stopping_ && Dispatch(pipe, *backend, clientSemaphore)) {
  }
  {
    std::lock_guard<std::mutex> lock(backendMutex_);
    if (backend) backend->Close();
    backend.reset();
  }
  DisconnectNamedPipe(pipe);
  connection.done = true;
}

bool DriverPipeServer::Dispatch(HANDLE pipe, DriverPort& backend, UniqueHandle& clientSemaphore) {
  // The header and the input usually arrive together: one read takes both.
  std::vector<std::uint8_t> bytes(kPipeRequestHeader + kMaxPipePayload);
  const std::size_t received = ReadAtLeast(pipe, bytes.data(), bytes.size(), kPipeRequestHeader);
  if (received == 0) return false;
  std::uint8_t header[kPipeRequestHeader];
  std::memcpy(header, bytes.data(), sizeof header);
  std::uint32_t inputLength = 0;
  auto request = DecodeRequestHeader(header, inputLength);
  if (!request) return false;  // a client that breaks the framing is dropped
  const std::size_t whole = kPipeRequestHeader + inputLength;
  if (received > whole) return false;  // more than one request: the client broke the framing
  if (received < whole && !ReadAll(pipe, bytes.data() + received, whole - received)) return false;
  request->input.assign(bytes.begin() + kPipeRequestHeader, bytes.begin() + static_cast<std::ptrdiff_t>(whole));

  PipeResponse response;
  std::lock_guard<std::mutex> lock(backendMutex_);
  switch (request->ioctl) {
    case kPipeOpen:
      response.ok = backend.Open();
      break;
    case kPipeClose:
      backend.Close();
      response.ok = true;
      break;
    case kIoctlRegisterSemaphore: {
      PipeSemaphore semaphore{};
      if (request->input.size() != sizeof semaphore) break;
      std::memcpy(&semaphore, request->input.data(), sizeof semaphore);
      UniqueHandle client(OpenProcess(PROCESS_DUP_HANDLE, FALSE, semaphore.processId));
      HANDLE local = nullptr;
      if (client && DuplicateHandle(client.Get(), reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(semaphore.handle)),
                                    GetCurrentProcess(), &local, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        UniqueHandle duplicate(local);
        response.ok = backend.RegisterSemaphore(
            static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(local)));
        if (response.ok) clientSemaphore = std::move(duplicate);
      }
      break;
    }
    case kIoctlUnregister:
      response.ok = backend.Unregister();
      break;
    case kIoctlFetchEvent: {
      // A client is never sent more than it asked for.
      if (request->outputLength < sizeof(std::uint32_t)) break;
      std::uint32_t word = 0;
      response.ok = backend.FetchEvent(word);
      if (response.ok) response.output.assign(reinterpret_cast<std::uint8_t*>(&word), reinterpret_cast<std::uint8_t*>(&word) + 4);
      break;
    }
    case kIoctlSend:
      response.ok = backend.Send(request->input.data(), request->input.size());
      break;
    case kIoctlQuery: {
      std::vector<std::uint8_t> buffer = request->input;
      buffer.resize(request->outputLength);
      response.ok = backend.Query(buffer.data(), buffer.size());
      response.output = std::move(buffer);
      break;
    }
    default:
      break;
  }
  const std::vector<std::uint8_t> answer = EncodeResponse(response);
  return WriteAll(pipe, answer.data(), answer.size());
}

void DriverPipeServer::Stop() {
  if (!listener_.joinable()) return;
  stopping_ = true;
  // A connection of our own wakes the listener from ConnectNamedPipe.
  UniqueHandle wake(CreateFileA(pipePath_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr));
  listener_.join();
  std::lock_guard<std::mutex> lock(connectionsMutex_);
  for (Connection& connection : connections_) {
    DisconnectNamedPipe(connection.pipe.Get());
    if (connection.thread.joinable()) connection.thread.join();
  }
  connections_.clear();
}

}  // namespace zuno::win32
