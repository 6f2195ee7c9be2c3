// A zoom's frames piped to ffmpeg as they are rendered, into an MP4 that appears
// under its name only once ffmpeg has finished it.
#pragma once
#include <string>

#include "batch/image.h"

struct Video;

// Starts ffmpeg for frames of width x height at fps; nullptr with a message when
// it cannot be started.
Video *VideoOpen(const std::string &path, int width, int height, double fps, std::string &error);
bool VideoFrame(Video *video, const RgbImage &image, std::string &error);
// Ends the video; with keep false (or on a failure) nothing is left under path.
bool VideoClose(Video *video, bool keep, std::string &error);
