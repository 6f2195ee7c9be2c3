// The headless backend: no window and no input of its own; the script is all.
#include "internal.h"

namespace host {
namespace {

class Headless : public HostBackend {
 public:
  void Poll(std::vector<InputEvent> &) override {}
  bool Polls() const override { return false; }
  bool Shows() const override { return false; }
  void Present(const std::vector<uint32_t> &, int, int) override {}
};

}  // namespace

std::unique_ptr<HostBackend> MakeHeadlessBackend() { return std::make_unique<Headless>(); }

}  // namespace host
