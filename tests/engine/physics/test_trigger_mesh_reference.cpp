// Trigger contact between a box and a triangle mesh against Bullet's own
// pair test. The world walks a mesh's triangles itself and stops at the first
// that touches; the contact it reports must be the one Bullet's mesh pair
// test reports for the same shapes (a box with the world's margin, a mesh
// with its margin) at the same poses. Blade-sized boxes are put at random
// near hair-like strips, so many pairs sit in the last millimetre where the
// margins and Bullet's distance search decide, whichever side moves.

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

INSTANTIATE_TEST_SUITE_P(Sides, TriggerMeshReferenceTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                             return param.param ? std::string("BladeMoves") : std::string("StrandMoves");
                         });

}  // namespace
}  // namespace physics_test
