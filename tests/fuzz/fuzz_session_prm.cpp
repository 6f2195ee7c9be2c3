// A session that meets a damaged Mand.prm: the input's first byte gives the
// file's length (up to 100 bytes), those bytes are the file (its count held
// low), put in the session's folder before it starts, and the rest is a
// session in which Load Parm comes often (by menu and by shortcut) among the
// other commands. With the first byte's top bit set, the explorer is opened as
// --resume opens it on that file, or --resume refuses the file with one line.
// See session.h for what every session must keep.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "batch/batch.h"
#include "core/startup.h"
#include "session.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz::EnterScratchFolder("session-prm");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  fuzz::Bytes in{data, size};
  const int head = in.Next();
  const size_t length = std::min<size_t>(head % 101, size - in.at);
  uint8_t prm[100];
  std::memcpy(prm, data + in.at, length);
  in.at += length;
  // The count is held below 64, so that the images stay quick whatever the view
  // (a count of 65535 beyond the precision of doubles takes minutes an image);
  // the count's own bounds are fuzz_prm's.
  if (length >= 44) {
    prm[40] = prm[41] = prm[42] = 0;
    prm[43] &= 0x3F;
  }
  FILE *file = std::fopen("Mand.prm", "wb");
  fuzz::Require(file && std::fwrite(prm, 1, length, file) == length && std::fclose(file) == 0,
                "writing Mand.prm");
  host::Options options = fuzz::SessionOptions(560, 200, in.Below(2) ? 24 : 8);
  std::string script;
  ResumeWidth = ResumeHeight = 0;  // what an earlier input's --resume left
  if (head & 0x80) {
    std::string error;
    if (!ResumeView("Mand.prm", options, error)) {
      fuzz::Require(!error.empty() && error.find('\n') == std::string::npos, "--resume's refusal");
      return 0;
    }
    // Once the resumed view's image has begun: the quick window of every session.
    script = "wait 5\n" + fuzz::Line("resize 100 75");
  } else {
    script = fuzz::Start();
  }
  while (in.More()) {
    const int kind = in.Below(4);
    if (kind == 0) script += fuzz::Line("menu 0 5");
    else if (kind == 1) script += fuzz::Line("key ramiga+n");
    else script += fuzz::Command(in, 560, 200);
  }
  fuzz::RunSession(options, script);
  return 0;
}
