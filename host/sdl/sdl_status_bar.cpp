// The status line in full screen, where the desktop shows no title: under the
// screen, in the bar the fit leaves below it, in the layer's 8 x 8 font scaled
// to the display, light grey on the bars' black, never over the screen's pixels.
#include <algorithm>

#include "sdl_view.h"
#include "surface.h"

namespace host {
namespace {

constexpr int kGlyph = 8;
constexpr uint32_t kInk = 0xFFC0C0C0;

// The text as one row of glyphs, a pixel apart from the bar's edges.
SDL_Texture *TextTexture(SDL_Renderer *renderer, const std::string &text, int &width) {
  width = static_cast<int>(text.size()) * kGlyph;
  if (width == 0) return nullptr;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * kGlyph, 0);
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t *rows = Glyph(static_cast<unsigned char>(text[i]));
    for (int y = 0; y < kGlyph; ++y)
      for (int x = 0; x < kGlyph; ++x)
        if (rows[y] & (0x80 >> x)) pixels[static_cast<size_t>(y) * width + i * kGlyph + x] = kInk;
  }
  SDL_Texture *texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, width, kGlyph);
  if (texture) SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
  return texture;
}

}  // namespace

void StatusBar::Draw(SDL_Renderer *renderer, const SdlView &view, const std::string &text) {
  if (text != shown_) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = TextTexture(renderer, text, width_);
    shown_ = text;
  }
  if (!texture_) return;
  const int scale = StatusStrip(view.outHeight) / (kGlyph + 4);  // 12 rows a scale
  const int below = view.fit.y + view.fit.height;
  const int room = view.outHeight - below;
  const int shownWidth = std::min(width_, (view.outWidth - 4 * scale) / scale);
  if (room < kGlyph * scale || shownWidth <= 0) return;
  SDL_Rect from{0, 0, shownWidth, kGlyph};
  SDL_Rect to{2 * scale, below + (room - kGlyph * scale) / 2, shownWidth * scale, kGlyph * scale};
  SDL_RenderCopy(renderer, texture_, &from, &to);
}

void StatusBar::Release() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  shown_.clear();
}

}  // namespace host
