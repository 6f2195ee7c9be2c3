// Runs the real executable headless in a folder of its own, fed by a script, and
// collects what a user would see afterwards: how it ended, what it printed and
// the files it left. Many runs can go at once (each has its own folder).
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace faults {

using Bytes = std::vector<uint8_t>;

inline Bytes ReadBytes(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path &path, const Bytes &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::filesystem::path FreshFolder(const char *what) {
  std::string pattern = std::string("/tmp/orvi-faults-") + what + "-XXXXXX";
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

struct Run {
  bool exited = false;  // false: killed by a signal, or stopped by the time limit
  int exitCode = -1;
  std::string output;  // standard output and standard error together
  std::map<std::string, Bytes> files;  // every file the folder holds afterwards

  bool Says(const std::string &text) const { return output.find(text) != std::string::npos; }
  const Bytes *File(const std::string &name) const {
    auto it = files.find(name);
    return it == files.end() ? nullptr : &it->second;
  }
};

// Runs orvi in folder (its current directory) fed by script; options go after the
// headless and fast-clock ones. The script and the console output are kept beside
// the folder, so that it may be read-only or full. A run that takes longer than
// limitSeconds is stopped and counts as not exited. files holds the regular files
// the folder holds afterwards (other entries with no bytes).
inline Run RunOrvi(const std::filesystem::path &folder, const std::string &script,
                   const std::string &options, int limitSeconds = 60) {
  const std::string scriptFile = folder.string() + ".script", outputFile = folder.string() + ".out";
  WriteBytes(scriptFile, Bytes(script.begin(), script.end()));
  const std::string command = "cd '" + folder.string() + "' && timeout -s KILL " +
                              std::to_string(limitSeconds) + " " + ORVI_BINARY +
                              " --headless --clock fast --exit-after-script --script '" +
                              scriptFile + "' " + options + " > '" + outputFile + "' 2>&1";
  const int status = std::system(command.c_str());
  Run run;
  run.exited = WIFEXITED(status) && WEXITSTATUS(status) != 137 && WEXITSTATUS(status) != 124;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  Bytes out = ReadBytes(outputFile);
  run.output.assign(out.begin(), out.end());
  std::filesystem::remove(scriptFile);
  std::filesystem::remove(outputFile);
  for (const auto &entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename();
    run.files[name] = entry.is_regular_file() && !entry.is_symlink() ? ReadBytes(entry.path()) : Bytes{};
  }
  return run;
}

// Calls job(i) for i = first..last on a few threads at once.
inline void ForEachInParallel(long first, long last, const std::function<void(long)> &job) {
  std::atomic<long> next{first};
  std::vector<std::thread> workers;
  const unsigned count = std::max(1u, std::min(6u, std::thread::hardware_concurrency()));
  for (unsigned w = 0; w < count; ++w)
    workers.emplace_back([&] {
      for (long i; (i = next++) <= last;) job(i);
    });
  for (auto &worker : workers) worker.join();
}

// The inner area of a window as a 24-bit bottom-up BMP screenshot holds it.
inline Bytes ShotArea(const Bytes &bmp, int left, int top, int width, int height) {
  if (bmp.size() < 54 || bmp[0] != 'B' || bmp[1] != 'M' || bmp[28] != 24) return {};
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 |
                                 static_cast<uint32_t>(bmp[at + 3]) << 24);
  };
  const uint32_t offset = u32(10), shotWidth = u32(18), shotHeight = u32(22);
  const size_t row = (shotWidth * 3 + 3) & ~size_t{3};
  Bytes area;
  for (int y = top; y < top + height; ++y) {
    const size_t at = offset + (shotHeight - 1 - static_cast<size_t>(y)) * row + 3 * static_cast<size_t>(left);
    if (y < 0 || static_cast<uint32_t>(y) >= shotHeight || at + 3 * static_cast<size_t>(width) > bmp.size())
      return {};
    area.insert(area.end(), bmp.begin() + static_cast<long>(at),
                bmp.begin() + static_cast<long>(at) + 3 * width);
  }
  return area;
}

}  // namespace faults
