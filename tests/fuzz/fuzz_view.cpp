// The views "orvi render" reads: a PNG with the view in its text chunks, or a
// parameter file. Structure-aware: with the first byte even the input is a PNG
// made whole (signature, header, text chunks with their checksums, pixel data)
// from its parts: a size, then keys and values split at NUL bytes, then one
// damage (a byte changed, or the file cut short); with it odd the rest of the
// input is the file as it is. A view is either refused with one line that names
// the file, or taken with every value in its range, and then its own text
// chunks (or parameter file) written out and read back give the same view to
// the last bit.
#include <unistd.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "batch/frame.h"
#include "batch/source.h"
#include "files/prm.h"
#include "formats/deflate.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Require(bool condition, const char *what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz_view: %s\n", what);
  std::abort();
}

void Put32(Bytes &out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void Chunk(Bytes &out, const char *type, const Bytes &data) {
  Put32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, ChunkCrc(0, out.data() + start, out.size() - start));
}

Bytes Png(uint32_t width, uint32_t height, const std::vector<std::pair<std::string, std::string>> &text) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  Put32(header, width);
  Put32(header, height);
  header.insert(header.end(), {8, 2, 0, 0, 0});
  Chunk(png, "IHDR", header);
  for (const auto &[key, value] : text) {
    Bytes data(key.begin(), key.end());
    data.push_back(0);
    data.insert(data.end(), value.begin(), value.end());
    Chunk(png, "tEXt", data);
  }
  Chunk(png, "IDAT", {0x78, 0x01, 0x01, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01});
  Chunk(png, "IEND", {});
  return png;
}

// The PNG the parts of the input describe.
Bytes MadePng(const uint8_t *data, size_t size) {
  size_t at = 0;
  auto next = [&]() -> uint32_t { return at < size ? data[at++] : 0; };
  auto word = [&] {
    const uint32_t high = next();
    return high << 8 | next();
  };
  const uint32_t width = word();
  const uint32_t height = word();
  const uint32_t damage = next();
  const uint32_t where = word();
  std::vector<std::pair<std::string, std::string>> text;
  std::string field;
  std::vector<std::string> fields;
  for (; at < size; at++) {
    if (data[at] != 0) field += static_cast<char>(data[at]);
    else fields.push_back(std::exchange(field, ""));
  }
  fields.push_back(field);
  for (size_t i = 0; i + 1 < fields.size(); i += 2) text.emplace_back(fields[i], fields[i + 1]);
  Bytes png = Png(width, height, text);
  if (damage % 4 == 1) png[where % png.size()] ^= static_cast<uint8_t>(damage | 1);
  if (damage % 4 == 2) png.resize(where % png.size());
  return png;
}

void Write(const char *path, const Bytes &bytes) {
  FILE *file = std::fopen(path, "wb");
  Require(file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
              std::fclose(file) == 0, "writing the view");
}

bool Same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

bool SameView(const Source &a, const Source &b) {
  const Frame &f = a.frame, &g = b.frame;
  return Same(f.xCenter, g.xCenter) && Same(f.yCenter, g.yCenter) && Same(f.factor, g.factor) &&
         Same(f.centreX, g.centreX) && Same(f.centreY, g.centreY) && f.width == g.width &&
         f.height == g.height && f.count == g.count && f.power == g.power &&
         Same(f.powerF, g.powerF) &&
         a.supersample == b.supersample && a.palette == b.palette && a.depth == b.depth;
}

void CheckTaken(const Source &source) {
  const Frame &f = source.frame;
  Require(f.factor != 0 && f.count >= 8 && f.count <= 65535 && f.power >= 1 && f.power <= 99,
          "a view out of range was taken");
  Require(source.palette >= 0 && source.palette <= 5 && source.supersample >= 1 &&
              source.supersample <= 4, "drawing values out of range were taken");
  Source again;
  std::string error;
  if (f.width == 0) {
    PrmView view;
    view.xCenter = f.xCenter;
    view.yCenter = f.yCenter;
    view.hWidth = f.centreX;
    view.hHeight = f.centreY;
    view.factor = f.factor;
    view.count = f.count;
    view.power = f.power;
    uint8_t bytes[PrmSize];
    EncodePrm(view, bytes);
    Write("again.prm", Bytes(bytes, bytes + PrmSize));
    Require(ReadSource("again.prm", again, error), "the view's own parameter file is refused");
  } else {
    std::vector<std::pair<std::string, std::string>> text;
    for (const auto &entry : ViewText(f, source)) text.push_back(entry);
    Write("again.png", Png(static_cast<uint32_t>(f.width), static_cast<uint32_t>(f.height), text));
    Require(ReadSource("again.png", again, error), "the view's own text chunks are refused");
  }
  Require(SameView(source, again), "the view written out and read back is another");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  char folder[] = "/tmp/orvi-fuzz-view-XXXXXX";
  Require(mkdtemp(folder) != nullptr && chdir(folder) == 0, "scratch folder");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size == 0 || size > 8192) return 0;
  const bool raw = data[0] & 1;
  const Bytes file = raw ? Bytes(data + 1, data + size) : MadePng(data + 1, size - 1);
  const char *path = raw && (data[0] & 2) ? "view.prm" : "view.png";
  Write(path, file);
  Source source;
  std::string error;
  if (!ReadSource(path, source, error)) {
    Require(!error.empty() && error.find('\n') == std::string::npos, "a refusal not of one line");
    Require(error.find(path) != std::string::npos, "a refusal that does not name the file");
    return 0;
  }
  CheckTaken(source);
  return 0;
}
