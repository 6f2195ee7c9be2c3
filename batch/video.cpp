#include "batch/video.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "batch/output.h"

extern char **environ;

struct Video {
  pid_t pid = -1;
  int frames = -1, packed = -1;  // our ends of ffmpeg's input and output
  int width = 0;
  OutFile out;
  // What ffmpeg made and the file has not taken yet; the reader thread's.
  std::mutex lock;
  std::vector<uint8_t> made;
  bool readFailed = false;
  std::thread reader;
};

namespace {

// A stopped ffmpeg is given this long to go before it is killed.
constexpr auto kStopGrace = std::chrono::milliseconds(1000);

std::string Ending(const std::string &path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char &c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// The muxer for the ending. MP4 goes out in fragments: ffmpeg writes into a
// pipe, which it cannot seek back into.
std::vector<std::string> Container(const std::string &path) {
  if (Ending(path) == ".mkv") return {"-f", "matroska"};
  return {"-f", "mp4", "-movflags", "frag_keyframe+empty_moov+default_base_moof"};
}

std::vector<std::string> Arguments(const std::string &path, int width, int height, double fps) {
  char rate[32];
  std::snprintf(rate, sizeof rate, "%g", fps);
  // Odd sizes get a blank column or row: the common players' colour format
  // halves both.
  std::vector<std::string> args = {
      "ffmpeg",   "-hide_banner", "-loglevel", "error", "-nostdin",     "-f",
      "rawvideo", "-pixel_format", "rgb24",    "-video_size",
      std::to_string(width) + "x" + std::to_string(height), "-framerate", rate, "-i", "pipe:0",
      "-vf", "pad=ceil(iw/2)*2:ceil(ih/2)*2", "-c:v", "libx264", "-pix_fmt", "yuv420p"};
  for (std::string &a : Container(path)) args.push_back(a);
  args.push_back("pipe:1");
  return args;
}

void ReadMade(Video *video) {
  uint8_t buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(video->packed, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    std::lock_guard<std::mutex> hold(video->lock);
    if (got < 0) video->readFailed = true;
    if (got <= 0) return;
    video->made.insert(video->made.end(), buffer, buffer + got);
  }
}

// Hands what ffmpeg made so far to the file.
bool TakeMade(Video *video) {
  std::vector<uint8_t> made;
  {
    std::lock_guard<std::mutex> hold(video->lock);
    made.swap(video->made);
  }
  return PutOut(video->out, made.data(), made.size());
}

bool WriteAll(int fd, const uint8_t *bytes, size_t length) {
  while (length > 0) {
    const ssize_t put = write(fd, bytes, length);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    length -= static_cast<size_t>(put);
  }
  return true;
}

bool Spawn(Video &video, const std::vector<std::string> &args, int in[2], int out[2],
           std::string &error) {
  std::vector<std::string> copy = args;
  std::vector<char *> argv;
  for (std::string &a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  const int failed = posix_spawnp(&video.pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (failed == 0) return true;
  error = std::string("cannot start ffmpeg (scripts/setup.sh installs it): ") + std::strerror(failed);
  return false;
}

// Waits for ffmpeg; a stopped one is killed once its grace is over.
int WaitFor(pid_t pid, bool stopping) {
  const auto until = std::chrono::steady_clock::now() + kStopGrace;
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(pid, &status, stopping ? WNOHANG : 0);
    if (done == pid) return status;
    if (done < 0 && errno != EINTR) return -1;
    if (stopping && std::chrono::steady_clock::now() >= until) {
      kill(pid, SIGKILL);
      stopping = false;
    }
    if (stopping) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

bool VideoKindKnown(const std::string &path, std::string &error) {
  const std::string ext = Ending(path);
  if (ext == ".mp4" || ext == ".mkv") return true;
  error = "--video makes .mp4 or .mkv files, not " + path;
  return false;
}

Video *VideoOpen(const std::string &path, int width, int height, double fps, std::string &error) {
  auto video = std::make_unique<Video>();
  video->width = width;
  if (!OpenOut(path, video->out, error)) return nullptr;
  int in[2], out[2];
  // Only ffmpeg's own ends go to it: a process started later (another
  // ffmpeg) must not hold them open.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    error = std::string("cannot start ffmpeg: ") + std::strerror(errno);
    DropOut(video->out);
    return nullptr;
  }
  if (!Spawn(*video, Arguments(path, width, height, fps), in, out, error)) {
    close(in[1]);
    close(out[0]);
    DropOut(video->out);
    return nullptr;
  }
  video->frames = in[1];
  video->packed = out[0];
  // An ffmpeg that ends early is seen as a failed write, not as a signal that
  // ends the render.
  signal(SIGPIPE, SIG_IGN);
  video->reader = std::thread(ReadMade, video.get());
  return video.release();
}

bool VideoRow(Video *video, const uint8_t *rgb, std::string &error) {
  if (WriteAll(video->frames, rgb, 3 * static_cast<size_t>(video->width)) && TakeMade(video))
    return true;
  error = video->out.error.empty() ? "ffmpeg stopped taking frames for " + video->out.path
                                   : video->out.error;
  return false;
}

bool VideoClose(Video *video, bool keep, std::string &error) {
  std::unique_ptr<Video> owned(video);
  if (!keep) kill(video->pid, SIGTERM);
  close(video->frames);
  const int status = WaitFor(video->pid, !keep);
  video->reader.join();
  close(video->packed);
  const bool done = keep && status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                    !video->readFailed && TakeMade(video);
  if (!done) {
    if (keep)
      error = video->out.error.empty() ? "ffmpeg could not make " + video->out.path
                                       : video->out.error;
    DropOut(video->out);
    return !keep;
  }
  return CloseOut(video->out, error);
}
