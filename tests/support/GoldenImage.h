#pragma once
// Pictures held against stored reference pictures with a tolerance: a
// driver's rounding moves a few edges by a pixel, a change of look moves
// whole parts of the picture. With SALON_UPDATE_GOLDEN set the tests store
// their pictures as the new references instead (after a change of look
// that is meant).

#include <algorithm>
#include <cstdlib>
#include <cstdint>

#include "engine/storage/Png.h"

namespace salon::testing {

struct ImageDifference {
    double mean = 0;     // mean absolute difference of a channel, 0..255
    double changed = 0;  // share of pixels with a channel off by more than kChangedBy
    static constexpr int kChangedBy = 48;

    bool same() const { return mean < 4.0 && changed < 0.02; }
};

// Compares two pictures of the same size; `diff` shows where they differ
// (the worst channel of each pixel, four times as bright).
inline ImageDifference CompareImages(const engine::RgbaImage& a, const engine::RgbaImage& b, engine::RgbaImage& diff) {
    ImageDifference d;
    diff = a;
    long long sum = 0, changed = 0;
    const size_t pixels = static_cast<size_t>(a.width) * static_cast<size_t>(a.height);
    for (size_t i = 0; i < pixels; ++i) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) {
            const int v = std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c]));
            sum += v;
            worst = std::max(worst, v);
        }
        changed += worst > ImageDifference::kChangedBy;
        for (int c = 0; c < 3; ++c) diff.rgba[i * 4 + c] = static_cast<uint8_t>(std::min(255, worst * 4));
        diff.rgba[i * 4 + 3] = 255;
    }
    d.mean = pixels ? static_cast<double>(sum) / static_cast<double>(pixels * 3) : 0;
    d.changed = pixels ? static_cast<double>(changed) / static_cast<double>(pixels) : 0;
    return d;
}

inline bool UpdatingGoldenImages() { return std::getenv("SALON_UPDATE_GOLDEN") != nullptr; }

}  // namespace salon::testing
