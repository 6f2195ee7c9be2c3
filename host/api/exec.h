// exec: memory, message ports, tasks, libraries and the processor flags.
// Who calls: every subsystem of the program. The layer's state is touched by the
// program's task (the main thread) only.
#pragma once
#include <cstdint>

constexpr uint32_t MEMF_PUBLIC = 0x1;
constexpr uint32_t MEMF_CHIP = 0x2;
constexpr uint32_t MEMF_FAST = 0x4;
constexpr uint32_t MEMF_CLEAR = 0x10000;
constexpr uint32_t MEMF_REVERSE = 0x40000;

// Processor flag bits of ExecLibrary::AttnFlags.
constexpr uint16_t AFF_68020 = 0x02;
constexpr uint16_t AFF_68030 = 0x04;
constexpr uint16_t AFF_68040 = 0x08;
constexpr uint16_t AFF_68881 = 0x10;
constexpr uint16_t AFF_68882 = 0x20;

struct Library {
  const char *Name;
  uint16_t Version;
};

struct ExecLibrary {
  Library Lib;
  uint16_t AttnFlags;  // set from the host option --attn-flags
};
extern ExecLibrary *SysBase;

struct Task {
  const char *Name;
  int8_t Pri;
};

// A message as it travels through a port. Window messages are IntuiMessages
// (intuition.h) that start with this record.
struct Message {
  struct MsgPort *ReplyPort;
  uint16_t Length;
};

struct MsgPort {
  const char *Name;  // null for a private port
  int8_t Pri;
};

// Zeroed memory (every allocation is cleared), or null. The layer remembers the
// size: FreeMem with another size, or of a block it did not give, is a fault it
// reports on the console.
void *AllocMem(uint32_t byteSize, uint32_t flags);
void FreeMem(void *memoryBlock, uint32_t byteSize);
// Free bytes of MEMF_CHIP or MEMF_FAST memory of the emulated machine.
uint32_t AvailMem(uint32_t requirements);
void *AllocVec(uint32_t byteSize, uint32_t flags);
void FreeVec(void *memoryBlock);

// Takes the next message of the port, or null when it is empty. Polling an empty
// port is a wait for input: the layer runs its input handler and presentation here.
Message *GetMsg(MsgPort *port);
void ReplyMsg(Message *message);

// Named public ports (CreatePort with a name adds it to the public list).
MsgPort *CreatePort(const char *name, int32_t pri);
void DeletePort(MsgPort *port);
MsgPort *FindPort(const char *name);

// FindTask(nullptr) is the running task: the program's one task.
Task *FindTask(const char *name);
int8_t SetTaskPri(Task *task, int32_t priority);

// Null when the library is not there (see the host option --without), or its
// version is below the one asked for.
Library *OpenLibrary(const char *libName, uint32_t version);
void CloseLibrary(Library *library);

// The program's main thread waits for its worker threads: returns once
// done(ctx) is true, running the layer (input, scripts, presentation) about
// every millisecond meanwhile. The workers never call the layer.
void WaitForWorkers(bool (*done)(void *), void *ctx);
