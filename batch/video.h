// A zoom's frames piped to ffmpeg row by row as they are drawn, into a video
// (H.264 in MP4 or Matroska, by the name's ending) written through the
// platform's saves: it takes its name only once ffmpeg has finished it, and
// nothing of it is left when the zoom fails, is interrupted or is killed.
#pragma once
#include <cstdint>
#include <string>

struct Video;

// Whether path names a kind of video this makes; false with the reason.
bool VideoKindKnown(const std::string &path, std::string &error);
// Starts ffmpeg for frames of width x height at fps; nullptr with a message when
// it cannot be started.
Video *VideoOpen(const std::string &path, int width, int height, double fps, std::string &error);
// One row of a frame (3 * width bytes), the rows of each frame in order.
bool VideoRow(Video *video, const uint8_t *rgb, std::string &error);
// Ends the video: with keep, once ffmpeg has finished it, it takes its place;
// without (or on a failure) ffmpeg is stopped at once and nothing is left.
bool VideoClose(Video *video, bool keep, std::string &error);
