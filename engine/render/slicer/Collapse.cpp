#include <algorithm>
#include <numeric>

#include "engine/render/slicer/SliceBuild.h"

namespace engine::slicer {

// Merges the vertex pairs a half's splits marked as too close, in both its
// index lists and its plane edges, drops what became degenerate and the
// vertices no longer used. Vertices from the input win over cut vertices, so
// an existing corner stays where it was. Copies of a merged vertex across a
// seam (same place, other UVs or normals) are not merged but moved along, so
// both sides of the seam still meet.
void Collapse(HalfBuild& h, const Vec3* positions, CollapseScratch& scratch) {
    std::vector<uint32_t>& parent = scratch.parent;
    std::vector<uint32_t>& newIndex = scratch.newIndex;
    std::vector<std::pair<Vec3, uint32_t>>& places = scratch.places;
    uint32_t g = h.kept;
    uint32_t e = static_cast<uint32_t>(h.extra.size());
    h.onlyCuts = false;
    h.gather.clear();
    for (const auto& [first, count] : h.runs) {
        for (uint32_t j = 0; j < count; ++j) h.gather.push_back(first + j);
    }
    parent.resize(e);
    std::iota(parent.begin(), parent.end(), 0u);
    auto find = [&](uint32_t k) {
        while (parent[k] != k) k = parent[k] = parent[parent[k]];
        return k;
    };
    auto original = [&](uint32_t k) { return h.extra[k].a == h.extra[k].b; };
    for (const Segment& m : h.collapse) {
        uint32_t a = find(m.from - g), b = find(m.to - g);
        if (a == b) continue;
        if (original(a) && !original(b)) std::swap(a, b);
        else if (original(a) == original(b) && a < b) std::swap(a, b);
        parent[a] = b;
    }
    // Places merged together, as a union-find over the distinct places the
    // pairs touch: seam copies chain merges from both sides of a seam, and
    // every vertex at any place of a chain has to end up at the same one.
    places.clear();
    auto place = [&](const Vec3& p) {
        for (uint32_t i = 0; i < places.size(); ++i) {
            if (places[i].first == p) return i;
        }
        places.push_back({p, static_cast<uint32_t>(places.size())});
        return static_cast<uint32_t>(places.size() - 1);
    };
    auto root = [&](uint32_t i) {
        while (places[i].second != i) i = places[i].second = places[places[i].second].second;
        return i;
    };
    for (const Segment& m : h.collapse) {
        uint32_t a = root(place(h.extra[m.from - g].p)), b = root(place(h.extra[m.to - g].p));
        if (a == b) continue;
        // The place of an input vertex is kept: it is the corner that was there.
        if (original(m.from - g) && !original(m.to - g)) std::swap(a, b);
        places[a].second = b;
    }
    for (uint32_t k = 0; k < e; ++k) {
        for (uint32_t i = 0; i < places.size(); ++i) {
            if (places[i].first == h.extra[k].p) {
                h.extra[k].p = places[root(i)].first;
                break;
            }
        }
    }
    newIndex.assign(e, kNone);
    uint32_t kept = 0;
    for (uint32_t k = 0; k < e; ++k) {
        if (find(k) != k) continue;
        newIndex[k] = kept;
        h.extra[kept++] = h.extra[k];
    }
    for (uint32_t k = 0; k < e; ++k) newIndex[k] = newIndex[find(k)];
    h.extra.resize(kept);
    auto map = [&](uint32_t i) { return i < g ? i : g + newIndex[i - g]; };
    auto at = [&](uint32_t i) -> const Vec3& { return i < g ? positions[h.gather[i]] : h.extra[i - g].p; };
    h.triangleIndices = 0;
    for (IndexList& indexList : h.indices) {
        uint32_t* list = indexList.data.get();
        size_t out = 0;
        for (size_t t = 0; t + 2 < indexList.size; t += 3) {
            uint32_t a = map(list[t]), b = map(list[t + 1]), c = map(list[t + 2]);
            if (a == b || b == c || a == c) continue;
            if ((a >= g || b >= g || c >= g) && !(Vec3::Cross(at(b) - at(a), at(c) - at(a)).sqrMagnitude() > 0.0f))
                continue;
            list[out++] = a;
            list[out++] = b;
            list[out++] = c;
        }
        indexList.size = out;
        h.triangleIndices += out;
    }
    size_t out = 0;
    for (const Segment& s : h.segments) {
        uint32_t a = map(s.from), b = map(s.to);
        if (a != b) h.segments[out++] = {a, b};
    }
    h.segments.resize(out);
}

}  // namespace engine::slicer
