// timer: the system time and the timer device.
// Who calls: the timer code of the program (open, close) and whoever reads the time.
#pragma once
#include <cstdint>

#include "exec.h"

struct TimeVal {
  uint32_t Seconds;
  uint32_t Microseconds;
};

struct Device {
  Library Lib;
};

struct IORequest {
  Message Msg;
  struct Device *Device;
  uint8_t Command;
  int8_t Error;
};

struct TimeRequest {
  IORequest Request;
  TimeVal Time;
};

constexpr uint32_t UNIT_MICROHZ = 0;

// A request of the given size with its reply port, or null.
IORequest *CreateIORequest(MsgPort *port, uint32_t size);
void DeleteIORequest(IORequest *request);
// 0 on success (the request's Device is then set), else an error code.
int8_t OpenDevice(const char *name, uint32_t unit, IORequest *request, uint32_t flags);
void CloseDevice(IORequest *request);

// The system time: real time with --clock real, the machine's own time with
// --clock fast (it moves only while the program waits).
void GetSysTime(TimeVal *dest);
