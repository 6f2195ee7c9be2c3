// orvi render: one image of a saved view, or a zoom of many, each drawn by the
// program on a screen just large enough.
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <new>
#include <thread>
#include <vector>

#include "batch/batch.h"
#include "batch/command.h"
#include "batch/interrupt.h"
#include "batch/output.h"
#include "batch/progress.h"
#include "batch/run.h"
#include "batch/source.h"
#include "batch/video.h"
#include "batch/work_folder.h"
#include "shared/view.h"

namespace {

enum class Kind { Png, Bmp, Iff, None };

struct Plan {
  Source start, end;  // end: a zoom's last view
  Source drawn;       // supersample, palette and depth of this render
  RunSettings run;
  Kind kind = Kind::None;
  std::string output;  // a zoom's frames are numbered into it
  std::string video;
  std::string folder;  // the program's runs save here
  Video *pipe = nullptr;
  double imageSeconds = 0;
};

Kind KindOf(const std::string &path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char &c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png"   ? Kind::Png
         : ext == ".bmp" ? Kind::Bmp
         : ext == ".iff" ? Kind::Iff
                         : Kind::None;
}

std::string FramePath(const std::string &output, int k) {
  std::filesystem::path path(output);
  char number[16];
  std::snprintf(number, sizeof number, "%05d", k);
  return (path.parent_path() / (path.stem().string() + number + path.extension().string()))
      .string();
}

// The name as the summary shows it; without a current folder, as given.
std::string Absolute(const std::string &name) {
  std::error_code failed;
  const std::filesystem::path path = std::filesystem::absolute(name, failed);
  return failed ? name : path.string();
}

bool Refuse(const std::string &message) {
  FinishProgress();
  std::fprintf(stderr, "orvi render: %s\n", message.c_str());
  return false;
}

// The settings the job gives, else those the source was drawn with.
bool Settle(const RenderJob &job, Plan &plan) {
  const Source &s = plan.start;
  Source &d = plan.drawn;
  d.depth = job.depth ? job.depth : s.depth;
  d.palette = job.palette >= 0 ? job.palette : s.palette;
  // A PNG's own supersampling carries over to PNG outputs alone.
  d.supersample = job.supersample          ? job.supersample
                  : plan.kind != Kind::Png ? 1
                  : s.frame.width          ? s.supersample
                                           : 1;
  d.frame.width = job.width ? job.width : s.frame.width;
  d.frame.height = job.width ? job.height : s.frame.height;
  if (!d.frame.width) return Refuse("give the image's size with --size WxH");
  if (d.frame.width * d.supersample > kMaxAreaWidth ||
      d.frame.height * d.supersample > kMaxAreaHeight)
    return Refuse("--size times --supersample is at most " + std::to_string(kMaxAreaWidth) + "x" +
                  std::to_string(kMaxAreaHeight));
  if (d.palette > 0 && d.depth <= 8)
    return Refuse("--palette needs a true-colour screen (--screen-depth 15 to 32)");
  if (plan.kind == Kind::None)
    return Refuse("the output is a .png, .bmp or .iff file, not " + job.output);
  if (plan.kind == Kind::Iff && d.depth > 8)
    return Refuse("IFF images come from palette screens: give --screen-depth 4 to 8");
  if (plan.kind == Kind::Iff && !job.video.empty())
    return Refuse("--video takes PNG or BMP frames");
  if (plan.kind != Kind::Png && d.supersample > 1)
    return Refuse("--supersample writes PNG files only");
  if (plan.end.frame.power != plan.start.frame.power && !job.endInput.empty())
    return Refuse("the start and end views have different powers");
  plan.run.depth = d.depth;
  plan.run.palette = d.palette;
  plan.run.iff = plan.kind == Kind::Iff;
  plan.run.quiet = job.quiet;
  return true;
}

bool Prepare(const RenderJob &job, Plan &plan) {
  std::string error;
  if (!ReadSource(job.input, plan.start, error)) return Refuse(error);
  if (!job.endInput.empty() && !ReadSource(job.endInput, plan.end, error)) return Refuse(error);
  if (!job.output.empty()) plan.output = Absolute(job.output);
  plan.kind = job.output.empty() ? Kind::Png : KindOf(job.output);
  if (!Settle(job, plan)) return false;
  if (!job.video.empty()) plan.video = Absolute(job.video);
  for (const std::string &path : {plan.output.empty() ? ""
                                  : job.frames        ? FramePath(plan.output, 0)
                                                      : plan.output,
                                  plan.video})
    if (!path.empty() && !CheckWritable(path, error)) return Refuse(error);
  // The program's largest save: a BMP of three bytes a pixel and a padded row.
  const uint64_t width = uint64_t(plan.drawn.frame.width) * plan.drawn.supersample;
  const uint64_t height = uint64_t(plan.drawn.frame.height) * plan.drawn.supersample;
  // A zoom's run saves the next frame while the last is still read.
  const uint64_t saved = (3 * width + 3) * height + 1078;
  if (!MakeWorkFolder((job.frames ? 2 : 1) * saved, plan.folder, error)) return Refuse(error);
  return true;
}

// The view at the output's size, its count as the job says.
Frame Fitted(const Source &source, const RenderJob &job, const Plan &plan) {
  Frame frame = FitFrame(source.frame, plan.drawn.frame.width, plan.drawn.frame.height);
  if (job.count) frame.count = job.count;
  return frame;
}

// An image is put in place once ready agrees: for one image, once its run has
// ended well; for a zoom's frames, once saved whole and unless interrupted.
bool Deliver(const Frame &frame, const std::string &path, const RunResult &result, Plan &plan,
             const Ready &ready) {
  std::string error;
  if (plan.kind != Kind::Png && plan.pipe == nullptr) {
    if (!CopyFileTo(result.savedFile, path, ready, error)) return Refuse(error);
    return true;
  }
  // A PNG of the program's own pixels is packed from the saved file's rows.
  if (plan.kind == Kind::Png && plan.pipe == nullptr && plan.drawn.supersample == 1) {
    SavedBmp bmp;
    if (!bmp.Open(result.savedFile, error)) return Refuse(error);
    return WritePngFile(path, bmp.Rows(), ViewText(frame, plan.drawn), ready, error) ||
           Refuse(error);
  }
  RgbImage image;
  if (!ReadProgramBmp(result.savedFile, image, error)) return Refuse(error);
  // A PNG needs nothing more of the saved file: the memory of a large one is
  // given back beside the packing, not after it.
  std::jthread drop;
  if (plan.kind == Kind::Png) drop = std::jthread([&] { unlink(result.savedFile.c_str()); });
  if (plan.drawn.supersample > 1) image = ReduceInLinearLight(image, plan.drawn.supersample);
  if (plan.pipe && !(ready(error) && VideoFrame(plan.pipe, image, error))) return Refuse(error);
  if (path.empty()) return ready(error) || Refuse(error);
  if (plan.kind != Kind::Png)
    return CopyFileTo(result.savedFile, path, ready, error) || Refuse(error);
  return WritePngFile(path, RowsOf(image), ViewText(frame, plan.drawn), ready, error) ||
         Refuse(error);
}

// The view as the program draws it: supersampled views larger.
bool RunView(const Frame &frame, const Plan &plan, Frame &run) {
  const int n = plan.drawn.supersample;
  run = n > 1 ? FitFrame(frame, frame.width * n, frame.height * n) : frame;
  if (UsableView(run.xCenter, run.yCenter, run.factor)) return true;
  return Refuse("the view can't be drawn at this size: it is past the range of numbers");
}

bool RenderFrame(const Frame &frame, const std::string &path, Plan &plan) {
  Frame run;
  if (!RunView(frame, plan, run)) return false;
  RunResult result;
  std::string error;
  if (!RunFrame(run, plan.run, plan.folder, result, error)) return Refuse(error);
  plan.imageSeconds += result.imageSeconds;
  return Deliver(frame, path, result, plan, FinishRun);
}

bool NotInterrupted(std::string &error) {
  if (!Interrupted()) return true;
  error = "interrupted";
  return false;
}

// The frames go through one run of the program, each delivered while it draws
// the next.
bool RenderFrames(const std::vector<Frame> &frames, int first, Plan &plan) {
  std::vector<Frame> runs(frames.size());
  for (size_t i = 0; i < frames.size(); i++)
    if (!RunView(frames[i], plan, runs[i])) return false;
  std::string error;
  if (!StartRun(runs, first, plan.run, plan.folder, error)) return Refuse(error);
  for (size_t i = 0; i < frames.size(); i++) {
    RunResult result;
    if (!NextSaved(result, error)) return Refuse(error);
    plan.imageSeconds += result.imageSeconds;
    const int k = first + static_cast<int>(i);
    const bool delivered = Deliver(frames[i], plan.output.empty() ? "" : FramePath(plan.output, k),
                                   result, plan, NotInterrupted);
    DoneWith(result);
    if (!delivered) return false;
    if (!plan.run.quiet)
      ShowProgress(static_cast<int>(i) + 1, static_cast<int>(frames.size()), "frames");
  }
  if (!plan.run.quiet) FinishProgress();
  return FinishRun(error) || Refuse(error);
}

bool RenderZoom(const RenderJob &job, Plan &plan) {
  const Frame start = Fitted(plan.start, job, plan);
  const Frame end = Fitted(plan.end, job, plan);
  const int first = job.first >= 0 ? job.first : 0;
  const int last = job.first >= 0 ? job.last : job.frames - 1;
  std::vector<Frame> frames;
  for (int k = first; k <= last; k++) frames.push_back(ZoomFrame(start, end, k, job.frames));
  std::string error;
  if (!plan.video.empty()) {
    plan.pipe = VideoOpen(plan.video, start.width, start.height, job.fps, error);
    if (!plan.pipe) return Refuse(error);
  }
  bool good = RenderFrames(frames, first, plan);
  Video *pipe = plan.pipe;
  plan.pipe = nullptr;
  if (pipe && !VideoClose(pipe, good && !Interrupted(), error)) good = Refuse(error);
  return good;
}

void Summary(const RenderJob &job, const Plan &plan, double seconds) {
  if (job.quiet) return;
  const std::string what = job.frames ? "frames" : plan.output;
  std::fprintf(stderr,
               "orvi render: %s: %d x %d in %.2f s, %.2f s of it computing the images "
               "(%.1f %% elsewhere)\n",
               what.c_str(), plan.drawn.frame.width, plan.drawn.frame.height, seconds,
               plan.imageSeconds, seconds > 0 ? 100 * (seconds - plan.imageSeconds) / seconds : 0);
}

}  // namespace

int RenderMain(int argc, char **argv) {
  const auto began = std::chrono::steady_clock::now();
  RenderJob job;
  bool help = false;
  std::string error;
  if (!ParseRenderArgs(argc, argv, job, help, error)) {
    std::fprintf(stderr, "orvi render: %s\n\n%s", error.c_str(), RenderHelp());
    return 2;
  }
  if (help) {
    std::fputs(RenderHelp(), stdout);
    return 0;
  }
  Plan plan;
  CatchInterrupts();
  if (!Prepare(job, plan)) return 1;
  bool good = false;
  try {
    good = job.frames ? RenderZoom(job, plan)
                      : RenderFrame(Fitted(plan.start, job, plan), plan.output, plan);
  } catch (const std::bad_alloc &) {
    Refuse("out of memory for an image of this size");
    if (plan.pipe) VideoClose(plan.pipe, false, error);
  }
  // A run that failed before its image was delivered has still to end.
  if (!FinishRun(error) && good) good = Refuse(error);
  std::error_code ignored;
  std::filesystem::remove_all(plan.folder, ignored);
  if (Interrupted()) return 130;
  if (good)
    Summary(job, plan,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
  return good ? 0 : 1;
}
