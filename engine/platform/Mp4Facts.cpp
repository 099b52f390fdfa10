/*
 * Walks the nested boxes of an MP4's index and turns its tables into picture times, size, rate and
 * length. ReadMp4File and the memory overload each wrap their source in a callback for the general
 * ReadMp4Facts, which finds the top-level moov box and loads it whole. Facts then parses each
 * track through ReadTrack and ReadTables, checks the tables against one another and against the
 * file size, and fills the result last, so a refusal leaves the caller's facts untouched. Spans
 * borrow the loaded bytes, which must outlive them.
 */
#include "engine/platform/Mp4Facts.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>

namespace engine {

namespace {

// More pictures than this (nine hours at 30 a second) is not a video the
// game would ship; refusing keeps a lying index from asking for gigabytes.
constexpr uint64_t kMaxPictures = 1'000'000;
// The index of a short video is a few kilobytes.
constexpr uint64_t kMaxIndexBytes = 16u << 20;

// Packs a four-letter box name with the first letter in the top byte, the order in which Span::U32
// reads it, so the two compare as numbers: moov becomes 0x6D6F6F76. Going through uint8_t keeps a
// signed char from spreading its sign bit.
uint32_t Type(const char (&t)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(t[0])) << 24 | static_cast<uint32_t>(static_cast<uint8_t>(t[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(t[2])) << 8 | static_cast<uint32_t>(static_cast<uint8_t>(t[3]));
}

// Big-endian reads inside one box's bytes; a read past the end leaves the
// span marked bad and reads zero.
struct Span {
    const uint8_t* p = nullptr;
    size_t n = 0;
    size_t at = 0;
    // Sticks once set: Has then refuses further reads, so a parser can read a whole table and test
    // this once at the end.
    bool bad = false;

    // The test of at against n comes first because n - at is unsigned and would wrap round.
    bool Has(size_t k) const { return !bad && at <= n && n - at >= k; }
    uint64_t Read(int bytes) {
        if (!Has(static_cast<size_t>(bytes))) {
            bad = true;
            return 0;
        }
        uint64_t v = 0;
        // The first byte ends up highest: 00 00 01 2C reads as 300.
        for (int i = 0; i < bytes; ++i) v = v << 8 | p[at++];
        return v;
    }
    uint32_t U32() { return static_cast<uint32_t>(Read(4)); }
    uint16_t U16() { return static_cast<uint16_t>(Read(2)); }
    uint64_t U64() { return Read(8); }
    void Skip(size_t k) {
        if (!Has(k)) bad = true;
        else at += k;
    }
};

// One child box: its type and its body.
struct Box {
    uint32_t type = 0;
    Span body;
};

// The next box inside `s`; false at the end or on a box that does not fit.
bool NextBox(Span& s, Box& box) {
    if (!s.Has(8)) return false;
    uint64_t size = s.U32();
    box.type = s.U32();
    size_t header = 8;
    if (size == 1) {
        size = s.U64();
        header = 16;
    } else if (size == 0) {
        // A size of 0 means the box runs to the end of its parent. The eight header bytes are
        // already behind s.at, so they are added back.
        size = s.n - s.at + 8;
    }
    // The body is compared with the space left by subtraction, so a huge 64-bit size cannot wrap
    // past the test. A 24-byte box with the short header gives a 16-byte body and leaves s at the
    // next box.
    if (s.bad || size < header || size - header > s.n - s.at) return false;
    box.body = Span{s.p + s.at, static_cast<size_t>(size - header)};
    s.at += static_cast<size_t>(size - header);
    return true;
}

// The first child of `parent` of `type`.
bool Child(Span parent, uint32_t type, Span& out) {
    // The parent is a copy, so the rewind leaves the caller's position alone and children can be
    // looked up in any order. On success out gets a fresh position and a clear bad mark, so
    // callers test bad before they reuse a span for the next table.
    parent.at = 0;
    Box b;
    while (NextBox(parent, b))
        if (b.type == type) {
            out = b.body;
            return true;
        }
    return false;
}

// One track's index as raw tables, gathered first and judged later by Facts. Times count in units
// of 1/timescale second. For a track that is neither picture nor sound the tables stay empty.
struct Track {
    uint32_t handler = 0;
    uint64_t timescale = 0, duration = 0;
    int width = 0, height = 0;
    std::vector<std::pair<uint32_t, uint32_t>> stts;  // count, delta
    std::vector<std::pair<uint32_t, int64_t>> ctts;   // count, offset
    std::vector<std::array<uint32_t, 2>> stsc;        // first chunk, samples per chunk
    uint32_t sampleSize = 0;                          // 0: sizes below
    uint64_t sampleCount = 0;
    std::vector<uint32_t> sizes;
    std::vector<uint64_t> chunks;
    bool hasEdits = false;
    int64_t editMediaTime = 0;
    // True for exactly one edit at normal speed, and for a track without an edit list.
    bool plainEdit = true;
    bool bad = false;
};

// A full box's entry count, refused when the entries of `entryBytes` cannot
// all be in the box.
uint32_t Entries(Span& s, size_t entryBytes) {
    const uint32_t count = s.U32();
    // Dividing the space left avoids a product that could overflow: with 20 bytes left, entries of
    // 8 bytes allow a count of 2 at most. It also bounds the callers' loops by what the box really
    // holds.
    if (s.bad || count > (s.n - s.at) / entryBytes) {
        s.bad = true;
        return 0;
    }
    return count;
}

// Fills the sample tables from the stbl box. Only ctts may be absent; the chunk offsets may come
// from either co64 or stco. The four bytes skipped at the head of a table are its version and
// flags.
bool ReadTables(Span stbl, Track& t) {
    Span s;
    if (!Child(stbl, Type("stsd"), s)) return false;
    s.Skip(4);
    // Each description is itself a box, hence at least 8 bytes; only the first one is read.
    if (Entries(s, 8) == 0) return false;
    Box entry;
    if (!NextBox(s, entry)) return false;
    if (t.handler == Type("vide")) {
        Span v = entry.body;
        v.Skip(24);
        t.width = v.U16();
        t.height = v.U16();
        if (v.bad) return false;
    }

    if (!Child(stbl, Type("stts"), s)) return false;
    s.Skip(4);
    for (uint32_t i = 0, n = Entries(s, 8); i < n; ++i) {
        const uint32_t count = s.U32(), delta = s.U32();
        t.stts.emplace_back(count, delta);
    }
    if (s.bad) return false;

    if (Child(stbl, Type("ctts"), s)) {
        const uint32_t version = s.U32() >> 24;
        for (uint32_t i = 0, n = Entries(s, 8); i < n; ++i) {
            const uint32_t count = s.U32(), raw = s.U32();
            // Offsets are signed in version 1 and unsigned in version 0: 0xFFFFFFFF is -1 in the
            // first and 4294967295 in the second.
            t.ctts.emplace_back(count, version == 1 ? static_cast<int64_t>(static_cast<int32_t>(raw)) : raw);
        }
        if (s.bad) return false;
    }

    if (!Child(stbl, Type("stsc"), s)) return false;
    s.Skip(4);
    for (uint32_t i = 0, n = Entries(s, 12); i < n; ++i) {
        const uint32_t first = s.U32(), per = s.U32();
        // The third field is read only to reach the next entry.
        s.U32();
        t.stsc.push_back({first, per});
    }
    if (s.bad) return false;

    if (!Child(stbl, Type("stsz"), s)) return false;
    s.Skip(4);
    t.sampleSize = s.U32();
    // A nonzero common size stands for every sample and no list follows, so the count is taken as
    // stated. Otherwise the count is the list's own length, which keeps sizes[sample] in range in
    // SamplesInside.
    if (t.sampleSize == 0) {
        for (uint32_t i = 0, n = Entries(s, 4); i < n; ++i) t.sizes.push_back(s.U32());
        t.sampleCount = t.sizes.size();
    } else {
        t.sampleCount = s.U32();
    }
    if (s.bad) return false;

    const bool wide = Child(stbl, Type("co64"), s);
    if (!wide && !Child(stbl, Type("stco"), s)) return false;
    s.Skip(4);
    for (uint32_t i = 0, n = Entries(s, wide ? 8 : 4); i < n; ++i) t.chunks.push_back(wide ? s.U64() : s.U32());
    return !s.bad;
}

// Reads the track's kind, time units and edit list, then its sample tables. False means the index
// is malformed or lacks a required box, and Facts then refuses the whole file.
bool ReadTrack(Span trak, Track& t) {
    Span mdia, s;
    if (!Child(trak, Type("mdia"), mdia)) return false;
    if (!Child(mdia, Type("hdlr"), s)) return false;
    s.Skip(8);
    t.handler = s.U32();
    if (!Child(mdia, Type("mdhd"), s)) return false;
    const uint32_t version = s.U32() >> 24;
    // Two dates come before the timescale, 64 bits each in version 1 and 32 bits each otherwise,
    // so the skip and the width of the duration both depend on the version.
    if (version == 1) {
        s.Skip(16);
        t.timescale = s.U32();
        t.duration = s.U64();
    } else {
        s.Skip(8);
        t.timescale = s.U32();
        t.duration = s.U32();
    }
    if (s.bad) return false;

    Span edts, elst;
    if (Child(trak, Type("edts"), edts) && Child(edts, Type("elst"), elst)) {
        t.hasEdits = true;
        const uint32_t v = elst.U32() >> 24;
        const uint32_t n = Entries(elst, v == 1 ? 20 : 12);
        // An empty list does not count as plain either, so Facts refuses a picture track that has
        // one.
        t.plainEdit = n == 1;
        if (n >= 1) {
            if (v == 1) {
                elst.U64();
                t.editMediaTime = static_cast<int64_t>(elst.U64());
            } else {
                elst.U32();
                t.editMediaTime = static_cast<int32_t>(elst.U32());
            }
            const uint32_t rate = elst.U32();
            // The rate is 16.16 fixed point, so this value is 1.0, normal speed.
            t.plainEdit = t.plainEdit && rate == 0x00010000u;
        }
        if (elst.bad) return false;
    }

    Span minf, stbl;
    // Other kinds of track, subtitles for example, are accepted without their tables, so they do
    // not make the file unreadable.
    if (t.handler != Type("vide") && t.handler != Type("soun")) return true;
    if (!Child(mdia, Type("minf"), minf) || !Child(minf, Type("stbl"), stbl)) return false;
    return ReadTables(stbl, t);
}

// Whether every sample of the track lies inside the file.
bool SamplesInside(const Track& t, uint64_t fileSize, std::string& why) {
    // Deals the samples out to the chunks in order and adds up each chunk's bytes. With runs {1,
    // 3} and {3, 2} over four chunks, the chunks hold 3, 3, 2 and 2 samples, ten in all.
    uint64_t sample = 0;
    size_t run = 0;
    for (size_t c = 0; c < t.chunks.size(); ++c) {
        // The run of stsc that covers chunk c + 1 (runs go by first chunk).
        while (run + 1 < t.stsc.size() && t.stsc[run + 1][0] <= c + 1) ++run;
        const uint32_t per = !t.stsc.empty() && t.stsc[run][0] <= c + 1 ? t.stsc[run][1] : 0;
        uint64_t bytes = 0;
        for (uint32_t i = 0; i < per && sample < t.sampleCount; ++i, ++sample)
            bytes += t.sampleSize ? t.sampleSize : t.sizes[sample];
        // Subtracting keeps offset plus length from wrapping. In a file of 1000 bytes, a chunk at
        // 900 with 150 bytes fails because only 100 are left.
        if (t.chunks[c] > fileSize || bytes > fileSize - t.chunks[c]) {
            why = "the file ends before its pictures do";
            return false;
        }
    }
    // Dealing stops at sampleCount, so a mismatch means the chunks hold too few samples.
    if (sample != t.sampleCount) {
        why = "the index places " + std::to_string(sample) + " of its " + std::to_string(t.sampleCount) + " samples";
        return false;
    }
    return true;
}

bool Facts(const Span& moov, uint64_t fileSize, VideoFacts& out, std::string& why) {
    Span mvhd;
    if (!Child(moov, Type("mvhd"), mvhd)) {
        why = "no movie header";
        return false;
    }
    uint64_t movieScale = 0, movieDuration = 0;
    if (mvhd.U32() >> 24 == 1) {
        mvhd.Skip(16);
        movieScale = mvhd.U32();
        movieDuration = mvhd.U64();
    } else {
        mvhd.Skip(8);
        movieScale = mvhd.U32();
        movieDuration = mvhd.U32();
    }
    if (mvhd.bad || movieScale == 0 || movieDuration == 0) {
        why = "no length in the movie header";
        return false;
    }

    std::vector<Track> video, sound;
    Span walk = moov;
    Box b;
    while (NextBox(walk, b)) {
        if (b.type != Type("trak")) continue;
        Track t;
        if (!ReadTrack(b.body, t)) {
            why = "a track's index cannot be read";
            return false;
        }
        if (t.handler == Type("vide")) video.push_back(std::move(t));
        else if (t.handler == Type("soun")) sound.push_back(std::move(t));
    }
    if (video.size() != 1) {
        why = std::to_string(video.size()) + " picture tracks";
        return false;
    }
    const Track& v = video.front();
    // The cap on the count has to come before the showing times are built, since their memory and
    // loops grow with it.
    if (v.timescale == 0 || v.sampleCount == 0 || v.sampleCount > kMaxPictures || v.stts.empty()) {
        why = "the picture track has no timing";
        return false;
    }
    if (v.width <= 0 || v.height <= 0 || v.width > 8192 || v.height > 8192) {
        why = "pictures of " + std::to_string(v.width) + "x" + std::to_string(v.height);
        return false;
    }
    // A constant rate, as the index states it: one run of equal steps (the
    // last picture may have a step of its own).
    const bool steady = v.stts.size() == 1 || (v.stts.size() == 2 && v.stts[1].first == 1);
    const uint32_t step = v.stts.front().second;
    // A timescale of 30000 with a step of 1001 gives about 29.97 pictures a second. A zero step
    // becomes rate 0, which the range test below refuses.
    const double rate = step > 0 ? static_cast<double>(v.timescale) / static_cast<double>(step) : 0;
    if (!steady || !(rate > 0.5 && rate < 1000)) {
        why = "the pictures do not come at a steady rate";
        return false;
    }
    // Both sums must match the sample count before the tables are expanded: this bounds the loops
    // below and keeps shown[at++] inside the vector. An absent ctts is fine and means pictures are
    // shown in decoding order.
    uint64_t timed = 0;
    for (const auto& [count, delta] : v.stts) timed += count;
    uint64_t offsets = 0;
    for (const auto& [count, offset] : v.ctts) offsets += count;
    if (timed != v.sampleCount || (!v.ctts.empty() && offsets != v.sampleCount)) {
        why = "the timing tables do not cover the pictures";
        return false;
    }
    if (!SamplesInside(v, fileSize, why)) return false;

    // Decode times plus the reordering offsets give the showing times.
    std::vector<int64_t> shown;
    shown.reserve(v.sampleCount);
    // With steps of 1000 and offsets 1000, 2000 and 0, decode times 0, 1000 and 2000 become 1000,
    // 3000 and 2000, sorted to 1000, 2000 and 3000. An edit starting at 1000 then passes, and the
    // stored times start at 0.
    int64_t dts = 0;
    for (const auto& [count, delta] : v.stts)
        for (uint32_t i = 0; i < count; ++i, dts += delta) shown.push_back(dts);
    size_t at = 0;
    for (const auto& [count, offset] : v.ctts)
        for (uint32_t i = 0; i < count; ++i) shown[at++] += offset;
    std::sort(shown.begin(), shown.end());
    // An edit list that only lines the first picture up with the start
    // changes no picture's distance from the first; any other is left to
    // the decoder.
    if (v.hasEdits && (!v.plainEdit || v.editMediaTime != shown.front())) {
        why = "the edit list cuts the pictures";
        return false;
    }

    out = VideoFacts{};
    out.width = v.width;
    out.height = v.height;
    out.frameRate = rate;
    // Whole microseconds, rounded, as the decoder's own libraries give it.
    const unsigned __int128 us = (static_cast<unsigned __int128>(movieDuration) * 1000000u + movieScale / 2) / movieScale;
    // The 128-bit product has room for a 64-bit duration times a million. A duration of 1001 at a
    // scale of 30000 is 33366.67 microseconds, rounded to 33367, or 0.033367 seconds.
    out.duration = static_cast<double>(static_cast<uint64_t>(us)) / 1e6;
    out.pictureTimes.reserve(shown.size());
    for (int64_t t : shown)
        out.pictureTimes.push_back(static_cast<double>(t - shown.front()) / static_cast<double>(v.timescale));
    // Only the first sound track counts; one without samples or without a timescale leaves the
    // length at 0.
    if (!sound.empty() && sound.front().sampleCount > 0 && sound.front().timescale > 0)
        out.soundSeconds = static_cast<double>(sound.front().duration) / static_cast<double>(sound.front().timescale);
    return true;
}

}  // namespace

// Steps from box to box by their sizes, reading just the headers until moov turns up; the first
// moov decides the result. Each break leads to the closing reason at the end.
bool ReadMp4Facts(const ReadAt& read, uint64_t fileSize, VideoFacts& out, std::string& why) {
    // The top level: the index (moov) may come before or after the pictures.
    uint64_t at = 0;
    bool typed = false;
    while (at + 8 <= fileSize) {
        uint8_t head[16];
        if (!read(at, head, 8)) break;
        uint64_t size = static_cast<uint64_t>(head[0]) << 24 | static_cast<uint64_t>(head[1]) << 16 |
                        static_cast<uint64_t>(head[2]) << 8 | head[3];
        const uint32_t type = static_cast<uint32_t>(head[4]) << 24 | static_cast<uint32_t>(head[5]) << 16 |
                              static_cast<uint32_t>(head[6]) << 8 | head[7];
        uint64_t header = 8;
        if (size == 1) {
            if (at + 16 > fileSize || !read(at + 8, head + 8, 8)) break;
            size = 0;
            for (int i = 8; i < 16; ++i) size = size << 8 | head[i];
            header = 16;
        } else if (size == 0) {
            size = fileSize - at;
        }
        // A size of at least the header also guarantees that the walk moves forward and ends.
        if (size < header || size > fileSize - at) break;
        // The file type box has to come first; with anything else at offset 0 the walk stops at
        // once.
        if (at == 0) typed = type == Type("ftyp");
        if (!typed) break;
        if (type == Type("moov")) {
            const uint64_t n = size - header;
            if (n > kMaxIndexBytes) {
                why = "the index is " + std::to_string(n >> 20) + " MB";
                return false;
            }
            // The spans in Facts point into this buffer, so it lives until Facts has copied its
            // results out.
            std::vector<uint8_t> body(static_cast<size_t>(n));
            if (!body.empty() && !read(at + header, body.data(), body.size())) break;
            return Facts(Span{body.data(), body.size()}, fileSize, out, why);
        }
        at += size;
    }
    why = typed ? "no index (moov) in the file" : "not an MP4 file";
    return false;
}

bool ReadMp4Facts(const uint8_t* data, size_t size, VideoFacts& out, std::string& why) {
    return ReadMp4Facts(
        [data, size](uint64_t offset, void* into, size_t n) {
            // The offset is tested first so that size - offset cannot wrap.
            if (offset > size || n > size - offset) return false;
            std::memcpy(into, data + offset, n);
            return true;
        },
        size, out, why);
}

bool ReadMp4File(const std::string& path, VideoFacts& out, std::string& why) {
    struct stat st {};
    // Only regular files pass, so the size used for every later bounds check is that of real file
    // contents.
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "cannot read " + path;
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) {
        why = "cannot read " + path;
        return false;
    }
    // The callback captures the plain pointer because std::function needs a copyable callable and
    // unique_ptr is not one. f still owns the file and closes it after the call returns.
    FILE* file = f.get();
    return ReadMp4Facts(
        [file](uint64_t offset, void* into, size_t n) {
            // A short read counts as failure, as ReadAt demands.
            return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 && std::fread(into, 1, n, file) == n;
        },
        static_cast<uint64_t>(st.st_size), out, why);
}

}  // namespace engine
