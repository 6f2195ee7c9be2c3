/*
 * Feeds raw RGB frames through a pipe to an ffmpeg child process, which encodes them into a
 * partial file beside the target. VideoOpen starts the child, VideoFrame writes one image, and
 * VideoClose ends the input, waits for the exit and renames or deletes the partial file. A failed
 * VideoFrame frees nothing, so VideoClose must follow each successful VideoOpen, and only once, as
 * it deletes the Video.
 */
#include "batch/video.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

extern char **environ;

struct Video {
  pid_t pid = -1;
  int pipe = -1;
  std::string path, fresh;
};

namespace {

// One write may take only part of a frame, so the loop goes on from the first byte not taken; an
// interrupted call is repeated.
bool WriteAll(int fd, const uint8_t *bytes, size_t length) {
  while (length > 0) {
    ssize_t put = write(fd, bytes, length);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    length -= static_cast<size_t>(put);
  }
  return true;
}

// Options before -i describe the raw input, those after it the output. The mp4 format is named
// because the .partial ending does not tell it. A 323 x 251 frame is padded to 324 x 252.
std::vector<std::string> Arguments(const Video &video, int width, int height, double fps) {
  char rate[32];
  std::snprintf(rate, sizeof rate, "%g", fps);
  // Odd sizes get a blank column or row: the common players' colour format
  // halves both.
  return {"ffmpeg",     "-hide_banner", "-loglevel",
          "error",      "-nostdin",     "-y",
          "-f",         "rawvideo",     "-pixel_format",
          "rgb24",      "-video_size",  std::to_string(width) + "x" + std::to_string(height),
          "-framerate", rate,           "-i",
          "pipe:0",     "-vf",          "pad=ceil(iw/2)*2:ceil(ih/2)*2",
          "-c:v",       "libx264",      "-pix_fmt",
          "yuv420p",    "-f",           "mp4",
          video.fresh};
}

}  // namespace

Video *VideoOpen(const std::string &path, int width, int height, double fps, std::string &error) {
  auto *video = new Video;
  video->path = path;
  video->fresh = path + ".partial";
  int ends[2];
  if (pipe(ends) != 0) {
    error = std::string("cannot start ffmpeg: ") + std::strerror(errno);
    delete video;
    return nullptr;
  }
  std::vector<std::string> args = Arguments(*video, width, height, fps);
  std::vector<char *> argv;
  for (std::string &a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
  // A child that kept this write end would never see the end of its own input.
  posix_spawn_file_actions_addclose(&actions, ends[1]);
  int failed = posix_spawnp(&video->pid, "ffmpeg", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(ends[0]);
  if (failed != 0) {
    error =
        std::string("cannot start ffmpeg (scripts/setup.sh installs it): ") + std::strerror(failed);
    close(ends[1]);
    delete video;
    return nullptr;
  }
  video->pipe = ends[1];
  // A ffmpeg that ends early is seen as a failed write, not as a signal that
  // ends the render.
  signal(SIGPIPE, SIG_IGN);
  return video;
}

bool VideoFrame(Video *video, const RgbImage &image, std::string &error) {
  if (WriteAll(video->pipe, image.rgb.data(), image.rgb.size())) return true;
  error = "ffmpeg stopped taking frames for " + video->path;
  return false;
}

bool VideoClose(Video *video, bool keep, std::string &error) {
  // Closing comes before the wait: ffmpeg reads until its input ends, so the reverse order would
  // leave both sides waiting.
  close(video->pipe);
  int status = 0;
  while (waitpid(video->pid, &status, 0) < 0 && errno == EINTR) {
  }
  bool done = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (keep && !done) error = "ffmpeg could not make " + video->path;
  // A file already under path stays as it was unless this rename succeeds.
  if (keep && done && std::rename(video->fresh.c_str(), video->path.c_str()) != 0) {
    error = "cannot write " + video->path + ": " + std::strerror(errno);
    done = false;
  }
  if (!keep || !done) unlink(video->fresh.c_str());
  delete video;
  return !keep || done;
}
