#pragma once
// GPU copies of the textures the scene and the interface draw with, made on
// first use and uploaded again when a texture's pixels change (or drawn
// into by the GPU, for a snapshot's picture), plus the two built-in ones: plain white and the soft dot particles fall back to.
// Private to the backend; needs a current GL 3.3 context.

#include <memory>
#include <unordered_map>

#include "engine/backend/GlFunctions.h"
#include "engine/render/Texture.h"

namespace engine {

class GlTextures {
public:
    void Init();
    void Release();

    // The GL texture for `t` with its filtering and wrapping set, bound to
    // the active unit; white when `t` is null or holds no pixels.
    GLuint For(const TexturePtr& t);
    // The GL texture of `t` made ready to be drawn into at w x h, which it
    // shows from now on in place of `t`'s own pixels, until those change.
    // Null when the driver refuses it.
    GLuint Target(const TexturePtr& t, int w, int h);
    // Drops the copy of `t`, which is made again from its pixels on next use.
    void Forget(const Texture& t);
    // Frees the copies of textures that no longer exist.
    void Sweep();

    GLuint white() const { return white_; }
    GLuint particleDot() const { return particleDot_; }

private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        GLuint id = 0;
        uint64_t version = 0;
        int w = 0, h = 0;
        bool drawn = false;  // holds a picture drawn into it, not the texture's pixels
    };
    std::unordered_map<const Texture*, Entry> cache_;
    GLuint white_ = 0, particleDot_ = 0;
};

}  // namespace engine
