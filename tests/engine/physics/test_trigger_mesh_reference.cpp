// Mesh colliders against Bullet's own answers. Trigger contact between a
// box and a triangle mesh against Bullet's own pair test. The world walks a mesh's triangles itself and stops at the
// first that touches; the contact it reports must be the one Bullet's mesh pair test reports for the same shapes (a box
// with the world's margin, a mesh with its margin) at the same poses. Blade-sized boxes are put at random near
// hair-like strips, so many pairs sit in the last millimetre where the margins and Bullet's distance search decide,
// whichever side moves.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

btVector3 Bt(const Vec3& v) { return {v.x, v.y, v.z}; }
btTransform Bt(const Transform& t) {
    const Quat q = t.rotation();
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(t.position()));
}

// A zigzag strip of triangles, a few millimetres wide, in its own frame.
std::shared_ptr<Mesh> StripMesh(std::mt19937& rng) {
    std::uniform_real_distribution<float> wobble(-0.004f, 0.004f);
    auto mesh = std::make_shared<Mesh>();
    const int rows = 6;
    for (int i = 0; i <= rows; ++i) {
        const float y = -0.05f + 0.1f * static_cast<float>(i) / rows;
        mesh->vertices.push_back({-0.0015f + wobble(rng) * 0.2f, y, wobble(rng)});
        mesh->vertices.push_back({0.0015f + wobble(rng) * 0.2f, y + 0.004f, wobble(rng)});
    }
    std::vector<uint32_t> tris;
    for (uint32_t i = 0; i < rows; ++i) {
        const uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        tris.insert(tris.end(), {a, b, c, b, d, c});
    }
    mesh->SetTriangles(std::move(tris));
    return mesh;
}

// Bullet on its own: the same shapes in a collision world, asked pair by pair.
struct Reference {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    struct Touch final : btCollisionWorld::ContactResultCallback {
        bool touching = false;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (cp.getDistance() <= 0.0f) touching = true;
            return 0;
        }
    };

    // Order matters to Bullet's distance search: the mover is asked first.
    bool Touching(btCollisionObject& first, btCollisionObject& second) {
        Touch cb;
        world.contactPairTest(&first, &second, cb);
        return cb.touching;
    }
};

struct MeshParts {
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    btCollisionObject object;
};

class TriggerMeshReferenceTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TriggerMeshReferenceTest, BoxAgainstMeshTouchesWhereBulletSaysSo) {
    const bool bladeMoves = GetParam();
    std::mt19937 rng(bladeMoves ? 7713 : 9041);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    auto anyRotation = [&] { return Quat::Euler(180 * u(rng), 180 * u(rng), 180 * u(rng)); };

    // The blade: the scissors' box, 6 x 70 x 40 mm. Bullet keeps a margin
    // inside boxes of a fifth of the thinnest half extent (at most 4 cm) and
    // one of a millimetre around meshes.
    const Vec3 bladeSize{0.006f, 0.07f, 0.04f};
    GameObject* blade = Box("blade", {}, bladeSize, true);
    btBoxShape bladeShape(Bt(bladeSize * 0.5f));
    bladeShape.setMargin(0.2f * 0.003f);
    btCollisionObject bladeObject;
    bladeObject.setCollisionShape(&bladeShape);

    Reference ref;
    std::vector<GameObject*> strands;
    std::vector<std::unique_ptr<MeshParts>> parts;
    for (int i = 0; i < 5; ++i) {
        GameObject* s = engine.CreateObject("strand" + std::to_string(i));
        s->transform().SetPositionAndRotation({0.012f * static_cast<float>(i - 2), 0, 0}, anyRotation());
        std::shared_ptr<Mesh> mesh = StripMesh(rng);
        Record(s);
        auto* c = s->AddComponent<MeshCollider>();
        c->SetSharedMesh(mesh);
        c->SetIsTrigger(true);
        auto p = std::make_unique<MeshParts>();
        p->triangles = std::make_unique<btTriangleMesh>(true, false);
        const std::vector<uint32_t>& idx = mesh->subMeshes[0];
        for (size_t k = 0; k + 2 < idx.size(); k += 3)
            p->triangles->addTriangle(Bt(mesh->vertices[idx[k]]), Bt(mesh->vertices[idx[k + 1]]),
                                      Bt(mesh->vertices[idx[k + 2]]));
        p->shape = std::make_unique<btBvhTriangleMeshShape>(p->triangles.get(), true, true);
        p->shape->setMargin(0.001f);
        p->object.setCollisionShape(p->shape.get());
        strands.push_back(s);
        parts.push_back(std::move(p));
    }
    // Whichever side has the body is the one the world looks from.
    GameObject* mover = bladeMoves ? blade : strands[2];
    mover->AddComponent<Rigidbody>()->SetIsKinematic(true);

    const int trials = 600;
    int touching = 0, apart = 0, disagreements = 0;  // pairs
    for (int t = 0; t < trials; ++t) {
        const Vec3 at{0.035f * u(rng), 0.02f * u(rng), 0.006f * u(rng)};
        if (bladeMoves) {
            blade->transform().SetPositionAndRotation(at, anyRotation());
        } else {
            blade->transform().SetPositionAndRotation({}, anyRotation());
            strands[2]->transform().SetPositionAndRotation(at, anyRotation());
        }
        Steps(1);
        const Lines heard = Take();
        bladeObject.setWorldTransform(Bt(blade->transform()));
        for (size_t i = 0; i < strands.size(); ++i) {
            // Static strands meet only a blade with a body.
            const bool fromMesh = !bladeMoves && i == 2;
            if (!bladeMoves && !fromMesh) continue;
            parts[i]->object.setWorldTransform(Bt(strands[i]->transform()));
            const bool want =
                fromMesh ? ref.Touching(parts[i]->object, bladeObject) : ref.Touching(bladeObject, parts[i]->object);
            const std::string& name = strands[i]->name();
            const bool got = std::any_of(heard.begin(), heard.end(), [&](const std::string& line) {
                return line == name + " enter blade" || line == name + " stay blade";
            });
            (want ? touching : apart) += 1;
            if (got != want) ++disagreements;
        }
    }
    std::printf("%d touching, %d apart, %d disagree\n", touching, apart, disagreements);
    // Both outcomes are well represented, so a test that always says one
    // thing cannot pass; Bullet's search may round the other way on a pair
    // that sits on the edge of contact, nothing more.
    const int pairs = touching + apart;
    EXPECT_GT(touching, pairs / 5);
    EXPECT_GT(apart, pairs / 5);
    EXPECT_LE(disagreements, pairs / 200);
}

// A triangle mesh collider against a Bullet shape built the plain way, from
// a btTriangleMesh of the scaled corners of every triangle: the same bounds,
// and the same ray hits. The scales turn the mesh inside out and
// stretch it; the mesh has a vertex no triangle uses and a triangle that
// indexes past the vertices, which both must leave out.
TEST_F(PhysicsTest, MeshColliderBoundsAndRaysMatchBulletsOwnShape) {
    std::mt19937 rng(5151);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::shared_ptr<Mesh> mesh = StripMesh(rng);
    mesh->vertices.push_back({3, 3, 3});  // used by no triangle
    std::vector<uint32_t> tris = mesh->subMeshes[0];
    tris.insert(tris.end(), {0, 1, 999});
    mesh->SetTriangles(std::move(tris));

    const Vec3 scales[] = {{1, 1, 1}, {2, 0.5f, 1.5f}, {-1, 1, 1}, {1.2f, -0.7f, -2}};
    for (const Vec3& scale : scales) {
        GameObject* o = engine.CreateObject("strand");
        o->transform().SetPositionAndRotation({0.01f, -0.02f, 0.03f}, Quat::Euler(20, 40, 60));
        o->transform().SetLocalScale(scale);
        auto* c = o->AddComponent<MeshCollider>();
        c->SetSharedMesh(mesh);
        c->SetIsTrigger(true);

        btTriangleMesh plain(true, false);
        const bool mirrored = scale.x * scale.y * scale.z < 0.0f;
        const std::vector<uint32_t>& idx = mesh->subMeshes[0];
        for (size_t k = 0; k + 2 < idx.size(); k += 3) {
            uint32_t a = idx[k], b = idx[k + 1], d = idx[k + 2];
            if (a >= mesh->vertices.size() || b >= mesh->vertices.size() || d >= mesh->vertices.size()) continue;
            if (mirrored) std::swap(b, d);
            plain.addTriangle(Bt(Vec3::Scale(mesh->vertices[a], scale)), Bt(Vec3::Scale(mesh->vertices[b], scale)),
                              Bt(Vec3::Scale(mesh->vertices[d], scale)), false);
        }
        btBvhTriangleMeshShape shape(&plain, true, true);
        shape.setMargin(0.001f);
        const Quat q = o->transform().rotation();
        const btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), Bt(o->transform().position()));
        btCollisionObject object;
        object.setCollisionShape(&shape);
        object.setWorldTransform(pose);

        btVector3 lo, hi;
        shape.getAabb(pose, lo, hi);
        const Bounds b = c->bounds();
        const btVector3 centre = (lo + hi) * 0.5f, extents = (hi - lo) * 0.5f;
        EXPECT_EQ(b.center, (Vec3{centre.x(), centre.y(), centre.z()}));
        EXPECT_EQ(b.extents, (Vec3{extents.x(), extents.y(), extents.z()}));
        const float pad = 1e-5f * std::max({1.0f, std::fabs(lo.x()), std::fabs(lo.y()), std::fabs(lo.z()),
                                            std::fabs(hi.x()), std::fabs(hi.y()), std::fabs(hi.z())});

        int hits = 0, mismatches = 0;
        for (int r = 0; r < 400; ++r) {
            // Rays at a point of the strip from either side, from outside
            // its box, so that the world hands Bullet the stretch the box
            // cuts from the ray.
            const size_t k = 3 * (rng() % (idx.size() / 3 - 1));
            const float s1 = 0.5f + 0.5f * u(rng), s2 = (1.0f - s1) * (0.5f + 0.5f * u(rng));
            const Vec3 at = mesh->vertices[idx[k]] * (1.0f - s1 - s2) + mesh->vertices[idx[k + 1]] * s1 +
                            mesh->vertices[idx[k + 2]] * s2;
            const Vec3 target = o->transform().TransformPoint(at);
            const Vec3 from = target + Vec3{u(rng), u(rng), u(rng)}.normalized() * 0.4f;
            RaycastHit got;
            const bool hit = c->Raycast(Ray{from, target - from}, got, 1.0f);
            // Bullet on the stretch of the ray inside the (padded) box.
            const Vec3 dir = (target - from) / (target - from).magnitude();
            float enter = 0.0f, exit = 1.0f;
            for (int i = 0; i < 3; ++i) {
                if (dir[i] == 0.0f) continue;
                const float inv = 1.0f / dir[i];
                float t1 = (lo[i] - pad - from[i]) * inv, t2 = (hi[i] + pad - from[i]) * inv;
                if (t1 > t2) std::swap(t1, t2);
                enter = std::max(enter, t1);
                exit = std::min(exit, t2);
            }
            bool want = false;
            float distance = 0;
            if (enter <= exit) {
                const btVector3 a = Bt(from + dir * enter), z = Bt(from + dir * exit);
                btCollisionWorld::ClosestRayResultCallback cb(a, z);
                cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
                btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), a),
                                                btTransform(btQuaternion::getIdentity(), z), &object, &shape, pose, cb);
                want = cb.hasHit() && cb.m_closestHitFraction > 0.0f;
                distance = enter + cb.m_closestHitFraction * (exit - enter);
            }
            hits += hit;
            if (hit != want || (hit && std::fabs(got.distance - distance) > 1e-6f)) ++mismatches;
        }
        EXPECT_EQ(mismatches, 0) << "scale " << scale.x << ", " << scale.y << ", " << scale.z;
        EXPECT_GT(hits, 100);
        engine.Destroy(o);
        Steps(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, TriggerMeshReferenceTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? std::string("BladeMoves") : std::string("StrandMoves");
                         });

}  // namespace
}  // namespace physics_test
