#include "content/hair/HairStyleGenerator.h"

#include "content/hair/HeadMesh.h"
#include "content/salon/Shapes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <unordered_map>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "src/hair/CheckHairTris.h"
#include "src/hair/DisableMeshOfChildren.h"
#include "src/hair/ExampleUseof_MeshCut.h"
#include "src/hair/HairScript.h"
#include "src/hair/HairStyle.h"
#include "src/hair/SetHairHierarchy.h"
#include "src/hair/Triggerr1.h"

namespace salon::content {

using engine::GameObject;
using engine::Mesh;
using engine::Quat;
using engine::Vec3;

namespace {

class Rng {
public:
    explicit Rng(uint32_t seed) : g_(seed) {}
    float Range(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(g_); }

private:
    std::mt19937 g_;
};

// Which cutting side a scalp direction belongs to: the side of the four
// views round the head that looks at it most squarely. The crown is shared
// out the same way, each view taking the quarter of it that faces it.
int SideOf(const Vec3& n) {
    if (n.z >= std::fabs(n.x)) return 2;   // front: fringe and front of the crown
    if (-n.z >= std::fabs(n.x)) return 3;  // back
    return n.x < 0.0f ? 0 : 1;             // the customer's left, right
}

// A random point of the scalp: above the ears, off the face.
Vec3 ScalpDirection(Rng& rng) {
    for (;;) {
        Vec3 d{rng.Range(-1, 1), rng.Range(-0.25f, 1), rng.Range(-1, 1)};
        float m = d.magnitude();
        if (m < 0.2f || m > 1.0f) continue;
        d = d / m;
        if (d.y < -0.1f) continue;
        if (d.z > 0.35f && d.y < 0.55f) continue;  // forehead and face stay clear
        // The hairline runs round above and behind the ears.
        const Vec3 ear = Vec3{d.x < 0.0f ? -0.95f : 0.95f, -0.05f, -0.08f}.normalized();
        if (Vec3::Dot(d, ear) > 0.93f) continue;
        return d;
    }
}

struct StrandShape {
    std::vector<Vec3> spine;  // head space, root first
    Vec3 scalpNormal;
};

// Where a root sits: on the skull's surface in the scalp direction `n`.
Vec3 RootAt(const Vec3& n, float radius, float lift = 1.01f) { return SkullPoint(n, radius) * lift; }

// Keeps a point of hair off the head: out of the ears, out of the face,
// and out of the skull's egg, lying on it at `lift` of its size. Hair
// meeting the face is turned aside to the side `side` (-1 the customer's
// left, +1 the right); from the temples down to the cheekbones it lies
// back against the head. So long hair parts round the eyes, the cheeks and
// the mouth and frames them, and seen from the side the face stays clear.
Vec3 KeepOffHead(Vec3 p, float radius, float lift, float side) {
    const float r = radius, h = kSkullHeight;
    // The ears, a little larger than modelled so strands pass round them.
    for (float sx : {-1.0f, 1.0f}) {
        const Vec3 ear{sx * 0.95f * r, -0.05f * r, -0.08f * r}, reach{0.18f * r, 0.34f * r, 0.26f * r};
        const Vec3 q{(p.x - ear.x) / reach.x, (p.y - ear.y) / reach.y, (p.z - ear.z) / reach.z};
        const float rest = 1.0f - q.y * q.y - q.z * q.z;
        if (rest > 0.0f && q.x * q.x < rest) p.x = ear.x + sx * reach.x * std::sqrt(rest);
    }
    // The face as seen from the front: from the hairline over the brows down
    // to the chin, narrowing at both ends.
    constexpr float kTop = 0.55f, kChin = -1.15f, kHalfWidth = 0.76f, kCheekbones = -0.3f;
    if (p.z > 0.1f * r) {
        const float cy = 0.5f * (kTop + kChin) * r, hh = 0.5f * (kTop - kChin) * r;
        const float t = (p.y - cy) / hh;
        bool against = p.y >= kCheekbones * r && p.y <= kTop * r;
        if (t * t < 1.0f) {
            const float w = kHalfWidth * r * std::sqrt(1.0f - t * t);
            if (std::fabs(p.x) < w) {
                p.x = side * w;
                against = true;
            }
        }
        if (against) {
            // No further forward than the lifted egg's surface there.
            const float rest = lift * lift - (p.x / r) * (p.x / r) - (p.y / (h * r)) * (p.y / (h * r));
            p.z = std::min(p.z, r * (rest > 0.0f ? std::sqrt(rest) : 0.0f) + 0.02f * r);
        }
    }
    const float e = std::sqrt(p.x * p.x + p.y * p.y / (h * h) + p.z * p.z) / r;
    if (e < lift && e > 1e-6f) p = p * (lift / e);
    return p;
}

// Hair lies along the scalp, combed down by its weight, and hangs free once
// it passes below the widest part of the head. `fall` is how far (as a
// share of the length) a strand stands off the scalp before it lies down:
// short crops stand up, long hair lies flat.
StrandShape GrowStrand(const Vec3& n, float radius, float length, int segments, float fall,
                       const Vec3& comb = Vec3::down()) {
    StrandShape s;
    s.scalpNormal = n;
    constexpr float kLift = 1.03f;
    const float side = n.x < 0.0f ? -1.0f : 1.0f;
    Vec3 p = RootAt(n, radius);
    s.spine.push_back(p);
    // Segments shorten towards the tip, where the strand curls and needs
    // them, so most of a strand's triangles lie in its outer part and a cut
    // anywhere near the scalp takes most of them with the falling tip: with
    // ten or more segments shrinking with the square of their place, a cut
    // through the inner half of a strand takes three quarters of it or more.
    constexpr float kTaper = 2.0f;
    float weights = 0.0f;
    for (int k = 1; k <= segments; ++k) weights += std::pow(static_cast<float>(segments + 1 - k), kTaper);
    float grown = 0.0f;
    for (int k = 1; k <= segments; ++k) {
        const float ds = length * std::pow(static_cast<float>(segments + 1 - k), kTaper) / weights;
        // Out of the skull's egg here, not out of a sphere.
        const Vec3 out = Vec3{p.x, p.y / (kSkullHeight * kSkullHeight), p.z}.normalized();
        Vec3 d;
        if (p.y < 0.0f) {
            d = Vec3::down();  // below the widest part: hanging free
        } else {
            Vec3 along = Vec3::ProjectOnPlane(comb, out);
            // At the crown "down" has no direction along the scalp; the hair
            // parts outwards from the top instead.
            if (along.magnitude() < 0.25f) along = Vec3::ProjectOnPlane(Vec3{out.x, 0, out.z}, out) + along;
            if (along.sqrMagnitude() < 1e-6f) along = Vec3::ProjectOnPlane(Vec3::right(), out);
            const float stand = std::max(0.0f, 1.0f - grown / std::max(1e-4f, fall * length));
            d = (along.normalized() * (1.0f - 0.7f * stand) + out * (0.7f * stand)).normalized();
        }
        p = KeepOffHead(p + d * ds, radius, kLift, side);
        s.spine.push_back(p);
        grown += ds;
    }
    return s;
}

// Hair lies in clumps: strands growing close together gather toward the
// first of them that grew there, more toward the tip than at the root, so
// a head shows locks rather than an even fleece. Clumps are the cells of a
// grid over the scalp directions sized for a handful of strands each, never
// across the parting (the middle of the head, x = 0).
class Clumps {
public:
    Clumps(int strands, float pull) : pull_(pull) {
        // The scalp is about seven square units of the unit sphere.
        cell_ = std::sqrt(7.0f * kPerClump / static_cast<float>(std::max(strands, 1)));
    }

    void Gather(StrandShape& s, float radius) {
        if (pull_ <= 0.0f) return;
        const Vec3& n = s.scalpNormal;
        const auto q = [this](float v) { return static_cast<int64_t>(std::floor(v / cell_)) & 0xfffff; };
        const int64_t key = (q(n.x) << 40) | (q(n.y) << 20) | q(n.z) | (n.x < 0.0f ? (int64_t{1} << 61) : 0);
        auto [it, first] = leaders_.try_emplace(key, s.spine);
        if (first) return;
        const std::vector<Vec3>& lead = it->second;
        const size_t count = std::min(lead.size(), s.spine.size());
        if (count < 2) return;
        const Vec3 offset = s.spine.front() - lead.front();
        const float lift = radius * 1.02f;
        for (size_t k = 1; k < count; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(count - 1);
            // Toward the leader's own point, with the roots' offset fading out.
            const Vec3 target = lead[k] + offset * (1.0f - t);
            Vec3& p = s.spine[k];
            p = p + (target - p) * (pull_ * std::pow(t, 1.3f));
            if (p.magnitude() < lift) p = p.normalized() * lift;
        }
    }

private:
    static constexpr float kPerClump = 6.0f;
    float pull_;
    float cell_ = 0.1f;
    std::unordered_map<int64_t, std::vector<Vec3>> leaders_;
};

// A number in [0, 1) from where a strand grows: neighbours differ, and a
// strand keeps its draw however often it is rebuilt.
float RootHash(const Vec3& root, float salt) {
    const float h = std::sin(root.x * 1271.3f + root.y * 3117.9f + root.z * 2269.1f + salt) * 43758.547f;
    return h - std::floor(h);
}

// A strand's own shade and tint: a little lighter or darker than its
// neighbours and a touch warmer or cooler, so the hair reads as many strands
// rather than one sheet.
engine::Color StrandTint(const Vec3& root) {
    const float shade = 0.84f + 0.28f * RootHash(root, 0.0f);
    const float warm = (RootHash(root, 17.0f) - 0.5f) * 0.08f;
    return {shade * (1.0f + warm), shade, shade * (1.0f - warm), 1.0f};
}

// How many strands the drawing tells apart by number (the integer part of u).
constexpr float kStrandNumbers = 251.0f;

// The strip around a spine, in head space, tapering to the tip; darker at
// the root, where the hair above shades it, lighter toward the tip. Its v
// runs with the length from root (0) to tip (1), its u across the strip
// from the strand's number to the next, and its colours carry the strand's
// tint with an alpha of 0: drawn as fibres with soft edges (see
// ShadingKind::Strands).
void AppendStrip(const StrandShape& s, float width, Mesh& out, const Quat& toLocal, const Vec3& origin) {
    const uint32_t base = static_cast<uint32_t>(out.vertices.size());
    const size_t n = s.spine.size();
    const engine::Color tint = StrandTint(s.spine.front());
    const float number = std::floor(RootHash(s.spine.front(), 5.0f) * kStrandNumbers);
    if (out.colors.size() < out.vertices.size()) out.colors.resize(out.vertices.size(), engine::Color::white());
    float total = 0.0f;
    for (size_t k = 1; k < n; ++k) total += (s.spine[k] - s.spine[k - 1]).magnitude();
    total = std::max(total, 1e-6f);
    float run = 0.0f;
    for (size_t k = 0; k < n; ++k) {
        if (k > 0) run += (s.spine[k] - s.spine[k - 1]).magnitude();
        Vec3 d = k + 1 < n ? s.spine[k + 1] - s.spine[k] : s.spine[k] - s.spine[k - 1];
        Vec3 side = Vec3::Cross(d, s.scalpNormal).normalized();
        if (side.sqrMagnitude() < 0.5f) side = Vec3::Cross(d, Vec3::right()).normalized();
        const float v = run / total;
        // Full width over most of the length, narrowing to a fine tip.
        const float w = width * (1.0f - 0.82f * std::pow(v, 1.6f)) * 0.5f;
        const float g = 0.7f + 0.36f * v;
        const engine::Color c{std::min(1.0f, tint.r * g), std::min(1.0f, tint.g * g), std::min(1.0f, tint.b * g), 0.0f};
        for (float sgn : {-1.0f, 1.0f}) {
            out.vertices.push_back(toLocal * (s.spine[k] + side * (sgn * w) - origin));
            out.uv.push_back({number + (sgn < 0 ? 0.0f : 1.0f), v});
            out.colors.push_back(c);
        }
    }
    auto& tris = out.subMeshes[0];
    for (uint32_t k = 0; k + 1 < n; ++k) {
        uint32_t a = base + 2 * k, b = a + 1, c = a + 2, d = a + 3;
        tris.insert(tris.end(), {a, c, d, a, d, b});
    }
}

engine::MeshPtr StripMesh(const StrandShape& s, float width, const Quat& toLocal, const Vec3& origin,
                          const std::string& name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    AppendStrip(s, width, *m, toLocal, origin);
    m->RecalculateNormals();
    return m;
}

// A piece object whose pivot is the strand's root and whose +y points to its tip.
GameObject* MakePiece(engine::Engine& engine, engine::Transform& parent, const std::string& name, const StrandShape& s,
                      float width, const engine::MaterialPtr& material, bool meshTrigger = false) {
    const Vec3 root = s.spine.front();
    Vec3 along = (s.spine.back() - root).normalized();
    if (along.sqrMagnitude() < 0.5f) along = s.scalpNormal;
    Vec3 fwd = Vec3::Cross(Vec3::right(), along);
    if (fwd.sqrMagnitude() < 1e-4f) fwd = Vec3::Cross(Vec3::forward(), along);
    Quat rot = Quat::LookRotation(fwd.normalized(), along);

    GameObject* piece = engine.CreateObject(name, &parent);
    piece->transform().SetLocalPosition(root);
    piece->transform().SetLocalRotation(rot);
    piece->AddComponent<engine::MeshFilter>()->SetMesh(StripMesh(s, width, Quat::Inverse(rot), root, name));
    piece->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    // Sliceable strands are touched exactly where their triangles are, so the
    // blade meets a strand where it really is and its plane crosses it there;
    // a box around a curved strand would be met too early, above the hair.
    if (meshTrigger) piece->AddComponent<engine::MeshCollider>()->SetIsTrigger(true);
    else piece->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    ExampleUseof_MeshCut::FitTriggerToMesh(*piece);
    return piece;
}

// A tuft of short hair for the trimmer: a few short strips from one root,
// splayed a little, as one piece. Its pivot is the root; +y points out.
GameObject* MakeTuft(engine::Engine& engine, engine::Transform& parent, const std::string& name, const Vec3& n,
                     float radius, float length, float width, Rng& rng, const engine::MaterialPtr& material) {
    const Vec3 root = RootAt(n, radius);
    Vec3 fwd = Vec3::Cross(Vec3::right(), n);
    if (fwd.sqrMagnitude() < 1e-4f) fwd = Vec3::Cross(Vec3::forward(), n);
    const Quat rot = Quat::LookRotation(fwd.normalized(), n);
    GameObject* piece = engine.CreateObject(name, &parent);
    piece->transform().SetLocalPosition(root);
    piece->transform().SetLocalRotation(rot);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    const Vec3 side = Vec3::Cross(n, fwd).normalized();
    for (int k = 0; k < 3; ++k) {
        const Vec3 lean = (side * rng.Range(-0.35f, 0.35f) + fwd.normalized() * rng.Range(-0.35f, 0.35f));
        const Vec3 dir = (n + lean).normalized();
        StrandShape s = GrowStrand(dir, radius, length * rng.Range(0.8f, 1.2f), 3, 1.0f);
        // All three grow from the tuft's root.
        const Vec3 shift = root - s.spine.front();
        for (Vec3& v : s.spine) v = v + shift;
        AppendStrip(s, width, *mesh, Quat::Inverse(rot), root);
    }
    mesh->RecalculateNormals();
    piece->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
    piece->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    piece->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    ExampleUseof_MeshCut::FitTriggerToMesh(*piece);
    return piece;
}

// A shaving patch: a small curved square of stubble lying on the skin
// around the scalp direction `n`. Its pivot is at the patch's centre.
GameObject* MakePatch(engine::Engine& engine, engine::Transform& parent, const Vec3& n, float radius, float size,
                      const engine::MaterialPtr& material) {
    const Vec3 centre = RootAt(n, radius, 1.012f);
    Vec3 right = Vec3::Cross(Vec3::up(), n).normalized();
    if (right.sqrMagnitude() < 0.5f) right = Vec3::right();
    const Vec3 up = Vec3::Cross(n, right).normalized();
    const Quat rot = Quat::LookRotation(n, up);
    GameObject* patch = engine.CreateObject("Patch", &parent);
    patch->transform().SetLocalPosition(centre);
    patch->transform().SetLocalRotation(rot);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Patch";
    constexpr int kCells = 3;
    const Quat toLocal = Quat::Inverse(rot);
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) {
            const float u = (static_cast<float>(i) / kCells - 0.5f) * size;
            const float v = (static_cast<float>(j) / kCells - 0.5f) * size;
            const Vec3 p = RootAt(n * radius + right * u + up * v, radius, 1.012f);
            mesh->vertices.push_back(toLocal * (p - centre));
            mesh->uv.push_back({static_cast<float>(i) / kCells, static_cast<float>(j) / kCells});
        }
    auto& tris = mesh->subMeshes[0];
    for (uint32_t j = 0; j < kCells; ++j)
        for (uint32_t i = 0; i < kCells; ++i) {
            const uint32_t a = j * (kCells + 1) + i, b = a + 1, c = a + kCells + 1, d = c + 1;
            tris.insert(tris.end(), {a, c, d, a, d, b});
        }
    mesh->RecalculateNormals();
    patch->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
    patch->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    patch->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    ExampleUseof_MeshCut::FitTriggerToMesh(*patch);
    return patch;
}

// Whether a scalp direction lies in the clipper band of a short back and sides.
bool InClipperBand(const Vec3& n, const HairStyleRecipe& r) {
    if (r.clipperPieces <= 0 || n.y >= r.clipperTop) return false;
    return r.clipperAround || std::fabs(n.x) > 0.6f;
}

engine::MaterialPtr Named(const char* name, engine::Color c, engine::ShadingKind k) {
    auto m = std::make_shared<engine::Material>(name, k, c);
    m->doubleSided = true;
    return m;
}

}  // namespace

HairMaterials HairMaterials::Default() {
    HairMaterials m;
    using engine::ShadingKind;
    m.hair = Named("Hair", {0.35f, 0.22f, 0.12f, 1}, ShadingKind::Strands);
    m.cap = Named("HairCut", {0.30f, 0.20f, 0.12f, 1}, ShadingKind::Lit);
    m.styling = Named("HairStyled", {0.30f, 0.19f, 0.10f, 1}, ShadingKind::Strands);
    m.stubble = Named("Stubble", {0.45f, 0.36f, 0.30f, 1}, ShadingKind::Lit);
    // Lather reads white whatever the light.
    m.foam = Named("Foam", {0.98f, 0.98f, 1.0f, 1}, engine::ShadingKind::Unlit);
    return m;
}

void RegisterHairTags() {
    for (const char* t : kCutSideTags) engine::Tags::Register(t);
    for (const char* t : {kScissorTag, kRazorTag, kTrimmerTag, kBrushTag, "Instrument", "Pickable"})
        engine::Tags::Register(t);
}

BuiltHairStyle BuildHairStyle(engine::Engine& engine, engine::Transform& head, const HairStyleRecipe& recipe,
                              const HairMaterials& materials, float headRadius) {
    RegisterHairTags();
    BuiltHairStyle out;
    Rng rng(recipe.seed);
    const float r = headRadius;
    const int segments = std::max(2, recipe.segments);

    engine.Build([&] {
        GameObject* root = engine.CreateObject(recipe.name, &head);
        root->SetActive(false);
        out.root = root;
        auto* style = root->AddComponent<HairStyle>();
        style->hairMaterial = materials.hair;
        style->removingHairMaterial = materials.hair;
        style->stylingMaterial = materials.styling;
        out.style = style;
        auto& calc = style->accuracyCalculator;
        calc.TotalRemovingHairWeightage = 70.0f;
        calc.TotalStylingHairWeightage = 30.0f;

        GameObject* sides = engine.CreateObject("Sides", &root->transform());
        std::array<Mesh, 4> merged;
        std::array<std::array<GameObject*, 4>, 4> tuftGroups{};
        std::array<int, 4> perSide{};
        for (int side = 0; side < 4; ++side) {
            merged[static_cast<size_t>(side)].name = std::string("SingleMesh_") + kCutSideTags[side];
            GameObject* pieces = engine.CreateObject(std::string("Pieces_") + kCutSideTags[side], &sides->transform());
            out.multiMesh[static_cast<size_t>(side)] = pieces;
            if (recipe.tufts) {
                for (int g = 0; g < 4; ++g)
                    tuftGroups[static_cast<size_t>(side)][static_cast<size_t>(g)] =
                        engine.CreateObject("Tufts_" + std::to_string(g), &pieces->transform());
            }
        }

        Clumps clumps(recipe.strands, recipe.clumping);
        // Strands, dealt to their sides. In a tufted style the first group
        // holds an anchor per tuft with one strand, the other three groups
        // one strand each, gathered under the anchors at start.
        for (int i = 0; i < recipe.strands; ++i) {
            Vec3 n = ScalpDirection(rng);
            // A short back and sides leaves the band to the clippers.
            while (InClipperBand(n, recipe)) n = ScalpDirection(rng);
            const int side = SideOf(n);
            const float len = recipe.length * (1.0f + rng.Range(-recipe.lengthJitter, recipe.lengthJitter));
            StrandShape s = GrowStrand(n, r, len, segments, recipe.fall, recipe.comb.normalized());
            clumps.Gather(s, r);
            const size_t si = static_cast<size_t>(side);
            engine::Transform* parent = &out.multiMesh[si]->transform();
            if (recipe.tufts) {
                const int g = perSide[si] % 4;
                parent = &tuftGroups[si][static_cast<size_t>(g)]->transform();
                if (g == 0) {
                    // The anchor sits at the head's centre so its strands keep head-space poses.
                    parent = &engine.CreateObject("Tuft", parent)->transform();
                }
            }
            GameObject* strand = MakePiece(engine, *parent, "Strand", s, recipe.width, materials.hair, true);
            strand->SetTag(kCutSideTags[side]);
            // A strand stays to be cut again until a stub of four triangles
            // is left; it is the cut, not the hiding, that lowers the count.
            strand->AddComponent<CheckHairTris>()->trisLimit = 12;
            calc.RemovingHairs.emplace_back(strand);
            AppendStrip(s, recipe.width, merged[si], Quat::identity(), Vec3::zero());
            ++perSide[si];
            ++out.pieces;
        }

        for (int side = 0; side < 4; ++side) {
            const size_t si = static_cast<size_t>(side);
            GameObject* single = engine.CreateObject(merged[si].name, &sides->transform());
            auto mesh = std::make_shared<Mesh>(std::move(merged[si]));
            mesh->RecalculateNormals();
            single->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
            single->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(materials.hair);
            out.singleMesh[si] = single;
            if (recipe.tufts) {
                // Tufts of four: as many whole tufts as every group can give.
                auto* h = out.multiMesh[si]->AddComponent<SetHairHierarchy>();
                int smallest = perSide[si];
                for (int g = 0; g < 4; ++g)
                    smallest = std::min(smallest, tuftGroups[si][static_cast<size_t>(g)]->transform().childCount());
                h->length = smallest;
                for (int g = 0; g < 4; ++g) h->hairs.emplace_back(&tuftGroups[si][static_cast<size_t>(g)]->transform());
            }
            // Side 0 starts cuttable; the others show their merged mesh.
            single->SetActive(side != 0);
            out.multiMesh[si]->SetActive(side == 0);
        }

        // The scalp where the hair grows takes the hair's colour, a shade
        // darker, so short hair reads as a full head of it rather than wires
        // over skin, and what the tools leave still looks like cropped hair.
        {
            auto cap = std::make_shared<Mesh>();
            cap->name = "Scalp";
            constexpr int kRings = 20, kSegments = 36;
            auto at = [&](int i, int j) {
                const float th = engine::kPi * 0.62f * static_cast<float>(i) / kRings;
                const float ph = 2.0f * engine::kPi * static_cast<float>(j) / kSegments;
                return Vec3{std::sin(th) * std::sin(ph), std::cos(th), std::sin(th) * std::cos(ph)};
            };
            auto& tris = cap->subMeshes[0];
            for (int i = 0; i < kRings; ++i)
                for (int j = 0; j < kSegments; ++j) {
                    const Vec3 d = (at(i, j) + at(i + 1, j) + at(i, j + 1) + at(i + 1, j + 1)).normalized();
                    if (d.y < -0.1f || (d.z > 0.35f && d.y < 0.55f) || InClipperBand(d, recipe)) continue;
                    const uint32_t b = static_cast<uint32_t>(cap->vertices.size());
                    const int corners[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
                    for (const auto& [ci, cj] : corners) {
                        const Vec3 u = at(ci, cj);
                        // Over the skull's own shape, a little taller than wide.
                        cap->vertices.push_back(RootAt(u, r, 1.008f));
                        cap->normals.push_back(Vec3{u.x, u.y / kSkullHeight, u.z}.normalized());
                        cap->colors.push_back({0.62f, 0.62f, 0.62f, 1.0f});
                        // Drawn as solid strands combed down from the crown,
                        // three to a column of the grid.
                        cap->uv.push_back({static_cast<float>(3 * cj), static_cast<float>(ci) / kRings});
                    }
                    tris.insert(tris.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
                }
            OrientToNormals(*cap);
            GameObject* scalp = engine.CreateObject("Scalp", &root->transform());
            scalp->AddComponent<engine::MeshFilter>()->SetMesh(cap);
            scalp->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(materials.hair);
        }

        // The target style: short neat pieces the tools bring into view.
        GameObject* styling = engine.CreateObject("Styling", &root->transform());
        styling->AddComponent<DisableMeshOfChildren>();
        for (int i = 0; i < recipe.stylingPieces; ++i) {
            Vec3 n = ScalpDirection(rng);
            StrandShape s = GrowStrand(n, r * 0.99f, recipe.length * 0.3f, 3, 0.8f);
            GameObject* piece =
                MakePiece(engine, styling->transform(), "Styled", s, recipe.width * 1.4f, materials.styling);
            auto* hs = piece->AddComponent<HairScript>();
            hs->HairTagsNot = {kScissorTag, kTrimmerTag};
            calc.StylingHaris.emplace_back(piece);
        }

        // Shaving patches at the temples, left and right, where the razor
        // works once the brush has foamed them.
        std::vector<Vec3> patchAt;
        if (recipe.shavingPatches > 0) {
            GameObject* patches = engine.CreateObject("ShavingPatches", &root->transform());
            for (int side = 0; side < 2; ++side) {
                float sx = side == 0 ? -1.0f : 1.0f;
                for (int i = 0; i < recipe.shavingPatches; ++i) {
                    float t = recipe.shavingPatches == 1 ? 0.5f : static_cast<float>(i) / (recipe.shavingPatches - 1);
                    Vec3 n = Vec3{sx, 0.05f + 0.3f * t, -0.1f + 0.3f * t}.normalized();
                    GameObject* patch = MakePatch(engine, patches->transform(), n, r, 0.032f, materials.stubble);
                    auto* p = patch->AddComponent<Triggerr1>();
                    p->HairTags = {kRazorTag};
                    p->foamMaterial = materials.foam;
                    out.patches.push_back(p);
                    calc.RemovingHairs.emplace_back(patch);
                    patchAt.push_back(n);
                }
            }
        }

        // Hair only the trimmer takes off; it counts toward the cut like
        // the strands do, so skipping the trimmer costs accuracy.
        GameObject* trimmed = nullptr;
        const auto addTuft = [&](const char* name, const Vec3& n, float length) {
            if (!trimmed) trimmed = engine.CreateObject("Trimmed", &root->transform());
            GameObject* piece =
                MakeTuft(engine, trimmed->transform(), name, n, r, length, recipe.width, rng, materials.hair);
            auto* hs = piece->AddComponent<HairScript>();
            hs->HairTags = {kTrimmerTag};
            hs->generateParticles = true;
            calc.RemovingHairs.emplace_back(piece);
            out.trimmerPieces.push_back(piece);
        };
        for (int i = 0; i < recipe.napePieces; ++i)
            addTuft("Fuzz", Vec3{rng.Range(-0.6f, 0.6f), rng.Range(-0.1f, 0.25f), -1.0f}.normalized(), 0.018f);
        for (int side = 0; side < 2; ++side) {
            const float sx = side == 0 ? -1.0f : 1.0f;
            for (int i = 0; i < recipe.sideburnPieces; ++i)
                addTuft("Sideburn", Vec3{sx * 0.93f, rng.Range(-0.22f, 0.1f), rng.Range(0.24f, 0.36f)}.normalized(),
                        0.016f);
        }
        // The clipper band, clear of the patches the razor works.
        for (int i = 0; i < recipe.clipperPieces; ++i) {
            Vec3 n;
            for (int tries = 0; tries < 64; ++tries) {
                n = ScalpDirection(rng);
                bool clear = InClipperBand(n, recipe);
                for (const Vec3& p : patchAt) clear = clear && Vec3::Dot(n, p) < 0.985f;
                if (clear) break;
            }
            addTuft("Clipper", n, 0.014f);
        }
    });
    return out;
}

std::vector<HairStyleRecipe> StandardHairStyles() {
    std::vector<HairStyleRecipe> styles;
    {
        HairStyleRecipe c;
        c.name = "Crop";
        c.seed = 11;
        // Fewer strands than a full head: the band takes their place below.
        c.strands = 900;
        c.length = 0.05f;
        c.segments = 10;
        c.fall = 0.8f;
        c.stylingPieces = 80;
        // A clipper cut: short on top, the back and sides to the trimmer.
        c.napePieces = 40;
        c.clipperPieces = 160;
        c.clipperTop = 0.35f;
        c.clipperAround = true;
        styles.push_back(c);
    }
    {
        HairStyleRecipe b;
        b.name = "Bob";
        b.seed = 23;
        b.strands = 2800;
        b.length = 0.12f;
        b.segments = 12;
        b.stylingPieces = 120;
        b.sideburnPieces = 10;
        styles.push_back(b);
    }
    {
        HairStyleRecipe s;
        s.name = "Undercut";
        s.seed = 37;
        s.strands = 1400;
        // Long enough on top to cut, standing up off the scalp so it does
        // not fall over the clipped sides.
        s.length = 0.1f;
        // Brushed up off the clipped sides, to a crest on top.
        s.comb = {0, 1, -0.3f};
        s.segments = 12;
        s.stylingPieces = 150;
        // Long on top, the sides clipped short with the temples shaved.
        s.napePieces = 60;
        s.sideburnPieces = 12;
        s.clipperPieces = 140;
        s.clipperTop = 0.35f;
        s.clipperAround = false;
        s.shavingPatches = 3;
        styles.push_back(s);
    }
    {
        HairStyleRecipe m;
        m.name = "Mane";
        m.seed = 41;
        m.strands = 8000;
        m.length = 0.22f;
        m.segments = 12;
        m.width = 0.008f;
        m.stylingPieces = 200;
        m.tufts = true;
        styles.push_back(m);
    }
    return styles;
}

}  // namespace salon::content

namespace salon::content {

HairChunks FindHairChunks(engine::GameObject& styleRoot) {
    HairChunks out;
    engine::Transform* sides = styleRoot.transform().Find("Sides");
    if (!sides) return out;
    for (size_t k = 0; k < 4; ++k) {
        if (engine::Transform* t = sides->Find(std::string("SingleMesh_") + kCutSideTags[k]))
            out.single[k] = &t->gameObject();
        if (engine::Transform* t = sides->Find(std::string("Pieces_") + kCutSideTags[k]))
            out.multi[k] = &t->gameObject();
    }
    return out;
}

std::vector<engine::MeshRenderer*> FinishedCutRenderers(engine::GameObject& styleRoot) {
    std::vector<engine::MeshRenderer*> out;
    if (engine::Transform* scalp = styleRoot.transform().Find("Scalp"))
        if (auto* r = scalp->gameObject().GetComponent<engine::MeshRenderer>()) out.push_back(r);
    if (engine::Transform* styling = styleRoot.transform().Find("Styling"))
        for (engine::Transform* piece : styling->children())
            if (auto* r = piece->gameObject().GetComponent<engine::MeshRenderer>()) out.push_back(r);
    return out;
}

}  // namespace salon::content
