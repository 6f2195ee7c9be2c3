// A backend that shows nothing but the status line, keeping every line it is
// given, for tests of what the status line says.
#pragma once
#include <string>
#include <vector>

#include "internal.h"

class StatusLines : public host::HostBackend {
 public:
  explicit StatusLines(std::vector<std::string> *into) : lines(into) {}
  void Poll(std::vector<host::InputEvent> &) override {}
  bool Polls() const override { return true; }
  bool Shows() const override { return false; }
  void Present(const std::vector<uint32_t> &, int, int) override {}
  bool ShowsStatus() const override { return true; }
  void ShowStatus(const std::string &line) override { lines->push_back(line); }
  std::vector<std::string> *lines;
};
