#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/render/slicer/Kernels.h"

using namespace engine::slicer;

namespace {

// Every width this build and processor have, the baseline first.
std::vector<const Kernels*> Widths() {
    std::vector<const Kernels*> widths{&BaselineKernels()};
    if (const Kernels* wide = Avx2Kernels()) widths.push_back(wide);
    return widths;
}

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Distances are the same at every width as summed one vertex at a time, for
// every count (whole registers, tails, both), and a NaN or an infinity
// anywhere is found.
TEST(SlicerKernels, DistancesAgreeAtEveryWidth) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-10, 10);
    const float normal[3] = {0.267261f, 0.534522f, 0.801784f};
    const float offset = -0.3f;
    for (size_t n : {0u, 1u, 3u, 4u, 5u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 33u, 1000u}) {
        std::vector<float> p(3 * n);
        for (float& c : p) c = unit(rng);
        const int step = n > 40 ? 97 : 1;
        for (int spoil = -1; spoil < static_cast<int>(n); spoil += step) {
            SCOPED_TRACE(testing::Message() << n << " vertices, vertex " << spoil << " not finite");
            std::vector<float> q = p;
            if (spoil >= 0) q[3 * spoil + spoil % 3] = spoil % 2 ? INFINITY : std::nanf("");
            auto plain = [&](size_t i) {
                return normal[0] * q[3 * i] + normal[1] * q[3 * i + 1] + normal[2] * q[3 * i + 2] + offset;
            };
            float least = INFINITY, most = -INFINITY;
            for (size_t i = 0; i < n; ++i) {
                if (static_cast<int>(i) == spoil) continue;
                least = std::min(least, plain(i));
                most = std::max(most, plain(i));
            }
            for (const Kernels* k : Widths()) {
                std::vector<float> dist(n);
                const DistanceRange r = k->distances(q.data(), n, normal, offset, dist.data());
                EXPECT_EQ(r.finite, spoil < 0);
                if (spoil < 0 && n > 0) {
                    EXPECT_EQ(Bits(r.least), Bits(least));
                    EXPECT_EQ(Bits(r.most), Bits(most));
                }
                for (size_t i = 0; i < n; ++i) {
                    if (static_cast<int>(i) == spoil) continue;
                    ASSERT_EQ(Bits(dist[i]), Bits(plain(i))) << i;
                }
            }
        }
    }
}

// Exactly on either bound counts as on the plane; a NaN reads as below.
TEST(SlicerKernels, SidesAgreeAtEveryWidth) {
    const float eps = 0.25f;
    const struct {
        float dist;
        uint8_t side;
    } values[] = {{-1.0f, 0},
                  {-eps, 1},
                  {-0.1f, 1},
                  {0.0f, 1},
                  {-0.0f, 1},
                  {0.1f, 1},
                  {eps, 1},
                  {2.0f, 2},
                  {-INFINITY, 0},
                  {INFINITY, 2},
                  {std::nextafter(eps, 1.0f), 2},
                  {std::nextafter(-eps, -1.0f), 0},
                  {std::nanf(""), 0}};
    for (size_t n : {0u, 13u, 31u, 32u, 33u, 64u, 100u}) {
        SCOPED_TRACE(n);
        std::vector<float> dist(n);
        std::vector<uint8_t> want(n);
        for (size_t i = 0; i < n; ++i) {
            dist[i] = values[(i * 5) % 13].dist;
            want[i] = values[(i * 5) % 13].side;
        }
        for (const Kernels* k : Widths()) {
            std::vector<uint8_t> sides(n, 9);
            k->sides(dist.data(), n, eps, sides.data());
            EXPECT_EQ(sides, want);
        }
    }
}

// The group copy takes whole groups that lie in one or two spans of a half
// and shifts each corner by its own span's delta; it stops, writing nothing
// of it, at a group that repeats a corner within a triangle, touches a
// vertex on the plane or of the other half, or has a corner past the
// vertices, however far.
TEST(SlicerKernels, GroupCopyTakesOnlyWholeGroupsOfOneHalf) {
    // Vertices 0..199 below, 200..219 on the plane, 220..299 above, 300..499
    // below again.
    const std::vector<Span> spans = {
        {0, 200, 0, 0}, {200, 220, 0, kOnPlaneSpan}, {220, 300, -220u, 1}, {300, 500, -100u, 0}};
    const uint32_t n = 500;
    std::vector<uint32_t> spanOf(n);
    for (uint32_t s = 0; s < spans.size(); ++s)
        for (uint32_t v = spans[s].first; v < spans[s].end; ++v) spanOf[v] = s;

    constexpr uint32_t kNoChange = ~0u;
    struct Case {
        const char* name;
        uint32_t (*corner)(uint32_t i);  // the i-th index of the list
        uint32_t at, with;               // index `at` replaced by `with`
    } cases[] = {
        {"below", [](uint32_t i) { return i; }, kNoChange, 0},
        {"below, from two spans", [](uint32_t i) { return i < 150 ? 350 + i : i - 150; }, kNoChange, 0},
        {"above", [](uint32_t i) { return 220 + i % 78; }, kNoChange, 0},
        {"a repeated corner", [](uint32_t i) { return i; }, 49, 50},
        {"a corner on the plane", [](uint32_t i) { return i; }, 40, 210},
        {"a corner of the other half", [](uint32_t i) { return i; }, 40, 250},
        {"a corner past the vertices", [](uint32_t i) { return i; }, 40, n},
        {"a corner far past the vertices", [](uint32_t i) { return i; }, 40, 0x80000000u},
        {"every corner far past the vertices", [](uint32_t i) { return 0x80000000u + i; }, kNoChange, 0},
    };
    struct Width {
        const Kernels* kernels;
        size_t group;  // indices a group copies
    };
    std::vector<Width> widths{{&BaselineKernels(), 12}};
    if (const Kernels* wide = Avx2Kernels()) widths.push_back({wide, 24});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> src(192);
        for (uint32_t i = 0; i < src.size(); ++i) src[i] = c.corner(i);
        if (c.at != kNoChange) src[c.at] = c.with;
        const size_t stopAt = c.at != kNoChange ? c.at : src[0] >= n ? 0 : src.size();
        for (const Width& w : widths) {
            SCOPED_TRACE(w.group);
            std::vector<uint32_t> lower(src.size() + 1, kNoChange), upper(src.size() + 1, kNoChange);
            uint32_t* out[2] = {lower.data(), upper.data()};
            const size_t stop = w.kernels->copyGroups(src.data(), 0, src.size(), spans.data(), spanOf.data(), n, out);
            EXPECT_EQ(stop, stopAt - stopAt % w.group);
            const size_t lowerCount = static_cast<size_t>(out[0] - lower.data());
            const size_t upperCount = static_cast<size_t>(out[1] - upper.data());
            ASSERT_EQ(lowerCount + upperCount, stop);
            const std::vector<uint32_t>& written = upperCount ? upper : lower;
            for (size_t i = 0; i < stop; ++i) ASSERT_EQ(written[i], src[i] + spans[spanOf[src[i]]].delta) << i;
            EXPECT_EQ(written[stop], kNoChange);
        }
    }
}

}  // namespace
