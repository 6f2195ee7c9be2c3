// How long the program computes in answer to each script line (for --demo): the
// real time outside its waits, so that a short wait on the way to an image does
// not end the measurement of that image.
#include <chrono>

#include "internal.h"

namespace host {
namespace {

using Steady = std::chrono::steady_clock;

struct Measurement {
  bool measuring = false;
  bool paused = false;
  std::string line;
  double seconds = 0;
  Steady::time_point resumed;
  std::vector<ComputeTime> done;
};

Measurement &Measure() {
  static Measurement measurement;
  return measurement;
}

void Finish(Measurement &m) {
  if (!m.measuring) return;
  ComputePauses();
  m.done.push_back({m.line, m.seconds});
  m.measuring = false;
}

}  // namespace

void NoteLineDelivered(const std::string &line) {
  Measurement &m = Measure();
  Finish(m);
  m.measuring = true;
  m.line = line;
  m.seconds = 0;
  m.paused = false;
  m.resumed = Steady::now();
}

void ComputePauses() {
  Measurement &m = Measure();
  if (!m.measuring || m.paused) return;
  m.seconds += std::chrono::duration<double>(Steady::now() - m.resumed).count();
  m.paused = true;
}

void ComputeResumes() {
  Measurement &m = Measure();
  m.paused = false;
  m.resumed = Steady::now();
}

const std::vector<ComputeTime> &ComputeTimes() {
  Finish(Measure());
  return Measure().done;
}

}  // namespace host
