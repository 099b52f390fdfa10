#include "src/common/AccuracyCalculator.h"

#include <algorithm>
#include <cmath>

#include "engine/render/BaseRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace salon {

namespace {

struct Dvec {
    double x, y, z;
};
Dvec D(const engine::Vec3& v) { return {v.x, v.y, v.z}; }
Dvec operator-(const Dvec& a, const Dvec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(const Dvec& a, const Dvec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Dvec Cross(const Dvec& a, const Dvec& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// How many of `grown`'s triangle indices `now` still holds: each triangle of
// `now` counts three times the share of the grown triangle it lies in, and
// one that lies in none (the cap of a cut) counts nothing. A mesh sliced
// from `grown`, however often, has every other triangle inside one of its.
// A grown mesh with no area to share out is counted by its indices.
double IndicesLeftOf(const engine::Mesh& now, const engine::Mesh& grown) {
    struct Face {
        Dvec p0, e1, e2, n;
        double area2;  // |n|: twice the area
        double d00, d01, d11, denom;
    };
    std::vector<Face> faces;
    const auto& gv = grown.vertices;
    for (const auto& sub : grown.subMeshes)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            if (sub[i] >= gv.size() || sub[i + 1] >= gv.size() || sub[i + 2] >= gv.size()) continue;
            Face f;
            f.p0 = D(gv[sub[i]]);
            f.e1 = D(gv[sub[i + 1]]) - f.p0;
            f.e2 = D(gv[sub[i + 2]]) - f.p0;
            f.n = Cross(f.e1, f.e2);
            f.area2 = std::sqrt(Dot(f.n, f.n));
            f.d00 = Dot(f.e1, f.e1);
            f.d01 = Dot(f.e1, f.e2);
            f.d11 = Dot(f.e2, f.e2);
            f.denom = f.d00 * f.d11 - f.d01 * f.d01;
            if (f.area2 > 0.0 && f.denom > 0.0) faces.push_back(f);
        }
    if (faces.empty()) return static_cast<double>(now.indexCount());
    double left = 0.0;
    const auto& nv = now.vertices;
    for (const auto& sub : now.subMeshes)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            if (sub[i] >= nv.size() || sub[i + 1] >= nv.size() || sub[i + 2] >= nv.size()) continue;
            const Dvec a = D(nv[sub[i]]), b = D(nv[sub[i + 1]]), c = D(nv[sub[i + 2]]);
            const Dvec ab = b - a, ac = c - a;
            const Dvec cross = Cross(ab, ac);
            const double area2 = std::sqrt(Dot(cross, cross));
            if (area2 <= 0.0) continue;
            const Dvec centre{(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0, (a.z + b.z + c.z) / 3.0};
            // The grown triangle it lies in: in its plane (up to a sliver of
            // its size) and the one it lies deepest in, so that rounding at a
            // shared edge does not give it to the neighbour.
            const Face* best = nullptr;
            double depth = -1e-6;
            for (const Face& f : faces) {
                const Dvec d = centre - f.p0;
                const double off = Dot(d, f.n) / f.area2;
                if (off * off > 1e-8 * f.area2) continue;
                const double d20 = Dot(d, f.e1), d21 = Dot(d, f.e2);
                const double v = (f.d11 * d20 - f.d01 * d21) / f.denom;
                const double w = (f.d00 * d21 - f.d01 * d20) / f.denom;
                const double in = std::min({v, w, 1.0 - v - w});
                if (in >= depth) {
                    depth = in;
                    best = &f;
                }
            }
            if (best) left += 3.0 * std::min(1.0, area2 / best->area2);
        }
    return left;
}

}  // namespace

int AccuracyCalculator::CalculateTrisCount() const {
    double total = 0;
    for (size_t i = 0; i < RemovingHairs.size(); ++i) {
        // A piece destroyed with its scene has no triangles left to count.
        const engine::GameObject* obj = RemovingHairs[i].get();
        if (!obj) continue;
        // A piece a tool has taken off (switched off itself, as the trimmer
        // and the razor leave what they remove) is gone from the haircut.
        // One hidden with its side of the head, or with a style not chosen,
        // is still there to cut.
        if (!obj->activeSelf()) continue;
        const auto* filter = obj->GetComponent<engine::MeshFilter>();
        if (!filter || !filter->sharedMesh()) continue;
        const engine::MeshPtr& mesh = filter->sharedMesh();
        Piece* piece = i < pieces_.size() && pieces_[i].object == obj ? &pieces_[i] : nullptr;
        if (!piece || !piece->grown || (mesh == piece->grown && mesh->version() == piece->grownVersion)) {
            total += static_cast<double>(mesh->indexCount());
            continue;
        }
        // A cut piece: worked out once for each mesh it is given.
        if (piece->seen.lock() != mesh || piece->seenVersion != mesh->version()) {
            piece->left = IndicesLeftOf(*mesh, *piece->grown);
            piece->seen = mesh;
            piece->seenVersion = mesh->version();
        }
        total += piece->left;
    }
    return static_cast<int>(std::lround(total));
}

void AccuracyCalculator::AssignTotalTrisCount() {
    pieces_.assign(RemovingHairs.size(), Piece{});
    for (size_t i = 0; i < RemovingHairs.size(); ++i) {
        const engine::GameObject* obj = RemovingHairs[i].get();
        const auto* filter = obj ? obj->GetComponent<engine::MeshFilter>() : nullptr;
        if (!filter || !filter->sharedMesh()) continue;
        pieces_[i].object = obj;
        pieces_[i].grown = filter->sharedMesh();
        pieces_[i].grownVersion = filter->sharedMesh()->version();
    }
    totalTrisCount = CalculateTrisCount();
}

void AccuracyCalculator::ReducedTrisCount() { totalTrisCount -= 200; }

engine::Sequence AccuracyCalculator::CountAccuracyTriangles() {
    // The owner handle is copied into the sequence: the record itself may be
    // freed with its owner during the wait.
    const engine::Ref<engine::Component> owner = owner_;
    const bool owned = hasOwner_;
    co_await engine::RealSeconds(1.0f);
    if (owned && !owner) co_return;
    currentTrisCount = CalculateTrisCount();
    // A style without triangles cannot be judged; it scores nothing rather
    // than dividing by zero.
    Accuracy = totalTrisCount != 0
                   ? static_cast<float>(totalTrisCount - currentTrisCount) / static_cast<float>(totalTrisCount) * 100.0f
                   : 0.0f;
}

void AccuracyCalculator::CalculateRemovedHairCount() {
    for (const auto& hair : RemovingHairs)
        if (hair && !hair->activeSelf()) ++RemovedHairCount;
}

void AccuracyCalculator::CalculateStylingHairCount() {
    for (const auto& hair : StylingHaris) {
        if (!hair || !hair->activeSelf()) continue;
        const auto* r = hair->GetComponent<engine::BaseRenderer>();
        if (r && r->enabled()) ++StylingHairCount;
    }
}

engine::Sequence AccuracyCalculator::CountAccuracy() {
    const engine::Ref<engine::Component> owner = owner_;
    const bool owned = hasOwner_;
    CalculateRemovedHairCount();
    CalculateStylingHairCount();
    co_await engine::Seconds(1.0f);
    if (owned && !owner) co_return;
    const bool haveRemoving = !RemovingHairs.empty();
    const bool haveStyling = !StylingHaris.empty();
    // Without removing hairs the removing share is taken as earned, the same
    // rule the styling share follows when a style has no styling hairs.
    const float removing = haveRemoving ? TotalRemovingHairWeightage * static_cast<float>(RemovedHairCount) /
                                              static_cast<float>(RemovingHairs.size())
                                        : TotalRemovingHairWeightage;
    const float styling = haveStyling ? TotalStylingHairWeightage * static_cast<float>(StylingHairCount) /
                                            static_cast<float>(StylingHaris.size())
                                      : TotalStylingHairWeightage;
    if (haveRemoving && removing < 5.0f) Accuracy = 0.0f;
    else if (haveStyling && styling < 5.0f) Accuracy = 0.0f;
    else Accuracy = removing + styling;
}

}  // namespace salon
