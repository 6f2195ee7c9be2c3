#include "files/deep_parm.h"

#include <cstdio>
#include <sstream>
#include <string>

#include "dos.h"

#include "deep/view.h"
#include "files/iff.h"
#include "shared/precision.h"
#include "shared/view.h"

namespace {

constexpr const char *DeepName = "Mand.deep";
constexpr const char *FirstLine = "orvi deep view";
// Far more than a view at 10^10000 pixels a unit takes.
constexpr int32_t MostBytes = 1 << 20;

std::string HexOf(const uint8_t *bytes, int32_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (int32_t i = 0; i < size; ++i) {
    hex += digits[bytes[i] >> 4];
    hex += digits[bytes[i] & 15];
  }
  return hex;
}

// Mand.deep whole, or empty when there is none or it is too large to be one.
std::string ReadDeep() {
  const BPTR file = Open(DeepName, MODE_OLDFILE);
  if (!file) return {};
  std::string text;
  char chunk[4096];
  int32_t n;
  while ((n = Read(file, chunk, sizeof chunk)) > 0 && static_cast<int32_t>(text.size()) < MostBytes)
    text.append(chunk, static_cast<size_t>(n));
  Close(file);
  return n < 0 || static_cast<int32_t>(text.size()) >= MostBytes ? std::string{} : text;
}

}  // namespace

void SaveDeepParm(const uint8_t *prm, int32_t size) {
  if (DoublesHoldView()) return;
  const std::string view = DeepViewText({XCenter, YCenter, Factor});
  if (view.empty()) return;
  const std::string text = std::string(FirstLine) + "\nprm " + HexOf(prm, size) + "\nview " + view + "\n";
  if (OpenWrite(DeepName) == 0) {
    WriteFile(reinterpret_cast<const uint8_t *>(text.data()), static_cast<int32_t>(text.size()));
    CloseWrite();
  }
}

void LoadDeepParm(const uint8_t *prm, int32_t size) {
  const std::string text = ReadDeep();
  if (text.empty()) return;
  std::istringstream in(text);
  std::string first, key, bytes, viewKey, view;
  std::getline(in, first);
  in >> key >> bytes >> viewKey;
  std::getline(in >> std::ws, view);
  if (first != FirstLine || key != "prm" || viewKey != "view") {
    std::printf("The file %s is not a deep view: the view is Mand.prm's alone.\n", DeepName);
    return;
  }
  // Another save's: the doubles of Mand.prm stand for themselves.
  if (bytes != HexOf(prm, size)) return;
  if (!DeepViewKeep(view, {XCenter, YCenter, Factor}))
    std::printf("The file %s is damaged: the view is Mand.prm's alone.\n", DeepName);
}
