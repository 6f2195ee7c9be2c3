// orvi render: one image of a saved view, or a zoom of many, each drawn by the
// program's images for callers (image/image.h) and written as its rows come.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <new>
#include <vector>

#include "batch/batch.h"
#include "batch/command.h"
#include "batch/headless.h"
#include "batch/image_file.h"
#include "batch/interrupt.h"
#include "batch/progress.h"
#include "batch/source.h"
#include "batch/video.h"

namespace {

// Prepare fills this before anything is drawn; after that only pipe and imageSeconds change. The
// sources start and end stay as they were read, and drawn holds what Settle made of them and the
// job.
struct Plan {
  Source start, end;  // end: a zoom's last view
  Source drawn;       // size, supersample, palette and depth of this render
  FileKind kind = FileKind::Png;
  std::string output;  // a zoom's frames are numbered into it
  std::string video;
  Video *pipe = nullptr;
  bool quiet = false;
  bool rowsBar = false;  // one image: a bar of its rows
  double imageSeconds = 0;
};

// The case of the extension is ignored, so a.BMP is a BMP. An unknown extension sets Png but
// returns false, which Prepare turns into a refusal.
bool KindOf(const std::string &path, FileKind &kind) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char &c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  kind = ext == ".bmp" ? FileKind::Bmp : ext == ".iff" ? FileKind::Iff : FileKind::Png;
  return ext == ".png" || ext == ".bmp" || ext == ".iff";
}

// Puts the number between stem and extension: out/zoom.png with k = 7 gives out/zoom00007.png.
// Numbers from 100000 on simply grow wider, and the buffer holds any int.
std::string FramePath(const std::string &output, int k) {
  std::filesystem::path path(output);
  char number[16];
  std::snprintf(number, sizeof number, "%05d", k);
  return (path.parent_path() / (path.stem().string() + number + path.extension().string()))
      .string();
}

// Ends a bar's line first so that the message starts on its own. The result is false in every
// case, which lets callers return it directly or chain it after ||.
bool Refuse(const std::string &message) {
  FinishProgress();
  std::fprintf(stderr, "orvi render: %s\n", message.c_str());
  return false;
}

void ShowNotes(const std::string &path, const Source &source) {
  for (const std::string &note : source.notes)
    std::fprintf(stderr, "orvi render: %s: %s\n", path.c_str(), note.c_str());
}

// The settings the job gives, else those the source was drawn with.
bool Settle(const RenderJob &job, Plan &plan) {
  const Source &s = plan.start;
  Source &d = plan.drawn;
  // A depth of 0 means the job gave none, but palette 0 is a real setting, so there a negative
  // number means none.
  d.depth = job.depth ? job.depth : s.depth;
  d.palette = job.palette >= 0 ? job.palette : s.palette;
  // A PNG's own supersampling carries over to PNG outputs alone.
  d.supersample = job.supersample                ? job.supersample
                  : plan.kind != FileKind::Png   ? 1
                  : s.frame.width                ? s.supersample
                                                 : 1;
  d.frame.width = job.width ? job.width : s.frame.width;
  // The height follows the test of job.width, so that width and height come from the same place
  // and never mix the job's with the source's.
  d.frame.height = job.width ? job.height : s.frame.height;
  if (!d.frame.width) return Refuse("give the image's size with --size WxH");
  if (d.frame.width > kMostSide || d.frame.height > kMostSide)
    return Refuse(job.input + " is " + std::to_string(d.frame.width) + " x " +
                  std::to_string(d.frame.height) + ": give a --size of at most " +
                  std::to_string(kMostSide) + "x" + std::to_string(kMostSide));
  if (d.palette > 0 && d.depth <= 8)
    return Refuse("--palette needs a true-colour screen (--screen-depth 15 to 32)");
  if (plan.kind == FileKind::Iff && d.depth > 8)
    return Refuse("IFF images come from palette screens: give --screen-depth 4 to 8");
  if (plan.kind == FileKind::Iff && !job.video.empty())
    return Refuse("--video takes PNG or BMP frames");
  if (plan.kind != FileKind::Png && d.supersample > 1)
    return Refuse("--supersample writes PNG files only");
  // A PNG's own smooth colouring carries over to PNG outputs alone, as its
  // supersampling does.
  d.smooth = job.colouring.empty() ? s.smooth && plan.kind == FileKind::Png
                                   : job.colouring == "smooth";
  if (plan.kind != FileKind::Png && d.smooth)
    return Refuse("--colouring smooth writes PNG files only");
  // With a power in the job, Fitted gives it to both ends, so a difference between the files no
  // longer matters.
  if (!job.endInput.empty() && !job.power &&
      (plan.end.frame.power != plan.start.frame.power ||
       plan.end.frame.powerF != plan.start.frame.powerF))
    return Refuse("the start and end views have different powers");
  return true;
}

bool Prepare(const RenderJob &job, Plan &plan) {
  std::string error;
  if (!job.centreRe.empty() ? !CentreSource(job, plan.start, error)
                            : !ReadSource(job.input, plan.start, error))
    return Refuse(error);
  ShowNotes(job.centreRe.empty() ? job.input : "--centre", plan.start);
  if (!job.endInput.empty()) {
    if (!ReadSource(job.endInput, plan.end, error)) return Refuse(error);
    ShowNotes(job.endInput, plan.end);
  }
  plan.output = job.output;
  plan.video = job.video;
  plan.quiet = job.quiet;
  plan.rowsBar = !job.quiet && job.frames == 0;
  // Without an output name, as for a video alone, the kind stays Png, and Settle then lets
  // supersampling and smooth colouring through.
  if (!job.output.empty() && !KindOf(job.output, plan.kind))
    return Refuse("the output is a .png, .bmp or .iff file, not " + job.output);
  // Settle needs the kind of the output and both sources, so it comes after them; the machine's
  // depth in RenderMain comes from its result.
  if (!Settle(job, plan)) return false;
  if (!plan.video.empty() && !VideoKindKnown(plan.video, error)) return Refuse(error);
  // Writing is tried before any drawing, so that a long render does not fail at its end over a bad
  // path. For a zoom, the name of frame 0 stands for all frames, even when the job starts at a
  // later one.
  for (const std::string &path : {job.output.empty() ? ""
                                  : job.frames        ? FramePath(job.output, 0)
                                                      : job.output,
                                  job.video})
    if (!path.empty() && !CheckWritable(path, error)) return Refuse(error);
  return true;
}

// The view at the output's size, its count and power as the job says.
Frame Fitted(const Source &source, const RenderJob &job, const Plan &plan) {
  Frame frame = FitFrame(source.frame, plan.drawn.frame.width, plan.drawn.frame.height);
  if (job.count) frame.count = job.count;
  if (job.power) {
    frame.power = static_cast<int16_t>(job.power);
    frame.powerF = job.powerF;
  }
  return frame;
}

ImageView ViewOf(const Frame &frame, const Source &drawn) {
  ImageView view;
  CopyView(view, frame);
  view.palette = drawn.palette;
  view.depth = drawn.depth;
  return view;
}

// Each row to the file and to the video; false (with the reason in why) stops.
bool TakeRow(const ImageRow &row, ImageFile *file, Plan &plan, std::string &why) {
  // The flag is looked at once a row; returning false is what makes DrawImage stop, and why
  // carries the reason to RenderFrame.
  if (Interrupted()) {
    why = "interrupted";
    return false;
  }
  if (plan.pipe && !VideoRow(plan.pipe, row.rgb, why)) return false;
  if (file && !PutImageRow(*file, row)) {
    // PutImageRow can fail without a reason in the file's own record, so a general message stands
    // in for it.
    why = file->out.error.empty() ? "cannot write " + file->out.path : file->out.error;
    return false;
  }
  if (plan.rowsBar) ShowProgress(row.y + 1, plan.drawn.frame.height, "rows");
  return true;
}

// One image to path (none: the video only).
bool RenderFrame(const Frame &frame, const std::string &path, Plan &plan) {
  const Source &d = plan.drawn;
  ImageFile file;
  std::string error;
  if (!PrepareImage(ViewOf(frame, d), error)) return Refuse(error);
  // The file is begun only after PrepareImage has accepted the view. Pens are asked for only at
  // depth 8 or less, without supersampling or smooth colouring.
  if (!path.empty() && !BeginImageFile(file, plan.kind, path, d.frame.width, d.frame.height,
                                       ViewText(frame, d),
                                       d.depth <= 8 && d.supersample == 1 && !d.smooth,
                                       error))
    return Refuse(error);
  std::string why;
  // A null pointer here makes TakeRow skip the file and leaves rgbInto unset, so the rows go to
  // the video alone.
  ImageFile *into = path.empty() ? nullptr : &file;
  ImageSettings settings;
  settings.width = d.frame.width;
  settings.height = d.frame.height;
  settings.supersample = d.supersample;
  settings.colouring = d.smooth ? Colouring::Smooth : Colouring::Table;
  // The rows are made in the file's own rows where it has them.
  if (into) settings.rgbInto = [into](int) { return ImageRowPlace(*into); };
  const bool drawn = DrawImage(
      ViewOf(frame, d), settings, [&](const ImageRow &row) { return TakeRow(row, into, plan, why); },
      error);
  plan.imageSeconds += LastImageSeconds();
  if (plan.rowsBar) FinishProgress();
  // An unfinished file must be dropped here, since EndImageFile is reached only when every row was
  // taken. DrawImage's own reason comes first; if it has none, the row callback's is shown.
  if (!drawn) {
    if (into) DropImageFile(file);
    return Refuse(error.empty() ? why : error);
  }
  // True without a file or once the file is in its place; otherwise Refuse prints the reason and
  // makes the result false.
  return !into || EndImageFile(file, error) || Refuse(error);
}

bool RenderZoom(const RenderJob &job, Plan &plan) {
  const Frame start = Fitted(plan.start, job, plan);
  const Frame end = Fitted(plan.end, job, plan);
  // A negative first means the whole zoom. With 100 frames that is 0 to 99, while a job for 10 to
  // 19 draws those ten only.
  const int first = job.first >= 0 ? job.first : 0;
  const int last = job.first >= 0 ? job.last : job.frames - 1;
  std::string error;
  if (!plan.video.empty()) {
    plan.pipe = VideoOpen(plan.video, start.width, start.height, job.fps, error);
    if (!plan.pipe) return Refuse(error);
  }
  bool good = true;
  for (int k = first; good && k <= last; k++) {
    const std::string path = plan.output.empty() ? "" : FramePath(plan.output, k);
    // ZoomFrame gets k and the full number of frames, not the place within the range, so a part of
    // a zoom has the same views and file names as in the whole.
    good = RenderFrame(ZoomFrame(start, end, k, job.frames), path, plan);
    if (good && !plan.quiet) ShowProgress(k - first + 1, last - first + 1, "frames");
  }
  if (!plan.quiet) FinishProgress();
  Video *pipe = plan.pipe;
  // Cleared before the close, so that the handler in Render cannot close the same pipe again if
  // memory runs out there.
  plan.pipe = nullptr;
  // The close is told whether all frames were drawn without an interrupt, and its failure makes an
  // otherwise good zoom fail.
  if (pipe && !VideoClose(pipe, good && !Interrupted(), error)) good = Refuse(error);
  return good;
}

// Of 10 s with 8 s spent on images, 20.0 % is shown as elsewhere; a time of 0 shows 0 rather than
// dividing by it.
void Summary(const RenderJob &job, const Plan &plan, double seconds) {
  if (job.quiet) return;
  const std::string what = job.frames ? "frames" : plan.output;
  std::fprintf(stderr,
               "orvi render: %s: %d x %d in %.2f s, %.2f s of it computing the images "
               "(%.1f %% elsewhere)\n",
               what.c_str(), plan.drawn.frame.width, plan.drawn.frame.height, seconds,
               plan.imageSeconds, seconds > 0 ? 100 * (seconds - plan.imageSeconds) / seconds : 0);
}

bool Render(const RenderJob &job, Plan &plan) {
  try {
    return job.frames ? RenderZoom(job, plan)
                      : RenderFrame(Fitted(plan.start, job, plan), plan.output, plan);
  } catch (const std::bad_alloc &) {
    // Running out of memory skips the close at the end of RenderZoom, so a pipe still open is
    // closed here as unfinished.
    if (plan.pipe) {
      std::string ignored;
      VideoClose(plan.pipe, false, ignored);
      plan.pipe = nullptr;
    }
    return Refuse("out of memory for an image of this size");
  }
}

}  // namespace

int RenderMain(int argc, char **argv) {
  const auto began = std::chrono::steady_clock::now();
  RenderJob job;
  bool help = false;
  std::string error;
  if (!ParseRenderArgs(argc, argv, job, help, error)) {
    std::fprintf(stderr, "orvi render: %s\nTry 'orvi render --help'.\n", error.c_str());
    return 2;
  }
  if (help) {
    std::fputs(RenderHelp(), stdout);
    return 0;
  }
  CatchInterrupts();
  Plan plan;
  // Each step runs only if the one before it succeeded, and each prints its own reason, so nothing
  // more is reported for a failure here.
  bool good = Prepare(job, plan) &&
              (StartImageMachine(plan.drawn.depth, error) || Refuse(error)) && Render(job, plan);
  // The machine is stopped after a failure too, but its own error is shown only when everything
  // before went well, so that the first reason stands.
  if (!StopImageMachine(error) && good) good = Refuse(error);
  // 130 is the shell's 128 + 2 for SIGINT, given here for SIGTERM and SIGHUP as well. It goes
  // before the other results, even when the render had just finished.
  if (Interrupted()) return 130;
  if (good)
    Summary(job, plan,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
  return good ? 0 : 1;
}
