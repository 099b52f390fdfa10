/*
 * Plays voices through an SDL audio device by turning each mixer call into a MixCommand for a
 * MixBoard. Commands gather in pending, Flush moves them to inbox under the device lock, and the
 * next audio callback applies them before it renders. Clips the board has retired come back
 * through released during a Flush. Nothing queued is heard until Flush runs.
 */
#include "engine/backend/SdlMixer.h"

#include <SDL.h>

#include <vector>

#include "engine/audio/MixBoard.h"

namespace engine {

struct SdlMixer::Impl {
    SDL_AudioDeviceID device = 0;
    int frequency = 0;
    int channels = 0;
    // Main thread only.
    std::vector<MixCommand> pending;
    std::vector<AudioClipPtr> released;
    // Touched by the audio thread, and by the main thread only while it holds
    // the device lock.
    std::vector<MixCommand> inbox;
    std::unique_ptr<MixBoard> board;

    // SDL holds the device lock while it runs this, so inbox and board need no lock here. Commands
    // are applied before rendering, so those of the last Flush count in this buffer.
    static void Callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<Impl*>(user);
        self->board->Apply(self->inbox);
        // A frame is one float per channel: 8192 bytes of stereo are 8192 / (4 * 2) = 1024 frames.
        const int frames = bytes / static_cast<int>(sizeof(float) * static_cast<size_t>(self->channels));
        self->board->Render(reinterpret_cast<float*>(stream), frames);
    }
};

std::unique_ptr<SdlMixer> SdlMixer::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    SDL_AudioSpec want{};
    want.freq = AudioClip::kDefaultFrequency;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Impl::Callback;
    // The callback keeps this raw pointer; moving the unique_ptr into SdlMixer later leaves the
    // Impl at the same address.
    want.userdata = impl.get();
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts to what the device wants, so the
    // callback always sees 32-bit float stereo at the asked rate.
    impl->device = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (impl->device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    impl->frequency = got.freq;
    impl->channels = got.channels;
    // The device opens paused, and the callback uses board without a check, so the board is made
    // before the device is unpaused.
    impl->board = std::make_unique<MixBoard>(got.freq, got.channels);
    // Room made ahead, so that a first Flush of up to 256 commands does not allocate under the
    // lock.
    impl->inbox.reserve(256);
    SDL_PauseAudioDevice(impl->device, 0);
    return std::unique_ptr<SdlMixer>(new SdlMixer(std::move(impl)));
}

SdlMixer::SdlMixer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SdlMixer::~SdlMixer() {
    // Closing waits for a running callback, so the board dies after it.
    SDL_CloseAudioDevice(impl_->device);
    impl_->board.reset();
    impl_->inbox.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixer::StartVoice(uint64_t id, AudioClipPtr clip, double startSeconds, const VoiceParams& params) {
    MixCommand c;
    c.kind = MixCommand::Kind::Start;
    c.id = id;
    c.clip = std::move(clip);
    c.seconds = startSeconds;
    c.params = params;
    impl_->pending.push_back(std::move(c));
}

void SdlMixer::UpdateVoice(uint64_t id, const VoiceParams& params) {
    MixCommand c;
    c.kind = MixCommand::Kind::Update;
    c.id = id;
    c.params = params;
    impl_->pending.push_back(std::move(c));
}

void SdlMixer::SeekVoice(uint64_t id, double seconds) {
    MixCommand c;
    c.kind = MixCommand::Kind::Seek;
    c.id = id;
    c.seconds = seconds;
    impl_->pending.push_back(std::move(c));
}

void SdlMixer::EndVoice(uint64_t id) {
    MixCommand c;
    c.kind = MixCommand::Kind::End;
    c.id = id;
    impl_->pending.push_back(std::move(c));
}

void SdlMixer::StopVoice(uint64_t id) {
    MixCommand c;
    c.kind = MixCommand::Kind::Stop;
    c.id = id;
    impl_->pending.push_back(std::move(c));
}

void SdlMixer::SetListener(float volume, bool paused) {
    MixCommand c;
    c.kind = MixCommand::Kind::Listener;
    c.volume = volume;
    c.paused = paused;
    impl_->pending.push_back(std::move(c));
}

void SdlMixer::Flush() {
    Impl& m = *impl_;
    SDL_LockAudioDevice(m.device);
    // Appending keeps the order of commands when two flushes fall between callbacks.
    for (MixCommand& c : m.pending) m.inbox.push_back(std::move(c));
    // Retired clips are only collected under the lock; freeing them waits until it is released, so
    // the audio thread is not held up.
    m.board->TakeRetired(m.released);
    SDL_UnlockAudioDevice(m.device);
    m.pending.clear();
    // The last references to finished clips go here, on the main thread.
    m.released.clear();
}

int SdlMixer::deviceFrequency() const { return impl_->frequency; }
int SdlMixer::deviceChannels() const { return impl_->channels; }

size_t SdlMixer::deviceVoices() const {
    SDL_LockAudioDevice(impl_->device);
    size_t n = impl_->board->voiceCount();
    SDL_UnlockAudioDevice(impl_->device);
    return n;
}

}  // namespace engine
