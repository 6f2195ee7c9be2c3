// The timer device: requests (counted as the program's memory), opening the one
// device, and the system time.
#include "timer_device.h"

#include <cstring>
#include <map>

#include "internal.h"

namespace {

Device timerDevice{{"timer.device", 40}};

constexpr int8_t kOpenFailed = -1;

// Requests handed out, with the size each was asked with.
std::map<IORequest *, uint32_t> &Requests() {
  static std::map<IORequest *, uint32_t> requests;
  return requests;
}

}  // namespace

IORequest *CreateIORequest(MsgPort *port, uint32_t size) {
  if (!port || size < sizeof(IORequest)) return nullptr;
  if (!host::TakeMemory(size, MEMF_PUBLIC | MEMF_CLEAR)) return nullptr;
  // At least a whole time request, whatever size was asked, so that a caller that
  // asked too little cannot write past the block.
  size_t bytes = size > sizeof(TimeRequest) ? size : sizeof(TimeRequest);
  auto *request = static_cast<IORequest *>(::operator new(bytes));
  std::memset(static_cast<void *>(request), 0, bytes);
  request->Msg.ReplyPort = port;
  request->Msg.Length = static_cast<uint16_t>(size);
  Requests()[request] = size;
  return request;
}

void DeleteIORequest(IORequest *request) {
  if (!request) return;
  auto it = Requests().find(request);
  if (it == Requests().end()) {
    host::ReportFault("DeleteIORequest of a request it did not create");
    return;
  }
  host::ReleaseMemory(it->second, MEMF_PUBLIC | MEMF_CLEAR);
  Requests().erase(it);
  ::operator delete(request);
}

int8_t OpenDevice(const char *name, uint32_t, IORequest *request, uint32_t) {
  if (!request) return kOpenFailed;
  if (!name || std::strcmp(name, "timer.device") != 0 || host::Withheld("timer.device")) {
    request->Error = kOpenFailed;
    return kOpenFailed;
  }
  request->Device = &timerDevice;
  request->Error = 0;
  return 0;
}

void CloseDevice(IORequest *request) {
  if (request) request->Device = nullptr;
}

void GetSysTime(TimeVal *dest) {
  if (!dest) return;
  int64_t now = host::SystemMicros();
  dest->Seconds = static_cast<uint32_t>(now / 1000000);
  dest->Microseconds = static_cast<uint32_t>(now % 1000000);
}
