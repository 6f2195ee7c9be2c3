// exec message ports: a queue per port, the public list searched by FindPort, and
// the window ports of the layer's own.
#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "exec.h"
#include "internal.h"

namespace host {
namespace {

// The program holds a pointer to the port inside this state, and the port's Name points into the
// string beside it, so a state must stay at one address for life. The table keeps it behind a
// unique_ptr for that.
struct PortState {
  MsgPort port{};
  std::string name;
  std::deque<Message *> queue;
  bool isPrivate = false;
};

class PortTable {
 public:
  MsgPort *Add(const char *name, int32_t pri, bool isPrivate) {
    auto state = std::make_unique<PortState>();
    state->isPrivate = isPrivate;
    if (name) {
      state->name = name;
      // The name is the state's own copy, so the caller's string may go away after the call.
      state->port.Name = state->name.c_str();
    }
    // Pri is a signed byte; without the clamp a priority of 300 would turn into 44 instead of 127.
    state->port.Pri = static_cast<int8_t>(std::clamp(pri, -128, 127));
    MsgPort *port = &state->port;
    ports_[port] = std::move(state);
    if (name) public_.push_back(port);
    return port;
  }

  // Looks the address up without reading through it, so a pointer to a deleted port gives null
  // rather than a read of freed memory.
  PortState *Find(const MsgPort *port) {
    auto it = ports_.find(const_cast<MsgPort *>(port));
    return it == ports_.end() ? nullptr : it->second.get();
  }

  void Remove(MsgPort *port) {
    // The public list holds bare pointers that FindPublic reads through, so a port must leave it
    // whenever its state is destroyed.
    public_.erase(std::remove(public_.begin(), public_.end(), port), public_.end());
    ports_.erase(port);
  }

  // When several ports share a name, the one added first is found; priority plays no part.
  MsgPort *FindPublic(const std::string &name) const {
    for (MsgPort *port : public_)
      if (name == port->Name) return port;
    return nullptr;
  }

  bool PrivateEmpty() const {
    for (auto &[port, state] : ports_)
      if (state->isPrivate && !state->queue.empty()) return false;
    return true;
  }

 private:
  std::map<MsgPort *, std::unique_ptr<PortState>> ports_;
  std::vector<MsgPort *> public_;  // in the order they were added
};

PortTable &Ports() {
  static PortTable table;
  return table;
}

PortState *Known(const MsgPort *port, const char *who) {
  PortState *state = Ports().Find(port);
  if (!state) ReportFault(std::string(who) + " on a port that does not exist");
  return state;
}

// Messages the layer made (a null reply port) belong to it.
void DropLayerMessages(PortState &state) {
  // Messages with a reply port belong to their senders: they are dropped from the queue, neither
  // freed nor replied to.
  for (Message *message : state.queue)
    if (!message->ReplyPort) ::operator delete(message);
  state.queue.clear();
}

Message *TakeFirst(PortState &state) {
  if (state.queue.empty()) return nullptr;
  Message *message = state.queue.front();
  state.queue.pop_front();
  return message;
}

}  // namespace

// The queue keeps the pointer itself, not a copy. If the port is unknown, a message without a
// reply port is freed here, as nobody else would do it; one with a reply port is left to its
// sender.
void PutMsg(MsgPort *port, Message *message) {
  if (!message) return;
  PortState *state = Known(port, "PutMsg");
  if (state) {
    state->queue.push_back(message);
  } else if (!message->ReplyPort) {
    ::operator delete(message);
  }
}

MsgPort *CreatePrivatePort() { return Ports().Add(nullptr, 0, true); }

void DeletePrivatePort(MsgPort *port) {
  PortState *state = Known(port, "DeletePrivatePort");
  if (!state) return;
  DropLayerMessages(*state);
  Ports().Remove(port);
}

bool PrivatePortsEmpty() { return Ports().PrivateEmpty(); }

int PendingMessages(MsgPort *port) {
  PortState *state = Ports().Find(port);
  return state ? static_cast<int>(state->queue.size()) : 0;
}

}  // namespace host

Message *GetMsg(MsgPort *port) {
  host::PortState *state = host::Known(port, "GetMsg");
  if (!state) return nullptr;
  host::StartScriptClock();
  // The layer runs only when nothing is queued, and may queue a message meanwhile, hence the
  // second test. Noting an empty poll can run the layer too, so a message may still turn up for
  // TakeFirst.
  if (state->queue.empty()) host::Pump();
  if (state->queue.empty()) {
    host::NotePolledEmpty(port);
    host::NoteEmptyPoll();
  }
  Message *message = host::TakeFirst(*state);
  if (message) {
    host::NoteInputRead();
    host::NoteNotPolling();
  }
  return message;
}

void ReplyMsg(Message *message) {
  if (!message) return;
  if (message->ReplyPort)
    host::PutMsg(message->ReplyPort, message);
  else
    ::operator delete(message);
}

MsgPort *CreatePort(const char *name, int32_t pri) {
  // Only ports made here are charged to the program; DeletePort must release the same size and
  // flags.
  if (!host::TakeMemory(sizeof(MsgPort), MEMF_PUBLIC | MEMF_CLEAR)) return nullptr;
  return host::Ports().Add(name, pri, false);
}

void DeletePort(MsgPort *port) {
  if (!port) return;
  host::PortState *state = host::Known(port, "DeletePort");
  if (!state) return;
  // Private ports were never charged through CreatePort, so the call is refused before the port or
  // its messages are touched.
  if (state->isPrivate) {
    host::ReportFault("DeletePort on a window's port");
    return;
  }
  host::DropLayerMessages(*state);
  host::Ports().Remove(port);
  host::ReleaseMemory(sizeof(MsgPort), MEMF_PUBLIC | MEMF_CLEAR);
}

MsgPort *FindPort(const char *name) {
  return name ? host::Ports().FindPublic(name) : nullptr;
}
