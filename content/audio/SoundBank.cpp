/*
 * Turns a list of clips into one block of bytes and back. The block holds the magic, a version and
 * a clip count, then for each clip its name length, name, channels, rate, sample count and raw
 * floats, and last a checksum over everything before it. Fields carry no tags, so writer and
 * reader must keep the same order and widths and change together. The reader compares the checksum
 * before it parses, then still bounds each length by the bytes left.
 */
#include "content/audio/SoundBank.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace salon::content {

namespace {

constexpr char kMagic[8] = {'S', 'A', 'L', 'O', 'N', 'S', 'N', 'D'};
// The reader accepts this number alone, so a change of layout needs a new one to keep banks in the
// old layout from being misread.
constexpr uint32_t kVersion = 1;
// Far beyond what the game makes; a count or length past them is damage.
constexpr uint32_t kMaxClips = 4096;
constexpr uint32_t kMaxName = 1024;
constexpr uint32_t kMaxChannels = 8;
constexpr uint32_t kMinRate = 1000, kMaxRate = 384000;

static_assert(std::endian::native == std::endian::little, "banks are little-endian, as the machines the game runs on");

// FNV-1a over 8-byte words, then the tail: quick enough for megabytes of
// samples at every start, and any changed byte changes it.
uint64_t Checksum(const unsigned char* p, size_t n) {
    uint64_t h = 14695981039346656037ull;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        // Copied rather than cast, since the block may start at an address not aligned for a
        // 64-bit read.
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 1099511628211ull;
    }
    // The last n % 8 bytes go in one at a time: 20 bytes make two words and four single steps.
    for (; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Copies the value's raw bytes, so T must be trivially copyable; callers spell T out to fix the
// field's width in the bank.
template <class T>
void Put(std::string& out, T v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.append(b, sizeof(T));
}

// Reads from a block, refusing any read past its end.
struct Reader {
    const unsigned char* p;
    size_t left;
    bool Take(void* to, size_t n) {
        if (n > left) return false;
        if (n == 0) return true;  // an empty clip has no buffer to copy into
        std::memcpy(to, p, n);
        p += n;
        left -= n;
        return true;
    }
    template <class T>
    bool Get(T& v) {
        return Take(&v, sizeof(T));
    }
};

}  // namespace

std::string WriteSoundBank(const std::vector<engine::AudioClipPtr>& clips) {
    std::string out(kMagic, sizeof(kMagic));
    Put<uint32_t>(out, kVersion);
    Put<uint32_t>(out, static_cast<uint32_t>(clips.size()));
    for (const engine::AudioClipPtr& c : clips) {
        Put<uint32_t>(out, static_cast<uint32_t>(c->name().size()));
        out += c->name();
        Put<uint32_t>(out, static_cast<uint32_t>(c->channels()));
        Put<uint32_t>(out, static_cast<uint32_t>(c->frequency()));
        Put<uint64_t>(out, c->samples().size());
        out.append(reinterpret_cast<const char*>(c->samples().data()), c->samples().size() * sizeof(float));
    }
    SealSoundBank(out);
    return out;
}

void SealSoundBank(std::string& bytes) {
    // The sum is computed before Put appends it, so it never covers itself.
    Put<uint64_t>(bytes, Checksum(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}

bool ReadSoundBank(const unsigned char* data, size_t size, std::vector<engine::AudioClipPtr>& out, std::string& error) {
    out.clear();
    // Drops the clips already read too: if the third is bad, the first two go with it.
    auto fail = [&](std::string why) {
        out.clear();
        error = std::move(why);
        return false;
    };
    // Magic, version with count, and checksum take 8 bytes each, so 24 is the least, a bank of no
    // clips. This also keeps size - 8 below from wrapping.
    if (!data || size < sizeof(kMagic) + 8 + 8) return fail("too short to be a sound bank");
    if (std::memcmp(data, kMagic, sizeof(kMagic)) != 0) return fail("not a sound bank");
    uint64_t stored;
    std::memcpy(&stored, data + size - 8, 8);
    if (Checksum(data, size - 8) != stored) return fail("its checksum does not match: the bank is damaged");
    Reader r{data + sizeof(kMagic), size - sizeof(kMagic) - 8};
    uint32_t version = 0, count = 0;
    if (!r.Get(version) || version != kVersion) return fail("version " + std::to_string(version) + " is not known");
    if (!r.Get(count) || count > kMaxClips) return fail("it claims " + std::to_string(count) + " clips");
    for (uint32_t i = 0; i < count; ++i) {
        const std::string which = "clip " + std::to_string(i + 1);
        uint32_t nameLength = 0, channels = 0, rate = 0;
        uint64_t samples = 0;
        if (!r.Get(nameLength) || nameLength > kMaxName || nameLength > r.left)
            return fail(which + ": its name runs past the bank");
        // Built straight from the block, so the reader's position is moved by hand.
        std::string name(reinterpret_cast<const char*>(r.p), nameLength);
        r.p += nameLength;
        r.left -= nameLength;
        if (!r.Get(channels) || channels == 0 || channels > kMaxChannels)
            return fail(which + ": " + std::to_string(channels) + " channels");
        if (!r.Get(rate) || rate < kMinRate || rate > kMaxRate)
            return fail(which + ": a rate of " + std::to_string(rate) + " Hz");
        // Dividing the bytes left avoids the overflow that multiplying a huge count could cause:
        // 40 bytes left allow 10 floats. The count spans all channels, so stereo needs an even
        // one.
        if (!r.Get(samples) || samples > r.left / sizeof(float) || samples % channels != 0)
            return fail(which + ": its samples run past the bank");
        std::vector<float> pcm(static_cast<size_t>(samples));
        r.Take(pcm.data(), pcm.size() * sizeof(float));
        out.push_back(engine::AudioClip::Create(std::move(name), std::move(pcm), static_cast<int>(channels),
                                                static_cast<int>(rate)));
    }
    if (r.left != 0) return fail(std::to_string(r.left) + " bytes after the last clip");
    return true;
}

}  // namespace salon::content
