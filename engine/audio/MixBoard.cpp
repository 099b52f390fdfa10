/*
 * Mixes voices in software. Apply turns queued commands into changes to the voice list, and Render
 * then adds every voice that is not paused into the buffer, resampled to the output rate. A voice
 * leaves the list on a Stop command or when Render reaches its end; both go through Retire, which
 * parks the clip until TakeRetired collects it. There is no lock here, so Apply, Render and
 * TakeRetired must not overlap.
 */
#include "engine/audio/MixBoard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

MixBoard::MixBoard(int outFrequency, int outChannels)
    : outFrequency_(std::max(outFrequency, 1)), outChannels_(std::max(outChannels, 1)) {
    // Room up front, so the audio thread rarely allocates.
    voices_.reserve(64);
    retired_.reserve(64);
}

MixBoard::Voice* MixBoard::Find(uint64_t id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

// Removes in constant time by moving the last voice into the gap, so the order changes and the
// index then names another voice. The clip is parked first, so its reference is not dropped here.
void MixBoard::Retire(size_t index) {
    retired_.push_back(std::move(voices_[index].clip));
    voices_[index] = std::move(voices_.back());
    voices_.pop_back();
}

void MixBoard::Apply(std::vector<MixCommand>& commands) {
    for (MixCommand& c : commands) {
        switch (c.kind) {
            case MixCommand::Kind::Start:
                if (c.clip) {
                    // Worked out before the next line moves the clip out of the command.
                    const double position = std::max(c.seconds, 0.0) * c.clip->frequency();
                    voices_.push_back({c.id, std::move(c.clip), position, c.params, false});
                }
                break;
            case MixCommand::Kind::Update:
                if (Voice* v = Find(c.id)) {
                    v->params = c.params;
                    // An update that arrives after End must not set the voice looping again, or it
                    // would not run out.
                    if (v->ending) v->params.loop = false;
                }
                break;
            case MixCommand::Kind::Seek:
                if (Voice* v = Find(c.id)) v->position = std::max(c.seconds, 0.0) * v->clip->frequency();
                break;
            case MixCommand::Kind::End:
                if (Voice* v = Find(c.id)) {
                    v->ending = true;
                    v->params.loop = false;
                }
                break;
            case MixCommand::Kind::Stop:
                for (size_t i = 0; i < voices_.size(); ++i)
                    if (voices_[i].id == c.id) {
                        Retire(i);
                        break;
                    }
                break;
            case MixCommand::Kind::Listener:
                listenerVolume_ = Clamp01(c.volume);
                listenerPaused_ = c.paused;
                break;
        }
    }
    commands.clear();
}

void MixBoard::Render(float* out, int frames) {
    const int chans = outChannels_;
    std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(chans), 0.0f);
    // The buffer is already silent, and the voices keep their positions until the listener
    // resumes.
    if (listenerPaused_) return;
    for (size_t vi = 0; vi < voices_.size();) {
        Voice& v = voices_[vi];
        const AudioClip& clip = *v.clip;
        const int clipFrames = clip.frames();
        if (v.params.paused) {
            ++vi;
            continue;
        }
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output steps by
        // 0.5. A negative pitch counts as 0 and holds the position.
        const double step = static_cast<double>(std::max(v.params.pitch, 0.0f)) * clip.frequency() / outFrequency_;
        const float gain = v.params.gain;
        bool done = clipFrames == 0;
        for (int i = 0; i < frames && !done; ++i) {
            const int i0 = static_cast<int>(v.position);
            const float f = static_cast<float>(v.position - i0);
            // The frame after the last wraps to the first when looping, and
            // is silence otherwise.
            const int i1 = (i0 + 1 < clipFrames) ? i0 + 1 : (v.params.loop ? 0 : clipFrames);
            float* o = out + static_cast<size_t>(i) * static_cast<size_t>(chans);
            for (int ch = 0; ch < chans; ++ch) {
                // Output channels beyond the clip's own repeat its last one, so a mono clip is
                // heard on all of them.
                const int src = std::min(ch, clip.channels() - 1);
                // Linear blend: position 2.25 takes 0.75 of frame 2 and 0.25 of frame 3.
                o[ch] += gain * (clip.Sample(i0, src) * (1.0f - f) + clip.Sample(i1, src) * f);
            }
            v.position += step;
            if (v.position >= clipFrames) {
                // The remainder copes with steps longer than the clip: position 250.5 in 100
                // frames becomes 50.5.
                if (v.params.loop) v.position = std::fmod(v.position, static_cast<double>(clipFrames));
                else done = true;
            }
        }
        if (done) Retire(vi);  // the last voice moved into vi; look at it next
        else ++vi;
    }
    const size_t n = static_cast<size_t>(frames) * static_cast<size_t>(chans);
    // Clamped only after all voices are summed, since together they can pass full scale.
    for (size_t i = 0; i < n; ++i) out[i] = Clamp(out[i] * listenerVolume_, -1.0f, 1.0f);
}

void MixBoard::TakeRetired(std::vector<AudioClipPtr>& into) {
    for (AudioClipPtr& c : retired_) into.push_back(std::move(c));
    retired_.clear();
}

}  // namespace engine
