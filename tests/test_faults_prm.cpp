// Load Parm on damaged parameter files in a whole session: every length from 0 to
// 60 bytes and every field holding NaN, an infinity, zero, a negative or a huge
// value. Each file is taken or refused with a message; the program never hangs or
// crashes, draws the images that follow (Load Parm, Magnify, Reduce) and quits
// cleanly. A refused file leaves the view as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include "test_faults_run.h"

namespace {

using faults::Bytes;

const char kRefused[] = "The file Mand.prm holds no usable view!\n";

// A view mostly outside the set, so that a count held to 65535 stays quick.
struct Fields {
  double value[5] = {600, 125, 161, 125, 200};  // XCenter YCenter HWidth HHeight Factor
  int32_t count = 48;
  int32_t power = 3;
};

void PutBig(Bytes &b, uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

Bytes Encode(const Fields &f) {
  Bytes b;
  for (double d : f.value) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    PutBig(b, bits, 8);
  }
  PutBig(b, static_cast<uint32_t>(f.count), 4);
  PutBig(b, static_cast<uint32_t>(f.power), 4);
  return b;
}

const char kScript[] =
    "wait 50\nstart\nwait 1\n"
    "menu Project/Load Parm\nwait 1\n"  // Load Parm and its image
    "key ramiga+u\nwait 1\n"            // Magnify
    "key ramiga+e\nwait 1\n"            // Reduce
    "screenshot shot.bmp\nmenu Project/Quit\n";

struct Outcome {
  faults::Run run;
  Bytes area;  // the drawing area after the last image
};

// One session with Mand.prm holding file (none at all when absent).
Outcome Session(const Bytes *file) {
  std::filesystem::path folder = faults::FreshFolder("prm");
  if (file) faults::WriteBytes(folder / "Mand.prm", *file);
  Outcome o;
  o.run = faults::RunOrvi(folder, kScript, "--screen 640x480x8", 120);
  const Bytes *shot = o.run.File("shot.bmp");
  if (shot) o.area = faults::ShotArea(*shot, 4, 11, 323, 251);
  std::filesystem::remove_all(folder);
  return o;
}

struct Case {
  std::string name;
  Bytes file;
};

std::vector<Case> DamagedFiles() {
  std::vector<Case> cases;
  Bytes whole = Encode(Fields{});
  whole.insert(whole.end(), 12, 0xFF);  // bytes past the record are not read
  for (size_t length = 0; length <= 60; ++length)
    cases.push_back({std::to_string(length) + " bytes", Bytes(whole.begin(), whole.begin() + length)});
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {std::nan(""), inf, -inf, 0.0, -1.0, -200.0, 1e300, -1e300, 1e-300, 5e-324};
  const char *names[] = {"XCenter", "YCenter", "HWidth", "HHeight", "Factor"};
  for (int field = 0; field < 5; ++field)
    for (double v : values) {
      Fields f;
      f.value[field] = v;
      cases.push_back({std::string(names[field]) + " " + std::to_string(v), Encode(f)});
    }
  for (int32_t count : {0, -1, 7, 65536, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
    Fields f;
    f.count = count;
    cases.push_back({"MaxCnt " + std::to_string(count), Encode(f)});
  }
  for (int32_t power : {0, -1, 100, 0x7FFF, 0x8000, 0x10002, -0x10000}) {
    Fields f;
    f.power = power;
    cases.push_back({"Power " + std::to_string(power), Encode(f)});
  }
  return cases;
}

TEST(FaultsPrm, DamagedFilesAreTakenOrRefusedAndTheProgramGoesOn) {
  const Outcome missing = Session(nullptr);
  ASSERT_TRUE(missing.run.exited && missing.run.exitCode == 0) << missing.run.output;
  ASSERT_EQ(missing.run.output, "The file Mand.prm can't be found!\n");
  ASSERT_FALSE(missing.area.empty());
  const Bytes record = Encode(Fields{});
  const Outcome whole = Session(&record);
  ASSERT_EQ(whole.run.output, "");
  ASSERT_NE(whole.area, missing.area) << "the file's view is not the start view";

  const std::vector<Case> cases = DamagedFiles();
  std::mutex report;
  std::vector<std::string> problems;
  int refused = 0;
  faults::ForEachInParallel(0, static_cast<long>(cases.size()) - 1, [&](long i) {
    const Case &c = cases[static_cast<size_t>(i)];
    const Outcome o = Session(&c.file);
    std::string problem;
    const bool wasRefused = o.run.output == kRefused;
    if (!o.run.exited || o.run.exitCode != 0)
      problem = "did not end cleanly (crash, hang or exit code " + std::to_string(o.run.exitCode) + ")";
    else if (o.area.empty())
      problem = "no image after the load";
    else if (!wasRefused && !o.run.output.empty())
      problem = "unexpected console output";
    else if (wasRefused && o.area != missing.area)
      problem = "refused, yet the view changed";
    else if (c.file.size() >= 48 && c.name.find("bytes") != std::string::npos && o.area != whole.area)
      problem = "the whole record was not taken as it stands";
    std::lock_guard<std::mutex> lock(report);
    refused += wasRefused;
    if (!problem.empty()) problems.push_back(c.name + ": " + problem + "\n" + o.run.output);
  });
  for (const std::string &p : problems) ADD_FAILURE() << p;
  EXPECT_GT(refused, 10) << "files without a usable Factor or centre are refused";
}

}  // namespace
