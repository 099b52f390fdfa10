// Static colliders that move together under one transform (hair under a
// customer's head) are kept as a group in that transform's frame. Here every
// piece under a moving head has a twin standing alone in the world, on
// another layer, put where the piece is after every change; rays and a
// sweeping blade must find the pieces where they find the twins, whatever
// the head and the pieces do.

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

constexpr int kHeadLayer = 0;
constexpr int kTwinLayer = 1;

class MovingGroupTest : public PhysicsTest {
public:
    std::mt19937 rng{4242};
    float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    Ref<GameObject> head;
    GameObject* middle = nullptr;  // a transform between the head and some pieces
    GameObject* blade = nullptr;
    std::vector<Ref<GameObject>> pieces;
    std::vector<Ref<GameObject>> twins;
    std::shared_ptr<Mesh> strip;

    MovingGroupTest() {
        strip = std::make_shared<Mesh>();
        for (int i = 0; i <= 5; ++i) {
            const float y = 0.02f * static_cast<float>(i);
            strip->vertices.push_back({-0.003f, y, 0});
            strip->vertices.push_back({0.003f, y, 0.001f});
        }
        std::vector<uint32_t> tris;
        for (uint32_t i = 0; i < 5; ++i) {
            const uint32_t a = 2 * i;
            tris.insert(tris.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2, a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
        strip->SetTriangles(std::move(tris));

        head = engine.CreateObject("head");
        head->transform().SetPosition({0.3f, 1.2f, -0.4f});
        middle = engine.CreateObject("middle", &head->transform());
        middle->transform().SetLocalPosition({0, 0.02f, 0});
        for (int i = 0; i < 120; ++i) AddPiece(i % 3 == 0 ? &middle->transform() : &head->transform());
        // A solid skull under the hair, which the twins do not need twice.
        auto* skull = head->AddComponent<SphereCollider>();
        skull->SetRadius(0.08f);
        GameObject* skullTwin = engine.CreateObject("twin-skull");
        skullTwin->SetLayer(kTwinLayer);
        skullTwin->AddComponent<SphereCollider>()->SetRadius(0.08f);
        pieces.emplace_back(head);
        twins.emplace_back(skullTwin);

        blade = Box("blade", {}, {0.004f, 0.06f, 0.04f}, true);
        blade->SetLayer(2);
        blade->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Mirror();
        Steps(1);
        Take();
    }

    // A piece on the head's scalp, in one of several shapes, and its twin.
    void AddPiece(Transform* parent) {
        const int i = static_cast<int>(pieces.size());
        GameObject* p = engine.CreateObject("p" + std::to_string(i), parent);
        GameObject* t = engine.CreateObject("t" + std::to_string(i));
        p->SetLayer(kHeadLayer);
        t->SetLayer(kTwinLayer);
        const Vec3 n = Vec3{U(-1, 1), U(-0.2f, 1), U(-1, 1)}.normalized();
        p->transform().SetLocalPosition(n * 0.1f);
        p->transform().SetLocalRotation(Quat::LookRotation(n) * Quat::Euler(U(0, 360), 0, 0));
        if (i % 7 == 0) p->transform().SetLocalScale({U(0.8f, 1.3f), U(0.8f, 1.3f), U(0.8f, 1.3f)});
        const bool trigger = i % 9 != 4;
        const Vec3 centre{U(-0.002f, 0.002f), 0.01f, 0};
        for (GameObject* o : {p, t}) {
            Collider* c = nullptr;
            switch (i % 4) {
                case 0: {
                    auto* b = o->AddComponent<BoxCollider>();
                    b->SetSize({0.004f, 0.03f, 0.004f});
                    c = b;
                    break;
                }
                case 1: {
                    auto* s = o->AddComponent<SphereCollider>();
                    s->SetRadius(0.006f);
                    c = s;
                    break;
                }
                case 2: {
                    auto* cap = o->AddComponent<CapsuleCollider>();
                    cap->SetRadius(0.003f);
                    cap->SetHeight(0.03f);
                    c = cap;
                    break;
                }
                default: {
                    auto* m = o->AddComponent<MeshCollider>();
                    m->SetSharedMesh(strip);
                    c = m;
                    break;
                }
            }
            c->SetCenter(centre);
            c->SetIsTrigger(trigger);
            Record(o);
        }
        pieces.emplace_back(p);
        twins.emplace_back(t);
    }

    // Every twin where its piece is now, or out of the world with it.
    void Mirror() {
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (!twins[i]) continue;
            if (!pieces[i]) {
                twins[i]->SetActive(false);
                continue;
            }
            Transform& p = pieces[i]->transform();
            Transform& t = twins[i]->transform();
            t.SetPositionAndRotation(p.position(), p.rotation());
            t.SetLocalScale(p.lossyScale());
            twins[i]->SetActive(pieces[i]->activeInHierarchy());
        }
    }

    // Rays at pieces and through the hair, cast at the pieces' layer and at
    // the twins'; what they hit must match.
    int CompareRays(int rays) {
        int disagree = 0;
        for (int r = 0; r < rays; ++r) {
            GameObject* aim = nullptr;
            while (!aim) aim = twins[rng() % twins.size()].get();
            const Vec3 at = aim->transform().position() + Vec3{U(-0.01f, 0.01f), U(-0.01f, 0.01f), U(-0.01f, 0.01f)};
            const Vec3 from = at + Vec3{U(-1, 1), U(-1, 1), U(-1, 1)}.normalized() * 0.4f;
            const Ray ray{from, at - from};
            const bool triggers = r % 2 == 0;
            RaycastHit a, b;
            const bool hitA = world().Raycast(ray, 1.0f, a, 1u << kHeadLayer, triggers);
            const bool hitB = world().Raycast(ray, 1.0f, b, 1u << kTwinLayer, triggers);
            bool same = hitA == hitB && (!hitA || (a.rigidbody.get() != nullptr) == (b.rigidbody.get() != nullptr));
            if (same && hitA) {
                const std::string na = a.collider->name(), nb = b.collider->name();
                same = na.substr(1) == nb.substr(1) || (na == "head" && nb == "twin-skull");
                same = same && std::fabs(a.distance - b.distance) < 1e-4f;
            }
            disagree += !same;
        }
        return disagree;
    }

    // Trigger callbacks of this step, the pieces' and the twins' told apart.
    void Heard(std::map<std::string, int>& pieceLines, std::map<std::string, int>& twinLines) {
        for (const std::string& line : Take()) {
            // Only what the pieces and the twins hear of the blade: the blade
            // hears both, and pieces on a body meet the twins.
            if (line.size() < 6 || line.compare(line.size() - 6, 6, " blade") != 0) continue;
            std::string rest = line.substr(1);
            if (line.rfind("head", 0) == 0) rest = "skull" + line.substr(4);
            if (line.rfind("twin-skull", 0) == 0) rest = "skull" + line.substr(10);
            (line[0] == 'p' || line.rfind("head", 0) == 0 ? pieceLines : twinLines)[rest]++;
        }
    }

    // Steps with the blade sweeping through the hair; the head (and what the
    // case does) may move it between steps, and a change may follow once the
    // twins stand where the pieces are, with rays cast before the step (as
    // of the last step both ways). Returns the disagreements.
    int Run(int steps, const std::function<void(int)>& each, const std::function<void(int)>& then) {
        int disagree = 0;
        for (int s = 0; s < steps; ++s) {
            each(s);
            Mirror();
            if (then) {
                then(s);
                disagree += CompareRays(30);
            }
            const float a = 0.7f * static_cast<float>(sweep++);
            const Vec3 c = head ? head->transform().position() : Vec3{};
            blade->transform().SetPositionAndRotation(
                c + Vec3{0.1f * std::cos(a), 0.05f * std::sin(a * 0.5f), 0.1f * std::sin(a)},
                Quat::Euler(0, -a * kRad2Deg, 20));
            Steps(1);
            std::map<std::string, int> pl, tl;
            Heard(pl, tl);
            heardAny += !pl.empty();
            for (auto& [k, n] : pl) disagree += std::abs(n - tl[k]);
            for (auto& [k, n] : tl)
                if (!pl.count(k)) disagree += n;
            disagree += CompareRays(30);
        }
        return disagree;
    }

    int sweep = 0;
    int heardAny = 0;
};

TEST_F(MovingGroupTest, PiecesOnAMovingHeadAreFoundWhereTheirTwinsStand) {
    // A body to carry the head, and one that holds the twins meanwhile: two
    // colliders with bodies are tested from the older one's side, so the
    // twins must be on a body too to be asked the same way.
    GameObject* carrier = engine.CreateObject("carrier");
    carrier->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* holder = engine.CreateObject("holder");
    holder->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto holdTwins = [holder](MovingGroupTest& t, bool hold) {
        for (size_t i = 0; i < t.twins.size(); ++i)
            if (t.twins[i] && t.pieces[i] && t.pieces[i]->transform().IsChildOf(t.head->transform()))
                t.twins[i]->transform().SetParent(hold ? &holder->transform() : nullptr);
    };
    struct Phase {
        const char* what;
        int steps;
        std::function<void(MovingGroupTest&, int)> each;
        std::function<void(MovingGroupTest&, int)> then = nullptr;
    };
    const Phase phases[] = {
        {"still", 8, [](MovingGroupTest&, int) {}},
        {"the head turning and nodding every step", 24,
         [](MovingGroupTest& t, int s) {
             t.head->transform().SetLocalRotation(Quat::Euler(10 * std::sin(0.3f * s), 12.0f * s, 0));
             t.head->transform().SetLocalPosition({0.3f, 1.2f + 0.01f * std::sin(0.5f * s), -0.4f});
         }},
        {"the head moved twice between steps, looked at before the step too", 4,
         [](MovingGroupTest& t, int s) {
             t.head->transform().Translate({0.01f, 0, 0});
             t.head->transform().Rotate({0, 5.0f + s, 0});
         },
         // Rays see every collider as of the last step until the next.
         [](MovingGroupTest&, int) {}},
        {"pieces moved on the moving head", 6,
         [](MovingGroupTest& t, int s) {
             t.head->transform().Rotate({0, 9, 0});
             for (size_t i = 1; i < 40; i += 6)
                 t.pieces[i]->transform().SetLocalPosition(t.pieces[i]->transform().localPosition() * 1.02f);
             if (s == 2) t.middle->transform().SetLocalRotation(Quat::Euler(0, 0, 25));
         }},
        {"pieces taken off the head and put back", 4,
         [](MovingGroupTest& t, int s) {
             t.head->transform().Rotate({3, 0, 0});
             GameObject* p = t.pieces[5 + s].get();
             p->transform().SetParent(s % 2 ? nullptr : &t.middle->transform());
             t.pieces[10]->transform().SetParent(s % 2 ? &t.head->transform() : nullptr);
         }},
        {"pieces reshaped once the head moved, before the step", 4,
         [](MovingGroupTest& t, int s) {
             t.head->transform().Rotate({0, 13, 0});
             for (size_t i = static_cast<size_t>(s); i < 60; i += 5)
                 for (const Ref<GameObject>& o : {t.pieces[i], t.twins[i]})
                     if (o) o->GetComponent<Collider>()->SetCenter({0, 0.012f + 0.001f * s, 0});
         }},
        {"pieces grown on the moving head", 3,
         [](MovingGroupTest& t, int) {
             t.head->transform().Rotate({0, -7, 0});
             for (int k = 0; k < 5; ++k) t.AddPiece(&t.head->transform());
         }},
        {"pieces switched off and on", 4,
         [](MovingGroupTest& t, int s) {
             t.head->transform().Translate({0, 0, 0.01f});
             for (size_t i = 20; i < 60; i += 4) t.pieces[i]->SetActive(s % 2 == 1);
         }},
        {"the head scaled", 2,
         [](MovingGroupTest& t, int s) {
             t.head->transform().SetLocalScale(Vec3{1, 1, 1} * (s ? 1.0f : 1.25f));
             t.head->transform().Rotate({0, 4, 0});
         }},
        {"the head carried by a moving body", 6,
         [carrier, holdTwins](MovingGroupTest& t, int s) {
             if (s == 0) {
                 t.head->transform().SetParent(&carrier->transform());
                 holdTwins(t, true);
             }
             carrier->transform().SetPositionAndRotation({0.02f * s, 0, 0}, Quat::Euler(0, 6.0f * s, 0));
         }},
        {"the head put down and turned again", 6,
         [holdTwins](MovingGroupTest& t, int s) {
             if (s == 0) {
                 t.head->transform().SetParent(nullptr);
                 holdTwins(t, false);
             }
             t.head->transform().Rotate({0, 11, 0});
         }},
        {"the head destroyed, and the twins of its pieces", 2,
         [](MovingGroupTest& t, int s) {
             if (s != 0) return;
             for (size_t i = 0; i < t.pieces.size(); ++i)
                 if (t.pieces[i] && t.pieces[i]->transform().IsChildOf(t.head->transform())) Destroy(t.twins[i].get());
             Destroy(t.head.get());
         }},
    };
    for (const Phase& phase : phases) {
        std::function<void(int)> then;
        if (phase.then) then = [&](int s) { phase.then(*this, s); };
        const int disagree = Run(
            phase.steps, [&](int s) { phase.each(*this, s); }, then);
        // Rounding in the change of frame may decide a ray that grazes a
        // piece; anything more is a piece seen in the wrong place.
        EXPECT_LE(disagree, phase.steps) << phase.what;
    }
    // The blade met the hair often enough for the comparison to mean something.
    EXPECT_GT(heardAny, 20);
}

}  // namespace
}  // namespace physics_test
