/*
 * Serves a driver over a named pipe. A listener thread accepts each client on a pipe instance and
 * gives it its own thread. That thread makes a backend through the factory and answers framed
 * requests until the client leaves or opens a channel. From then on it serves the channel's shared
 * block and events instead of the pipe. backendMutex_ serializes backend calls across connections,
 * and connectionsMutex_ guards the connection list, whose finished entries are joined and removed
 * lazily.
 */
#include "core/win32/driver_pipe_server.h"

#include <cstring>
#include <vector>

#include "core/driver_channel.h"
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
  // The stop event is manual-reset so that every connection waiting on it wakes. It is made once
  // and reset on each Start.
  if (!stopEvent_) stopEvent_ = UniqueHandle(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  if (!stopEvent_) return false;
  ResetEvent(stopEvent_.Get());
  stopping_ = false;
  // The first instance is made before the thread, so a pipe that cannot be created fails Start
  // itself.
  listener_ = std::thread([this, pipe = std::move(first)]() mutable { Listen(std::move(pipe)); });
  return true;
}

void DriverPipeServer::Listen(UniqueHandle instance) {
  // A failing pipe is made again, after a pause that grows while it keeps failing, so a
  // lasting error costs no processor time.
  DWORD backoffMs = 0;
  while (!stopping_) {
    if (!instance) {
      // Pauses run 10, 20, 40, 80, 160, 320, 640 ms. Since 640 is not below 500, the next pause is
      // 1000 ms and it stays there until a connection succeeds.
      backoffMs = backoffMs == 0 ? 10 : (backoffMs < 500 ? backoffMs * 2 : 1000);
      Sleep(backoffMs);
      instance = CreateInstance();
      continue;
    }
    const BOOL connected =
        ConnectNamedPipe(instance.Get(), nullptr) || GetLastError() == ERROR_PIPE_CONNECTED;
    // Stop's own wake-up connection arrives here and is never served.
    if (stopping_) break;
    if (!connected) {
      // A client that came and went before the connection was taken, or a broken instance.
      DisconnectNamedPipe(instance.Get());
      // The empty instance makes the next pass pause and create a new one.
      instance.Reset();
      continue;
    }
    backoffMs = 0;
    // If this fails, next is empty and the loop backs off before trying again.
    UniqueHandle next = CreateInstance();
    {
      std::lock_guard<std::mutex> lock(connectionsMutex_);
      ReapFinished();
      // The thread holds a reference to this element, so it must stay in place until ReapFinished
      // or Stop joins the thread and removes it.
      Connection& connection = connections_.emplace_back();
      connection.pipe = std::move(instance);
      connection.thread = std::thread([this, &connection] { Serve(connection); });
    }
    instance = std::move(next);
  }
}

void DriverPipeServer::ReapFinished() {
  for (auto it = connections_.begin(); it != connections_.end();) {
    // done is set as the last step of Serve, so the thread of a done entry is about to end and its
    // join is short.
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
  Session session;
  {
    std::lock_guard<std::mutex> lock(backendMutex_);
    session.backend = makeBackend_();
  }
  // Pipe requests are answered until one fails, Stop begins or a channel opens. If the factory
  // gives no backend, nothing is served.
  while (session.backend && !stopping_ && !session.channel && ServePipeRequest(pipe, session)) {
  }
  // Once a channel is open, the pipe carries no more requests.
  if (session.channel && !stopping_) ServeChannel(pipe, session);
  {
    std::lock_guard<std::mutex> lock(backendMutex_);
    // The backend is closed and freed under backendMutex_, like every other backend call.
    if (session.backend) session.backend->Close();
    session.backend.reset();
  }
  DisconnectNamedPipe(pipe);
  // Set last, after the disconnect, so ReapFinished removes a connection only when its thread no
  // longer uses it.
  connection.done = true;
}

bool DriverPipeServer::ServePipeRequest(HANDLE pipe, Session& session) {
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
  // For example, with a 16-byte header and 8 input bytes, whole is 24. Receiving 30 bytes means
  // part of a next request came along.
  if (received > whole) return false;  // more than one request: the client broke the framing
  // The rest of a split request is read straight after what arrived, so the buffer holds exactly
  // one request.
  if (received < whole && !ReadAll(pipe, bytes.data() + received, whole - received)) return false;
  request->input.assign(bytes.begin() + kPipeRequestHeader, bytes.begin() + static_cast<std::ptrdiff_t>(whole));
  // This is the only call with overPipe true, so a channel can be opened only over the pipe.
  const std::vector<std::uint8_t> answer = EncodeResponse(Answer(*request, session, true));
  return WriteAll(pipe, answer.data(), answer.size());
}

namespace {

// False once the client has closed its end of the pipe.
bool ClientStillConnected(HANDLE pipe) {
  // With no buffer, the peek only tests the pipe, and it fails once the client's end is closed.
  return PeekNamedPipe(pipe, nullptr, 0, nullptr, nullptr, nullptr) != FALSE;
}

}  // namespace

void DriverPipeServer::ServeChannel(HANDLE pipe, Session& session) {
  const DriverChannelObjects& channel = *session.channel;
  HANDLE waits[3] = {channel.RequestEvent(), stopEvent_.Get(), session.clientProcess.Get()};
  // The process handle is last, so without it only the request and stop events are waited on.
  const DWORD count = session.clientProcess ? 3 : 2;
  for (;;) {
    // A client that drops its pipe without closing leaves no request: it is looked for
    // once a second.
    const DWORD woken = WaitForMultipleObjects(count, waits, FALSE, 1000);
    if (woken == WAIT_TIMEOUT) {
      if (!ClientStillConnected(pipe)) return;
      continue;
    }
    // Only the request event leads to serving. The stop event, the client process ending or a
    // failed wait ends the channel.
    if (woken != WAIT_OBJECT_0 || stopping_) return;
    std::uint32_t sequence = 0;
    const std::optional<PipeRequest> request = TakeChannelRequest(channel.Block(), sequence);
    // A block without a valid request still gets a default response written and the answer event
    // set.
    const PipeResponse response = request ? Answer(*request, session, false) : PipeResponse{};
    PutChannelAnswer(channel.Block(), sequence, response);
    SetEvent(channel.AnswerEvent());
    // A close request ends the channel after its answer has been sent.
    if (request && request->ioctl == kPipeClose) return;
  }
}

PipeResponse DriverPipeServer::OpenChannel(const PipeRequest& request, Session& session) {
  PipeResponse response;
  std::uint32_t processId = 0;
  // A session opens at most one channel. The input must be exactly a process id, and the client
  // must have room for a whole name.
  if (session.channel || request.input.size() != sizeof processId ||
      request.outputLength < kChannelNameMax)
    return response;
  std::memcpy(&processId, request.input.data(), sizeof processId);
  // Answer holds backendMutex_ here, so each channel of this process gets a new serial.
  const std::string name =
      ChannelName(static_cast<std::uint32_t>(GetCurrentProcessId()), ++channelSerial_);
  session.channel = DriverChannelObjects::Create(name);
  if (!session.channel) return response;
  // If the client process cannot be opened, the channel still works but is waited on without it.
  session.clientProcess = UniqueHandle(OpenProcess(SYNCHRONIZE, FALSE, processId));
  response.ok = true;
  response.output.assign(name.begin(), name.end());
  // The name is padded or cut to exactly kChannelNameMax bytes, which outputLength was checked to
  // allow.
  response.output.resize(kChannelNameMax, 0);
  return response;
}

PipeResponse DriverPipeServer::Answer(const PipeRequest& request, Session& session, bool overPipe) {
  PipeResponse response;
  // The reference is taken before the lock. Serve resets the backend only after its last Answer.
  DriverPort& backend = *session.backend;
  std::lock_guard<std::mutex> lock(backendMutex_);
  switch (request.ioctl) {
    case kPipeOpen:
      response.ok = backend.Open();
      break;
    case kPipeClose:
      backend.Close();
      response.ok = true;
      break;
    case kPipeChannel:
      if (overPipe) response = OpenChannel(request, session);
      break;
    case kIoctlRegisterSemaphore: {
      PipeSemaphore semaphore{};
      if (request.input.size() != sizeof semaphore) break;
      std::memcpy(&semaphore, request.input.data(), sizeof semaphore);
      // The client's semaphore handle is valid only in its own process, so it is duplicated into
      // this one and the driver gets the local copy's value.
      UniqueHandle client(OpenProcess(PROCESS_DUP_HANDLE, FALSE, semaphore.processId));
      HANDLE local = nullptr;
      if (client && DuplicateHandle(client.Get(), reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(semaphore.handle)),
                                    GetCurrentProcess(), &local, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        UniqueHandle duplicate(local);
        response.ok = backend.RegisterSemaphore(
            static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(local)));
        // The duplicate stays with the session only when registration succeeds.
        if (response.ok) session.clientSemaphore = std::move(duplicate);
      }
      break;
    }
    case kIoctlUnregister:
      response.ok = backend.Unregister();
      break;
    case kIoctlFetchEvent: {
      // A client is never sent more than it asked for.
      if (request.outputLength < sizeof(std::uint32_t)) break;
      std::uint32_t word = 0;
      response.ok = backend.FetchEvent(word);
      // The word is sent as its four bytes in this process's byte order.
      if (response.ok) response.output.assign(reinterpret_cast<std::uint8_t*>(&word), reinterpret_cast<std::uint8_t*>(&word) + 4);
      break;
    }
    case kIoctlSend:
      response.ok = backend.Send(request.input.data(), request.input.size());
      break;
    case kIoctlQuery: {
      std::vector<std::uint8_t> buffer = request.input;
      // The input becomes the start of the query buffer, cut or zero-padded to the length the
      // client asked for.
      buffer.resize(request.outputLength);
      response.ok = backend.Query(buffer.data(), buffer.size());
      response.output = std::move(buffer);
      break;
    }
    default:
      break;
  }
  return response;
}

void DriverPipeServer::Stop() {
  if (!listener_.joinable()) return;
  stopping_ = true;
  SetEvent(stopEvent_.Get());
  // A connection of our own wakes the listener from ConnectNamedPipe.
  UniqueHandle wake(CreateFileA(pipePath_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, 0, nullptr));
  // The listener is joined first, so no connection is added while the list is closed down.
  listener_.join();
  std::lock_guard<std::mutex> lock(connectionsMutex_);
  // Threads in ServeChannel wake on the stop event, and each pipe is disconnected before its
  // thread is joined.
  for (Connection& connection : connections_) {
    DisconnectNamedPipe(connection.pipe.Get());
    if (connection.thread.joinable()) connection.thread.join();
  }
  connections_.clear();
}

}  // namespace zuno::win32
