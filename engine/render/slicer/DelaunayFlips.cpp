#include "engine/render/slicer/DelaunayFlips.h"

#include <algorithm>

namespace engine::slicer {
namespace {

constexpr uint32_t kNone = ~0u;

// The next half-edge round its triangle.
uint32_t Next(uint32_t h) { return h % 3 == 2 ? h - 2 : h + 1; }

}  // namespace

void DelaunayFlips::Run(const PlanePoints& points, double flat, uint32_t* t, uint32_t k, const uint8_t* needles,
                        const uint8_t* fronts) {
    if (k < 2) return;
    p_ = &points;
    flat_ = flat;
    queue_.clear();
    if (fronts) {
        twin_.assign(3 * k, kNone);
        for (uint32_t i = 1; i < k; ++i) {
            uint32_t f = 3 * (i - 1) + fronts[i - 1], g = 3 * i + 2;
            twin_[f] = g;
            twin_[g] = f;
            if (needles[i - 1] || needles[i]) queue_.push_back(f);
        }
        Flip(t, k);
        return;
    }
    // Twins: half-edges bucketed by their lower corner, matched within
    // each bucket (a handful each).
    const uint32_t w = points.count;
    bucketStart_.assign(w + 1, 0);
    for (uint32_t h = 0; h < 3 * k; ++h) ++bucketStart_[std::min(t[h], t[Next(h)]) + 1];
    for (uint32_t i = 0; i < w; ++i) bucketStart_[i + 1] += bucketStart_[i];
    cursor_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    bucketItems_.resize(3 * k);
    for (uint32_t h = 0; h < 3 * k; ++h) bucketItems_[cursor_[std::min(t[h], t[Next(h)])]++] = h;
    twin_.assign(3 * k, kNone);
    for (uint32_t b = 0; b < w; ++b) {
        for (uint32_t i = bucketStart_[b]; i < bucketStart_[b + 1]; ++i) {
            uint32_t h = bucketItems_[i];
            for (uint32_t j = i + 1; j < bucketStart_[b + 1]; ++j) {
                uint32_t g = bucketItems_[j];
                if (t[h] == t[Next(g)] && t[Next(h)] == t[g] && twin_[h] == kNone && twin_[g] == kNone) {
                    twin_[h] = g;
                    twin_[g] = h;
                    if (!needles || needles[h / 3] || needles[g / 3]) queue_.push_back(h);
                }
            }
        }
    }
    Flip(t, k);
}

// Lawson's flips over the k triangles at t, from the queued half-edges.
void DelaunayFlips::Flip(uint32_t* t, uint32_t k) {
    uint32_t budget = 8 * k + 64;
    while (!queue_.empty() && budget > 0) {
        uint32_t h = queue_.back();
        queue_.pop_back();
        uint32_t g = twin_[h];
        if (g == kNone) continue;
        uint32_t a = t[h], b = t[Next(h)], c = t[Next(Next(h))], d = t[Next(Next(g))];
        if (!ShouldFlip(a, b, c, d)) continue;
        // Never flip into a triangle strung along a straight run: noise
        // makes such corners look concyclic with anything.
        if (!p_->Solid(c, a, d, flat_) || !p_->Solid(d, b, c, flat_)) continue;
        --budget;
        uint32_t ta = h - h % 3, tb = g - g % 3;
        uint32_t bc = twin_[Next(h)], ca = twin_[Next(Next(h))];
        uint32_t ad = twin_[Next(g)], db = twin_[Next(Next(g))];
        t[ta] = c, t[ta + 1] = a, t[ta + 2] = d;
        t[tb] = d, t[tb + 1] = b, t[tb + 2] = c;
        Link(ta, ca);
        Link(ta + 1, ad);
        Link(ta + 2, tb + 2);
        Link(tb, db);
        Link(tb + 1, bc);
        for (uint32_t e : {ta, ta + 1, tb, tb + 1}) queue_.push_back(e);
    }
}

void DelaunayFlips::Link(uint32_t x, uint32_t y) {
    twin_[x] = y;
    if (y != kNone) twin_[y] = x;
}

// Whether edge a-b, between triangles (a, b, c) and (b, a, d), should be
// flipped: the angles facing it at c and d add up to clearly more than
// half a turn (by some three degrees). In that form the test does not
// depend on the triangles' size or shape, so needles are fixed as readily
// as fat triangles; the margin leaves nearly concyclic corners alone (a
// round cross-section is all of them), where flips would only churn.
bool DelaunayFlips::ShouldFlip(uint32_t a, uint32_t b, uint32_t c, uint32_t d) const {
    const double* x = p_->x;
    const double* y = p_->y;
    double cax = x[a] - x[c], cay = y[a] - y[c];
    double cbx = x[b] - x[c], cby = y[b] - y[c];
    double dbx = x[b] - x[d], dby = y[b] - y[d];
    double dax = x[a] - x[d], day = y[a] - y[d];
    double cosC = cax * cbx + cay * cby, sinC = cax * cby - cay * cbx;
    double cosD = dbx * dax + dby * day, sinD = dbx * day - dby * dax;
    // sin(C + D), scaled by the four edge lengths.
    double s = sinC * cosD + cosC * sinD;
    if (!(s < 0)) return false;
    double scale2 =
        (cax * cax + cay * cay) * (cbx * cbx + cby * cby) * (dbx * dbx + dby * dby) * (dax * dax + day * day);
    return s * s > 0.01 * 0.01 * scale2;
}

}  // namespace engine::slicer
