// Where a render's view comes from: a parameter file, taken as Load Parm takes
// it, or a PNG that holds a view in its text chunks (a render's, or the
// explorer's own save).
#pragma once
#include <string>
#include <vector>

#include "batch/command.h"
#include "batch/frame.h"
#include "files/view_text.h"

struct Source {
  Frame frame;  // a PNG's has its size; a parameter file's has none
  int supersample = 1;
  int palette = 0;
  int depth = 24;
  bool smooth = false;  // smooth colouring rather than the table's
  // What the file held that the view takes otherwise, as Load Parm does: one
  // line each for the caller to show.
  std::vector<std::string> notes;
};

// False with a message that names the file and says what is wrong with it. A
// parameter file's view is held deep when NAME.deep beside NAME.prm is the
// one saved with it (files/deep_parm.h); a PNG's when its chunks hold one.
bool ReadSource(const std::string &path, Source &source, std::string &error);
// The view --centre and --magnification give, at the job's size; its count
// and power the job's, else CentreCount and 2. False with the reason.
constexpr int CentreCount = 1000;
bool CentreSource(const RenderJob &job, Source &source, std::string &error);
// The text chunks of an image of frame drawn as source says.
PngText ViewText(const Frame &frame, const Source &drawn);
