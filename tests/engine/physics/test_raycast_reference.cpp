// The world's ray casts against a plain reference: every collider tested on
// its own (Collider::Raycast), the nearest one kept. A mixed scene of boxes,
// spheres, capsules and meshes, triggers, layers, static colliders and
// colliders on bodies is cast at while its static colliders move, come and
// go; the world must give the same collider, distance, point and normal,
// bit for bit.

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// A unit cube, faces wound to point outwards.
std::shared_ptr<Mesh> CubeMesh() {
    auto mesh = std::make_shared<Mesh>();
    for (int i = 0; i < 8; ++i)
        mesh->vertices.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    std::vector<uint32_t> tris;
    for (const auto& q : quads) {
        const uint32_t faces[2][3] = {{uint32_t(q[0]), uint32_t(q[1]), uint32_t(q[2])},
                                      {uint32_t(q[0]), uint32_t(q[2]), uint32_t(q[3])}};
        for (const auto& f : faces) {
            const Vec3 a = mesh->vertices[f[0]], b = mesh->vertices[f[1]], c = mesh->vertices[f[2]];
            const bool outwards = Vec3::Dot(Vec3::Cross(b - a, c - a), a + b + c) > 0.0f;
            tris.insert(tris.end(), {f[0], outwards ? f[1] : f[2], outwards ? f[2] : f[1]});
        }
    }
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

class RaycastReferenceTest : public PhysicsTest {
public:
    std::mt19937 rng{20240611};
    float U(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    Quat AnyRotation() { return Quat::Euler(U(0, 360), U(0, 360), U(0, 360)); }
    GameObject* NewObject(const std::string& name) { return engine.CreateObject(name); }
    void Sync() { world().SyncTransforms(); }
    // Static colliders moved a little at a time, with the world looking after
    // each move, as a tool's grab box is carried over the scene.
    void Carry(size_t first, size_t every, int moves) {
        for (int m = 0; m < moves; ++m) {
            for (size_t i = first; i < statics.size(); i += every) {
                Transform& tr = statics[i]->transform();
                tr.SetPosition(tr.position() + Vec3{0.11f, 0.05f, -0.08f});
            }
            Sync();
        }
    }

    std::vector<Collider*> order;  // registration order: ties go to the earlier one
    std::vector<GameObject*> statics;
    std::shared_ptr<Mesh> cube = CubeMesh();

    Collider* AddShape(GameObject* o, int kind) {
        Collider* c = nullptr;
        switch (kind) {
            case 0: {
                auto* b = o->AddComponent<BoxCollider>();
                b->SetSize({U(0.2f, 1.5f), U(0.2f, 1.5f), U(0.2f, 1.5f)});
                c = b;
                break;
            }
            case 1:
                c = o->AddComponent<SphereCollider>();
                static_cast<SphereCollider*>(c)->SetRadius(U(0.1f, 0.8f));
                break;
            case 2: {
                auto* cap = o->AddComponent<CapsuleCollider>();
                cap->SetDirection(static_cast<int>(rng() % 3));
                cap->SetRadius(U(0.1f, 0.4f));
                cap->SetHeight(U(0.3f, 2.0f));
                c = cap;
                break;
            }
            default: {
                auto* m = o->AddComponent<MeshCollider>();
                m->SetSharedMesh(cube);
                m->SetConvex(kind == 4);
                c = m;
                break;
            }
        }
        c->SetCenter({U(-0.2f, 0.2f), U(-0.2f, 0.2f), U(-0.2f, 0.2f)});
        c->SetIsTrigger(rng() % 4 == 0);
        order.push_back(c);
        return c;
    }

    void BuildScene() {
        GameObject* group = engine.CreateObject("group");
        group->transform().SetPosition({0.5f, -0.3f, 0.2f});
        group->transform().SetRotation(Quat::Euler(10, 20, 30));
        for (int i = 0; i < 240; ++i) {
            // Some under a turned and scaled parent, so poses come from the hierarchy.
            GameObject* o = engine.CreateObject("s" + std::to_string(i), i % 3 == 0 ? &group->transform() : nullptr);
            o->SetLayer(static_cast<int>(rng() % 4));
            o->transform().SetPosition({U(-5, 5), U(-5, 5), U(-5, 5)});
            o->transform().SetRotation(AnyRotation());
            if (i % 5 == 0) o->transform().SetLocalScale({U(0.5f, 2), U(0.5f, 2), U(0.5f, 2)});
            AddShape(o, static_cast<int>(i % 5));
            statics.push_back(o);
        }
        // Two identical boxes: a tie, which the older one must win.
        for (int i = 0; i < 2; ++i) {
            GameObject* o = engine.CreateObject(i ? "twin-b" : "twin-a");
            o->transform().SetPosition({0, 0, 6.5f});
            o->AddComponent<BoxCollider>()->SetSize({2, 2, 1});
            order.push_back(o->GetComponent<Collider>());
        }
        // Colliders on bodies live in the other tree.
        for (int i = 0; i < 16; ++i) {
            GameObject* o = engine.CreateObject("b" + std::to_string(i));
            o->SetLayer(static_cast<int>(rng() % 4));
            o->transform().SetPosition({U(-5, 5), U(-5, 5), U(-5, 5)});
            o->transform().SetRotation(AnyRotation());
            o->AddComponent<Rigidbody>()->SetIsKinematic(i % 4 != 0);
            AddShape(o, static_cast<int>(i % 3));
        }
        world().SyncTransforms();
    }

    struct Expected {
        Collider* collider = nullptr;
        RaycastHit hit;
    };

    // Every collider on its own; nearest wins, then the older.
    std::vector<Expected> Reference(const Ray& ray, float length, uint32_t mask, bool triggers) {
        std::vector<Expected> all;
        for (Collider* c : order) {
            if (!c->gameObject().activeInHierarchy() || (c->isTrigger() && !triggers)) continue;
            if (!((mask >> c->gameObject().layer()) & 1u)) continue;
            Expected e{c, {}};
            if (c->Raycast(ray, e.hit, length)) all.push_back(e);
        }
        std::stable_sort(all.begin(), all.end(),
                         [](const Expected& a, const Expected& b) { return a.hit.distance < b.hit.distance; });
        return all;
    }

    struct Tally {
        int rays = 0, hits = 0, triggerHits = 0, meshHits = 0, bodyHits = 0, twinHits = 0;
    };

    static bool Same(const RaycastHit& a, const RaycastHit& b) {
        return a.distance == b.distance && a.point == b.point && a.normal == b.normal;
    }

    void Compare(const char* phase, int rays, Tally& tally) {
        const float lengths[] = {kInfiniteDistance, 3.0f, 8.0f, 20.0f};
        const uint32_t masks[] = {LayerMask::kEverything, (1u << 0) | (1u << 2), ~(1u << 1), 1u << 3};
        int failures = 0;
        for (int i = 0; i < rays && failures < 5; ++i) {
            Vec3 from{U(-7, 7), U(-7, 7), U(-7, 7)};
            Vec3 dir;
            if (i % 2 == 0) {
                // Aimed at a collider from close by, so that most of these
                // hit something and each collider is met.
                const Vec3 target = order[rng() % order.size()]->transform().position();
                from = target + Vec3{U(-1, 1), U(-1, 1), U(-1, 1)}.normalized() * U(1, 2.5f);
                dir = target - from;
            } else if (i % 7 == 1) {
                dir = Vec3{};
                dir[static_cast<int>(rng() % 3)] = rng() % 2 ? 1.0f : -1.0f;  // along an axis: zero components
            } else {
                dir = Vec3{U(-1, 1), U(-1, 1), U(-1, 1)};
            }
            if (i % 11 == 3) {
                from = {0.1f, -0.2f, 0.0f};  // at the twins
                dir = {0, 0, 1};
            }
            const Ray ray{from, dir};
            const float length = lengths[rng() % 4];
            const uint32_t mask = masks[rng() % 4];
            const bool triggers = rng() % 2 == 0;

            const std::vector<Expected> want = Reference(ray, length, mask, triggers);
            RaycastHit got;
            const bool hit = world().Raycast(ray, length, got, mask, triggers);
            ++tally.rays;
            const bool nearestOk =
                hit == !want.empty() && (!hit || (got.collider.get() == want[0].collider && Same(got, want[0].hit)));
            if (!nearestOk) {
                ++failures;
                ADD_FAILURE() << phase << ": ray " << i << " from (" << from.x << ", " << from.y << ", " << from.z
                              << ") along (" << dir.x << ", " << dir.y << ", " << dir.z << "): world "
                              << (hit ? got.collider->name() + " at " + std::to_string(got.distance) : "misses")
                              << ", reference "
                              << (want.empty()
                                      ? "misses"
                                      : want[0].collider->name() + " at " + std::to_string(want[0].hit.distance));
                continue;
            }
            if (i % 4 == 0) {
                const std::vector<RaycastHit> every = world().RaycastAll(ray, length, mask, triggers);
                bool allOk = every.size() == want.size();
                for (size_t k = 0; allOk && k < every.size(); ++k)
                    allOk = every[k].collider.get() == want[k].collider && Same(every[k], want[k].hit);
                if (!allOk) {
                    ++failures;
                    std::string listed, expected;
                    for (const RaycastHit& h : every)
                        listed += " " + h.collider->name() + "@" + std::to_string(h.distance);
                    for (const Expected& e : want)
                        expected += " " + e.collider->name() + "@" + std::to_string(e.hit.distance);
                    ADD_FAILURE() << phase << ": ray " << i << ": RaycastAll gives" << listed << "; reference"
                                  << expected;
                }
            }
            if (!hit) continue;
            ++tally.hits;
            Collider* c = got.collider.get();
            tally.triggerHits += c->isTrigger();
            tally.meshHits += dynamic_cast<MeshCollider*>(c) != nullptr;
            tally.bodyHits += got.rigidbody.get() != nullptr;
            tally.twinHits += c->name().rfind("twin", 0) == 0;
        }
    }
};

TEST_F(RaycastReferenceTest, NearestHitMatchesTestingEveryCollider) {
    BuildScene();
    Tally tally;

    // The scene as built, then changes that keep the static set (moves:
    // refits, one far enough to loosen the tree) and changes to the set.
    struct Phase {
        const char* what;
        void (*change)(RaycastReferenceTest&);
    };
    const Phase phases[] = {
        {"as built", [](RaycastReferenceTest&) {}},
        {"static colliders moved",
         [](RaycastReferenceTest& t) {
             for (size_t i = 0; i < t.statics.size(); i += 3) {
                 Transform& tr = t.statics[i]->transform();
                 tr.SetPosition(tr.position() + Vec3{t.U(-0.5f, 0.5f), t.U(-0.5f, 0.5f), t.U(-0.5f, 0.5f)});
                 tr.SetRotation(t.AnyRotation());
             }
             t.statics[1]->transform().SetPosition({40, -30, 20});
             t.statics[2]->transform().SetPosition({-4, 4.5f, 0});
         }},
        {"a few static colliders carried step by step", [](RaycastReferenceTest& t) { t.Carry(7, 40, 30); }},
        {"more static colliders carried than wait aside", [](RaycastReferenceTest& t) { t.Carry(8, 9, 12); }},
        {"static colliders rebuilt a hair larger",
         [](RaycastReferenceTest& t) {
             // Out of their old boxes by no more than rounding.
             for (size_t i = 1; i < t.statics.size(); i += 4) {
                 Transform& tr = t.statics[i]->transform();
                 tr.SetLocalScale(tr.localScale() * (1.0f + 2e-6f));
             }
         }},
        {"static colliders rebuilt in place",
         [](RaycastReferenceTest& t) {
             // A new scale rebuilds a collider's shape where it stands, as a
             // cut does to a piece: many at once, some growing, some shrinking.
             for (size_t i = 0; i < t.statics.size(); i += 2)
                 t.statics[i]->transform().SetLocalScale({t.U(0.4f, 1.8f), t.U(0.4f, 1.8f), t.U(0.4f, 1.8f)});
         }},
        {"static colliders removed",
         [](RaycastReferenceTest& t) {
             for (size_t i = 4; i < t.statics.size(); i += 7) t.statics[i]->SetActive(false);
         }},
        {"static colliders back and reshaped",
         [](RaycastReferenceTest& t) {
             for (size_t i = 4; i < t.statics.size(); i += 14) {
                 // Back again: registered anew, so now the youngest.
                 t.statics[i]->SetActive(true);
                 Collider* c = t.statics[i]->GetComponent<Collider>();
                 std::erase(t.order, c);
                 t.order.push_back(c);
             }
             if (auto* box = t.statics[5]->GetComponent<BoxCollider>()) box->SetSize({3, 0.3f, 3});
             Collider* flipped = t.statics[6]->GetComponent<Collider>();
             flipped->SetIsTrigger(!flipped->isTrigger());
         }},
        {"static colliders added",
         [](RaycastReferenceTest& t) {
             // Posed first and left at their default shapes, so that
             // joining the world is their only change.
             for (int i = 0; i < 12; ++i) {
                 GameObject* o = t.NewObject("late" + std::to_string(i));
                 o->transform().SetPosition({t.U(-4, 4), t.U(7.5f, 9), t.U(-4, 4)});  // above the crowd
                 o->transform().SetRotation(t.AnyRotation());
                 o->transform().SetLocalScale({t.U(0.5f, 2), t.U(0.5f, 2), t.U(0.5f, 2)});
                 Collider* c = nullptr;
                 if (i % 3 == 0) c = o->AddComponent<BoxCollider>();
                 if (i % 3 == 1) c = o->AddComponent<SphereCollider>();
                 if (i % 3 == 2) c = o->AddComponent<CapsuleCollider>();
                 t.order.push_back(c);
                 t.statics.push_back(o);
             }
         }},
        {"newcomers moved",
         [](RaycastReferenceTest& t) {
             for (size_t i = t.statics.size() - 12; i < t.statics.size(); ++i) {
                 Transform& tr = t.statics[i]->transform();
                 tr.SetPosition(tr.position() + Vec3{t.U(-1, 1), t.U(-1, 1), t.U(-1, 1)});
             }
         }},
    };
    for (const Phase& phase : phases) {
        phase.change(*this);
        world().SyncTransforms();
        Compare(phase.what, 700, tally);
    }
    // The rays must have met every kind of case for the comparison to mean anything.
    EXPECT_GT(tally.hits, tally.rays / 3);
    EXPECT_GT(tally.triggerHits, 0);
    EXPECT_GT(tally.meshHits, 0);
    EXPECT_GT(tally.bodyHits, 0);
    EXPECT_GT(tally.twinHits, 0);
}

}  // namespace
}  // namespace physics_test
