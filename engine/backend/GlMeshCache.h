#pragma once
// The GPU copies of the frame's mesh records. Meshes that share a material
// and a layer are merged into batches of many members drawn in one call,
// each member placed by its own matrices in the batch's palette; moving a
// member rewrites the palette only, and changing one re-merges only its
// batch. Records marked to draw on their own (meshes rebuilt on the CPU,
// mirrors) keep buffers of their own. Entries live while their record comes
// every frame and are keyed by its id. Private to the backend; needs a
// current GL 3.3 context.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/backend/GlResources.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class GlMeshCache {
public:
    struct Chunk;
    struct Group;

    struct Entry {
        uint64_t id = 0;
        bool single = false;  // drawn on its own
        bool mirror = false;
        MeshPtr meshKeep;  // keeps a shared mesh alive so its address stays unique
        const Mesh* mesh = nullptr;
        uint64_t meshVersion = 0;
        Bounds localBounds;
        uint64_t transformVersion = 0;
        Mat4 world;
        std::vector<MaterialPtr> materials;
        int layer = 0;
        std::vector<Chunk*> chunks;  // one per drawn sub-mesh, batched entries only
        uint64_t seenFrame = 0;
        // Drawn on its own: one buffer for every sub-mesh, each drawing its range.
        GpuMesh gpu;
        Palette palette;
        std::vector<std::pair<uint32_t, uint32_t>> subRanges;  // first index, count
        uint64_t gpuVersion = ~0ull;
        const Mesh* gpuMesh = nullptr;
        uint64_t paletteVersion = ~0ull;
        Bounds worldBounds;
        RenderTarget reflection;  // mirrors: what they show
    };

    struct Member {
        Entry* entry;
        int subMesh;
    };

    struct Chunk {
        Group* group = nullptr;
        std::vector<Member> members;
        size_t vertexCount = 0;
        GpuMesh gpu;
        Palette palette;
        bool geometryDirty = true;
        bool matricesDirty = true;
        Bounds bounds;
    };

    struct Group {
        MaterialPtr material;
        int layer = 0;
        std::vector<std::unique_ptr<Chunk>> chunks;
    };

    struct GroupKey {
        const Material* material;
        int layer;
        bool operator==(const GroupKey&) const = default;
    };
    struct GroupKeyHash {
        size_t operator()(const GroupKey& k) const {
            return std::hash<const void*>()(k.material) ^ (static_cast<size_t>(k.layer) * 0x9e3779b97f4a7c15ull);
        }
    };

    using Entries = std::unordered_map<uint64_t, std::unique_ptr<Entry>>;
    using Groups = std::unordered_map<GroupKey, std::unique_ptr<Group>, GroupKeyHash>;

    // Brings the cache to this frame's records: new entries are made, gone
    // ones freed, changed batches re-merged. Returns how many were re-merged.
    int Update(const std::vector<MeshDraw>& meshes);
    // Brings the buffers and palette of an entry drawn on its own up to date.
    void PrepareSingle(Entry& e);
    // Frees every GL object.
    void Release();

    const Entries& entries() const { return entries_; }
    const Groups& groups() const { return groups_; }
    Entry* Find(uint64_t id);

private:
    Group& GroupFor(const MaterialPtr& m, int layer);
    void Detach(Entry& e);
    void Attach(Entry& e);
    void Forget(Entry& e);
    void AppendMesh(const Mesh& m, int subMesh, float member, std::vector<GpuVertex>& verts,
                    std::vector<uint32_t>& idx);
    void MergeChunk(Chunk& c);
    void UploadChunkMatrices(Chunk& c);

    Entries entries_;
    Groups groups_;
    uint64_t frameNo_ = 0;
    std::vector<GpuVertex> scratchVerts_;
    std::vector<uint32_t> scratchIdx_;
    std::vector<float> scratchTexels_;
    std::vector<int32_t> remap_;
};

}  // namespace engine
