/*
 * Keeps a view that doubles cannot hold in a small text file next to the parameter file, and finds
 * it again on loading. Saving writes the parameter bytes in hexadecimal beside the view's text;
 * loading compares them with the bytes just read and returns the view only on a match. Loading has
 * two steps: DeepParmBeside fetches the text, and TakeDeepParm, called once XCenter, YCenter and
 * Factor hold the loaded values, keeps it.
 */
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

// The file whole, or empty when there is none or it is too large to be one.
std::string ReadDeep(const char *path) {
  const BPTR file = Open(path, MODE_OLDFILE);
  if (!file) return {};
  std::string text;
  char chunk[4096];
  int32_t n;
  // n outlives the loop: 0 is the end of the file and a negative value a failed read, which
  // discards the text read so far.
  while ((n = Read(file, chunk, sizeof chunk)) > 0 && static_cast<int32_t>(text.size()) < MostBytes)
    text.append(chunk, static_cast<size_t>(n));
  Close(file);
  return n < 0 || static_cast<int32_t>(text.size()) >= MostBytes ? std::string{} : text;
}

}  // namespace

void SaveDeepParm(const uint8_t *prm, int32_t size) {
  // An older Mand.deep is left in place here; its prm line ties it to its own save.
  if (DoublesHoldView()) return;
  const std::string view = DeepViewText({XCenter, YCenter, Factor});
  if (view.empty()) return;
  const std::string text = std::string(FirstLine) + "\nprm " + HexOf(prm, size) + "\nview " + view + "\n";
  if (OpenWrite(DeepName) == 0) {
    WriteFile(reinterpret_cast<const uint8_t *>(text.data()), static_cast<int32_t>(text.size()));
    CloseWrite();
  }
}

std::string DeepParmView(const char *path, const uint8_t *prm, int32_t size, std::string &why) {
  why.clear();
  const std::string text = ReadDeep(path);
  if (text.empty()) return {};
  std::istringstream in(text);
  std::string first, key, bytes, viewKey, view;
  // The first line holds spaces, so it is read whole, not by words.
  std::getline(in, first);
  in >> key >> bytes >> viewKey;
  std::getline(in >> std::ws, view);
  if (first != FirstLine || key != "prm" || viewKey != "view") {
    why = "is not a deep view";
    return {};
  }
  // Another save's: the doubles of the parameter file stand for themselves.
  if (bytes != HexOf(prm, size)) return {};
  // The text is not checked here; DeepViewKeep judges it in TakeDeepParm.
  return view;
}

std::string DeepParmBeside(const uint8_t *prm, int32_t size, std::string &why) {
  return DeepParmView(DeepName, prm, size, why);
}

void TakeDeepParm(const std::string &view, const std::string &why) {
  // A reason comes only with an empty view, so at most one of the two messages appears.
  if (!why.empty())
    std::printf("The file %s %s: the view is Mand.prm's alone.\n", DeepName, why.c_str());
  if (!view.empty() && !DeepViewKeep(view, {XCenter, YCenter, Factor}))
    std::printf("The file %s is damaged: the view is Mand.prm's alone.\n", DeepName);
}
