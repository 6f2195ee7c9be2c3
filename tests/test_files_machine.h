// A headless machine for the file writers' tests: both windows open as start-up
// leaves them, a drawing area of a chosen size, the off-screen line raster, and a
// fresh temporary folder as the current directory for every test.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "cybergraphics.h"
#include "exec.h"
#include "inspect.h"
#include "intuition.h"
#include "machine.h"
#include "test_machine.h"

#include "core/startup.h"
#include "display/windows.h"
#include "fractal/pixels.h"
#include "palette/palette.h"
#include "shared/view.h"

using Bytes = std::vector<uint8_t>;

inline Bytes ReadAll(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string &path, const Bytes &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline uint32_t Be32(const Bytes &b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
inline uint16_t Be16(const Bytes &b, size_t at) { return uint16_t(b[at] << 8 | b[at + 1]); }
inline uint32_t Le32(const Bytes &b, size_t at) {
  return uint32_t(b[at + 3]) << 24 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 1]) << 8 | b[at];
}
inline std::string Id(const Bytes &b, size_t at) {
  return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
}

// A 12-bit colour word as the file writers widen it: every nibble doubled.
inline uint32_t Widen12(uint16_t word) {
  return ((word >> 8) & 0xF) * 0x110000u + ((word >> 4) & 0xF) * 0x1100u + (word & 0xF) * 0x11u;
}

// An image as 0x00RRGGBB per pixel, row by row from the top.
struct Rgb {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
};

// Runs a decoder command that writes a PNM or raw RGB file, and reads it back.
// Returns false when the command failed; the caller compares.
inline bool ReadPnm(const std::string &path, Rgb &image) {
  Bytes b = ReadAll(path);
  size_t at = 0;
  auto token = [&]() {
    std::string t;
    while (at < b.size()) {
      if (b[at] == '#') {
        while (at < b.size() && b[at] != '\n') at++;
      } else if (isspace(b[at])) {
        if (!t.empty()) break;
        at++;
      } else {
        t += static_cast<char>(b[at++]);
      }
    }
    return t;
  };
  std::string magic = token();
  if (magic != "P6" && magic != "P5") return false;
  image.width = std::stoi(token());
  image.height = std::stoi(token());
  if (std::stoi(token()) != 255) return false;
  at++;  // the single blank after the maximum value
  const size_t channels = magic == "P6" ? 3 : 1;
  if (b.size() < at + channels * image.width * image.height) return false;
  image.pixels.clear();
  for (int i = 0; i < image.width * image.height; i++, at += channels) {
    uint32_t r = b[at], g = b[at + channels / 2], bl = b[at + channels - 1];
    image.pixels.push_back(r << 16 | g << 8 | bl);
  }
  return true;
}

inline bool ReadRawRgb(const std::string &path, int width, int height, Rgb &image) {
  Bytes b = ReadAll(path);
  if (b.size() != size_t(width) * height * 3) return false;
  image.width = width;
  image.height = height;
  image.pixels.clear();
  for (size_t i = 0; i < b.size(); i += 3)
    image.pixels.push_back(uint32_t(b[i]) << 16 | uint32_t(b[i + 1]) << 8 | b[i + 2]);
  return true;
}

inline bool HaveTool(const std::string &tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Decodes a picture file with one of the independent decoders of the system's
// packages: "netpbm" (ilbmtoppm or bmptopnm by the ending), "imagemagick" or
// "ffmpeg". False with a reason in error when the decoder failed.
inline bool Decode(const std::string &decoder, const std::string &file, int width, int height,
                   Rgb &image, std::string &error) {
  const bool iff = file.size() > 4 && file.substr(file.size() - 4) == ".iff";
  std::string command;
  bool raw = true;
  if (decoder == "netpbm") {
    command = std::string(iff ? "ilbmtoppm " : "bmptopnm ") + file + " > decoded.pnm";
    raw = false;
  } else if (decoder == "imagemagick") {
    command = "convert " + file + " -depth 8 rgb:decoded.rgb";
  } else {
    command = "ffmpeg -nostdin -loglevel error -y -i " + file +
              " -frames:v 1 -f rawvideo -pix_fmt rgb24 decoded.rgb";
  }
  command += " 2> decoder.log";
  if (std::system(command.c_str()) != 0) {
    Bytes log = ReadAll("decoder.log");
    error = command + ": " + std::string(log.begin(), log.end());
    return false;
  }
  bool ok = raw ? ReadRawRgb("decoded.rgb", width, height, image) : ReadPnm("decoded.pnm", image);
  if (!ok) error = command + ": output not understood";
  return ok;
}

inline const char *DecoderTool(const std::string &decoder, bool iff) {
  if (decoder == "netpbm") return iff ? "ilbmtoppm" : "bmptopnm";
  return decoder == "imagemagick" ? "convert" : "ffmpeg";
}

// The drawing area as the drawing window shows it.
inline Rgb ShownImage() {
  Rgb image;
  image.width = WWidth;
  image.height = WHeight;
  for (int y = 0; y < WHeight; y++)
    for (int x = 0; x < WWidth; x++)
      image.pixels.push_back(host::WindowPixel(IntWindow, BLeft + x, BTop + y));
  return image;
}

inline int ShownPen(int x, int y) { return host::WindowPen(IntWindow, BLeft + x, BTop + y); }

// The first difference of two images, or "" when they are equal.
inline std::string Difference(const Rgb &got, const Rgb &want) {
  if (got.width != want.width || got.height != want.height)
    return "size " + std::to_string(got.width) + "x" + std::to_string(got.height) + ", not " +
           std::to_string(want.width) + "x" + std::to_string(want.height);
  for (size_t i = 0; i < want.pixels.size(); i++)
    if (got.pixels[i] != want.pixels[i]) {
      char text[96];
      std::snprintf(text, sizeof text, "pixel (%zu, %zu) is %06X, not %06X",
                    i % want.width, i / want.width, got.pixels[i], want.pixels[i]);
      return text;
    }
  return "";
}

class FilesTest : public MachineTest {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    char pattern[] = "/tmp/orvi-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    std::filesystem::current_path(folder_);
  }

  void TearDown() override {
    Stop();
    std::filesystem::current_path(home_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  // A machine with the windows open and a drawing area of width x height
  // (0: as the drawing window opens).
  bool Start(const std::string &screen, int width = 0, int height = 0, long failAllocAt = 0) {
    Stop();
    host::Options options;
    options.failAllocAt = failAllocAt;
    // A script event far ahead keeps the fast clock's waits free: the IFF
    // writer's pauses add up to seconds of real time otherwise.
    options.scriptText = "wait 100000000\nmove 0 0\n";
    if (!StartMachine(screen, options)) return false;
    OpenDisplayLibraries();
    WindowSet();
    ScreenSet();
    if (!IntWindow) {
      ADD_FAILURE() << "the drawing window did not open";
      return false;
    }
    if (width > 0 && !SizeDrawingArea(width, height)) return false;
    if (BPP == 1) {
      MWBitMap = AllocBitMap(WBScreen->Width, WBScreen->Height, WDepth,
                             BMF_CLEAR | BMF_DISPLAYABLE, WBScreen->BitMap);
      InitRastPort(&MainWRast);
      MainWRast.Layer = nullptr;
      MainWRast.BitMap = MWBitMap;
    }
    return true;
  }

  // Resizes the drawing window and takes over its geometry, as the program does
  // after a new size.
  bool SizeDrawingArea(int width, int height) {
    Window *w = IntWindow;
    ChangeWindowBox(w, 0, 0, width + w->BorderLeft + w->BorderRight,
                    height + w->BorderTop + w->BorderBottom);
    TakeDrawingArea();
    HWidth = XC;
    HHeight = YC;
    XWidth = WWidth;
    if (WWidth != width || WHeight != height) {
      ADD_FAILURE() << "drawing area " << WWidth << "x" << WHeight << ", not " << width << "x"
                    << height;
      return false;
    }
    return true;
  }

  void Stop() {
    if (!MachineRunning()) return;
    if (MWBitMap) FreeBitMap(MWBitMap);
    MWBitMap = nullptr;
    MainWRast.BitMap = nullptr;
    CloseProgramScreens();
    if (CWFont) CloseFont(CWFont);
    CWFont = nullptr;
    EXPECT_EQ(host::MemoryFaults(), 0) << "a block was freed with the wrong size";
    StopMachine("memory was left allocated");
  }

  // Gives every pen of a palette screen a colour whose 12-bit word widens back to
  // exactly that colour, so that the files' colours must equal the shown ones.
  void SetWidenablePens() {
    for (uint32_t pen = 0; pen < (1u << WDepth); pen++) {
      uint32_t r = (pen * 5 + 1) % 16, g = (pen * 11 + 7) % 16, b = (pen / 16 + pen * 3) % 16;
      SetRGB32(&WBScreen->ViewPort, pen, r * 17 * BFactor, g * 17 * BFactor, b * 17 * BFactor);
    }
  }

  // Draws pens pen(x, y) into the drawing area row by row, as the render driver does.
  void DrawPens(const std::function<int(int, int)> &pen) {
    std::vector<uint8_t> row((WWidth + 15) & ~15);
    for (int y = 0; y < WHeight; y++) {
      for (int x = 0; x < WWidth; x++) row[x] = static_cast<uint8_t>(pen(x, y));
      WritePixelLine8(CWRast, BLeft, BTop + y, WWidth, row.data(), &MainWRast);
    }
  }

  // Draws true colours rgb(x, y) (0x00RRGGBB words, as the colour table holds
  // them) into the drawing area.
  void DrawColors(const std::function<uint32_t(int, int)> &rgb) {
    std::vector<uint32_t> image;
    for (int y = 0; y < WHeight; y++)
      for (int x = 0; x < WWidth; x++) image.push_back(rgb(x, y));
    WritePixelArray(image.data(), 0, 0, static_cast<uint16_t>(WWidth * 4), CWRast,
                    static_cast<uint16_t>(BLeft), static_cast<uint16_t>(BTop),
                    static_cast<uint16_t>(WWidth), static_cast<uint16_t>(WHeight), RECTFMT_ARGB);
  }

  // Captures what the program prints on the console while fn runs, through a
  // pipe: no file, so that a file size limit under test does not cut it short.
  std::string Console(const std::function<void()> &fn) {
    int ends[2];
    if (pipe(ends) != 0) {
      ADD_FAILURE() << "no pipe";
      return "";
    }
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(ends[1], STDOUT_FILENO);
    close(ends[1]);
    fn();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::string text;
    char chunk[256];
    for (ssize_t n; (n = read(ends[0], chunk, sizeof chunk)) > 0;) text.append(chunk, size_t(n));
    close(ends[0]);
    return text;
  }

  std::filesystem::path folder_;

 private:
  std::filesystem::path home_;
};

// A busy pattern with long uniform stretches: literal runs, repeat runs and every
// pen of a 2^depth palette.
inline int PatternPen(int x, int y, int colors) {
  if (y % 8 < 3) return (x / 21 + y) % colors;
  uint32_t h = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
  return static_cast<int>((h >> 13) % uint32_t(colors));
}
