/*
 * Keeps one GL texture per engine texture in a map keyed by the texture's address. An address can
 * be reused after its texture dies, so each entry also holds a weak reference, and For and Target
 * trust what is stored only if it still leads to the same object. For uploads pixels when the
 * version has moved on, while Target allocates storage for the GPU to draw into and marks the
 * entry so that For leaves the picture alone. Sweep removes entries whose texture has died.
 */
#include "engine/backend/GlTextures.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/backend/GlResources.h"

namespace engine {
namespace {

GLuint MakeTexture(int w, int h, const std::vector<uint8_t>& px) {
    GLuint t = 0;
    gl::GenTextures(1, &t);
    gl::BindTexture(GL_TEXTURE_2D, t);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

}  // namespace

void GlTextures::Init() {
    white_ = MakeTexture(1, 1, {255, 255, 255, 255});
    // A soft round dot for particles without a texture of their own.
    const int n = 32;
    std::vector<uint8_t> dot(static_cast<size_t>(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            // Opacity falls from the centre outwards: halfway to the rim a is 0.5, which the curve
            // below keeps at 0.25 * 2 = 0.5. In the corners the distance is about 1.37, so the
            // clamp gives 0.
            float a = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            uint8_t* px = &dot[static_cast<size_t>((y * n + x) * 4)];
            px[0] = px[1] = px[2] = 255;
            px[3] = ToByte(a * a * (3 - 2 * a));
        }
    particleDot_ = MakeTexture(n, n, dot);
}

void GlTextures::Release() {
    for (auto& [k, t] : cache_) gl::DeleteTextures(1, &t.id);
    cache_.clear();
    if (white_) gl::DeleteTextures(1, &white_);
    if (particleDot_) gl::DeleteTextures(1, &particleDot_);
    white_ = particleDot_ = 0;
}

GLuint GlTextures::For(const TexturePtr& t) {
    if (!t) return white_;
    auto it = cache_.find(t.get());
    // True while the entry holds a GPU-drawn picture of this very object at its current version.
    // Such a texture skips the pixel check below, as its own pixels may be empty.
    const bool drawn = it != cache_.end() && it->second.drawn && it->second.version == t->version() &&
                       !it->second.texture.expired() && it->second.texture.lock() == t;
    if (!drawn && (t->width() <= 0 || t->height() <= 0 ||
                   t->pixels().size() < static_cast<size_t>(t->width()) * static_cast<size_t>(t->height()) * 4))
        return white_;
    // The entry is made only after the pixel check, so textures that fall back to white add
    // nothing to the map.
    Entry& e = it != cache_.end() ? it->second : cache_[t.get()];
    // False for a new entry too, since its weak reference starts out expired.
    bool same = !e.texture.expired() && e.texture.lock() == t;
    if (!e.id) gl::GenTextures(1, &e.id);
    gl::BindTexture(GL_TEXTURE_2D, e.id);
    if (!same || e.version != t->version()) {
        gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Storage is replaced when the size or the owner differs; otherwise the pixels are
        // overwritten in place.
        if (!same || e.w != t->width() || e.h != t->height())
            gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                           t->pixels().data());
        else
            gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width(), t->height(), GL_RGBA, GL_UNSIGNED_BYTE,
                              t->pixels().data());
        e.texture = t;
        e.version = t->version();
        e.w = t->width();
        e.h = t->height();
        e.drawn = false;
    }
    // Set on every call, so changed flags take effect without another upload.
    GLint filter = t->linearFilter ? GL_LINEAR : GL_NEAREST;
    GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return e.id;
}

GLuint GlTextures::Target(const TexturePtr& t, int w, int h) {
    if (!t || w <= 0 || h <= 0) return 0;
    Entry& e = cache_[t.get()];
    const bool same = !e.texture.expired() && e.texture.lock() == t;
    if (!e.id) gl::GenTextures(1, &e.id);
    gl::BindTexture(GL_TEXTURE_2D, e.id);
    if (!same || e.w != w || e.h != h) {
        // The null pointer allocates storage with undefined contents, to be filled by drawing.
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        e.w = w;
        e.h = h;
    }
    e.texture = t;
    // Recording the version makes For keep the picture; a later version makes it upload the pixels
    // instead.
    e.version = t->version();
    e.drawn = true;
    return e.id;
}

void GlTextures::Forget(const Texture& t) {
    auto it = cache_.find(&t);
    if (it == cache_.end()) return;
    gl::DeleteTextures(1, &it->second.id);
    cache_.erase(it);
}

void GlTextures::Sweep() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.texture.expired()) {
            gl::DeleteTextures(1, &it->second.id);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
