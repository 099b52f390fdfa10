/*
 * Keeps the meshes of a frame in GPU buffers from one frame to the next, merging those that share
 * a material and layer into chunks. Update matches draws to entries by id, moves changed entries
 * between chunks, and then rebuilds only the chunks marked dirty. Draws that ask for their own
 * buffers stay out of the chunks and are filled by PrepareSingle after Update. Entries and chunks
 * point at each other, so an entry must be detached before it is erased or its mesh is replaced.
 */
#include "engine/backend/GlMeshCache.h"

#include <algorithm>

namespace engine {
namespace {

// Members merged into one batch. Small enough that rebuilding a batch after
// one piece of hair is cut stays cheap, large enough that a head full of
// pieces is a handful of draw calls.
constexpr size_t kChunkMembers = 1280;
// 262144 vertices. A chunk at 200000 does not take a mesh of 70000, which starts a new one; a
// single mesh above the limit still gets a chunk to itself.
constexpr size_t kChunkVertices = 1u << 18;

// The count is compared first, so std::equal does not read past the draw's materials.
bool SameMaterials(const std::vector<MaterialPtr>& kept, const MeshDraw& d) {
    return kept.size() == d.materialCount && std::equal(kept.begin(), kept.end(), d.materials);
}

}  // namespace

GlMeshCache::Entry* GlMeshCache::Find(uint64_t id) {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second.get();
}

// Groups live on the heap, so the pointer each chunk keeps to its group holds while the map
// changes.
GlMeshCache::Group& GlMeshCache::GroupFor(const MaterialPtr& m, int layer) {
    auto& g = groups_[GroupKey{m.get(), layer}];
    if (!g) {
        g = std::make_unique<Group>();
        g->material = m;
        g->layer = layer;
    }
    return *g;
}

// Takes one member out for each chunk listed, so an entry with two sub-meshes in one chunk is
// listed twice and loses both. Moving the last member into the gap changes its number, which is
// stored in the vertices, so the chunk has to be merged again.
void GlMeshCache::Detach(Entry& e) {
    for (Chunk* c : e.chunks) {
        auto& ms = c->members;
        for (size_t i = 0; i < ms.size(); ++i)
            if (ms[i].entry == &e) {
                // The mesh may have changed size since it was attached; the limit keeps the
                // unsigned count from wrapping below zero.
                c->vertexCount -= std::min(c->vertexCount, e.mesh ? e.mesh->vertices.size() : 0);
                ms[i] = ms.back();
                ms.pop_back();
                break;
            }
        c->geometryDirty = true;
    }
    e.chunks.clear();
}

// Adds one member per sub-mesh that has both a material and triangles. Only the group's newest
// chunk is tried, so gaps in older ones are not refilled.
void GlMeshCache::Attach(Entry& e) {
    if (!e.mesh || e.single) return;
    size_t verts = e.mesh->vertices.size();
    int subs = std::min(e.mesh->subMeshCount(), static_cast<int>(e.materials.size()));
    for (int s = 0; s < subs; ++s) {
        if (!e.materials[static_cast<size_t>(s)] || e.mesh->subMeshes[static_cast<size_t>(s)].empty()) continue;
        Group& g = GroupFor(e.materials[static_cast<size_t>(s)], e.layer);
        Chunk* target = nullptr;
        if (!g.chunks.empty()) {
            Chunk* last = g.chunks.back().get();
            if (last->members.size() < kChunkMembers && last->vertexCount + verts <= kChunkVertices) target = last;
        }
        if (!target) {
            g.chunks.push_back(std::make_unique<Chunk>());
            target = g.chunks.back().get();
            target->group = &g;
        }
        target->members.push_back({&e, s});
        target->vertexCount += verts;
        target->geometryDirty = true;
        e.chunks.push_back(target);
    }
}

void GlMeshCache::Forget(Entry& e) {
    Detach(e);
    e.gpu.Destroy();
    e.palette.Destroy();
    e.reflection.Destroy();
}

// Returns how many chunks were merged again, which is 0 when meshes only moved.
int GlMeshCache::Update(const std::vector<MeshDraw>& meshes) {
    ++frameNo_;
    size_t seen = 0;
    for (const MeshDraw& d : meshes) {
        auto& slot = entries_[d.id];
        if (!slot) {
            slot = std::make_unique<Entry>();
            slot->id = d.id;
        }
        Entry& e = *slot;
        e.seenFrame = frameNo_;
        ++seen;
        bool single = (d.flags & MeshDraw::kOwnBuffers) != 0;
        bool mirror = (d.flags & MeshDraw::kMirror) != 0;
        // Any of these changes what is in the merged vertices or which chunk they belong to. A new
        // transform alone takes the cheaper branch below, where only matrices are uploaded.
        bool rebuild = single != e.single || mirror != e.mirror || d.mesh != e.mesh || d.meshVersion != e.meshVersion ||
                       d.layer != e.layer || !SameMaterials(e.materials, d);
        if (rebuild) {
            Detach(e);
            e.single = single;
            e.mirror = mirror;
            e.meshKeep = d.sharedMesh ? *d.sharedMesh : nullptr;
            e.mesh = d.mesh;
            e.meshVersion = d.meshVersion;
            if (d.mesh) e.localBounds = d.mesh->bounds();
            e.layer = d.layer;
            e.materials.assign(d.materials, d.materials + d.materialCount);
            e.transformVersion = d.worldVersion;
            e.world = d.world;
            Attach(e);
        } else if (d.worldVersion != e.transformVersion) {
            e.transformVersion = d.worldVersion;
            e.world = d.world;
            for (Chunk* c : e.chunks) c->matricesDirty = true;
        }
    }
    // Equal counts mean that no entry went undrawn, given that each id comes once in the list, so
    // the sweep is skipped.
    if (seen != entries_.size()) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second->seenFrame != frameNo_) {
                Forget(*it->second);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Rebuild what changed; drop empty batches and groups.
    int rebuilt = 0;
    for (auto git = groups_.begin(); git != groups_.end();) {
        Group& g = *git->second;
        for (size_t i = 0; i < g.chunks.size();) {
            Chunk& c = *g.chunks[i];
            if (c.members.empty()) {
                c.gpu.Destroy();
                c.palette.Destroy();
                g.chunks.erase(g.chunks.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            // Merging comes first because it marks the matrices dirty: they must follow the new
            // member order.
            if (c.geometryDirty) {
                MergeChunk(c);
                ++rebuilt;
            }
            if (c.matricesDirty) UploadChunkMatrices(c);
            ++i;
        }
        if (g.chunks.empty()) git = groups_.erase(git);
        else ++git;
    }
    return rebuilt;
}

// Appends one sub-mesh, copying only the vertices its triangles use, each once. With 100 vertices
// already there, a triangle 0, 2, 3 is stored as 100, 101, 102 and vertex 1 is left out. Missing
// normals and texture coordinates become zero, missing colours white.
void GlMeshCache::AppendMesh(const Mesh& m, int subMesh, float member, std::vector<GpuVertex>& verts,
                             std::vector<uint32_t>& idx) {
    const auto& tris = m.subMeshes[static_cast<size_t>(subMesh)];
    size_t n = m.vertices.size();
    remap_.assign(n, -1);
    bool hasN = m.normals.size() == n, hasUv = m.uv.size() == n, hasC = m.colors.size() == n;
    // Leftover indices that do not fill a triangle are dropped: 7 become 6.
    size_t whole = tris.size() - tris.size() % 3;
    for (size_t i = 0; i < whole; i += 3) {
        if (tris[i] >= n || tris[i + 1] >= n || tris[i + 2] >= n) continue;  // bad indices are skipped
        for (size_t k = 0; k < 3; ++k) {
            uint32_t v = tris[i + k];
            if (remap_[v] < 0) {
                remap_[v] = static_cast<int32_t>(verts.size());
                GpuVertex g{};
                g.pos[0] = m.vertices[v].x;
                g.pos[1] = m.vertices[v].y;
                g.pos[2] = m.vertices[v].z;
                if (hasN) {
                    g.nrm[0] = m.normals[v].x;
                    g.nrm[1] = m.normals[v].y;
                    g.nrm[2] = m.normals[v].z;
                }
                if (hasUv) {
                    g.uv[0] = m.uv[v].x;
                    g.uv[1] = m.uv[v].y;
                }
                Color c = hasC ? m.colors[v] : Color::white();
                g.col[0] = ToByte(c.r);
                g.col[1] = ToByte(c.g);
                g.col[2] = ToByte(c.b);
                g.col[3] = ToByte(c.a);
                g.member = member;
                verts.push_back(g);
            }
            idx.push_back(static_cast<uint32_t>(remap_[v]));
        }
    }
}

// A member's position in the list is written into its vertices and is also its place in the matrix
// palette.
void GlMeshCache::MergeChunk(Chunk& c) {
    scratchVerts_.clear();
    scratchIdx_.clear();
    for (size_t i = 0; i < c.members.size(); ++i)
        AppendMesh(*c.members[i].entry->mesh, c.members[i].subMesh, static_cast<float>(i), scratchVerts_, scratchIdx_);
    c.gpu.Upload(scratchVerts_, scratchIdx_);
    c.geometryDirty = false;
    c.matricesDirty = true;
}

void GlMeshCache::UploadChunkMatrices(Chunk& c) {
    scratchTexels_.clear();
    scratchTexels_.reserve(c.members.size() * kTexelsPerMember * 4);
    bool first = true;
    for (const Member& m : c.members) {
        const Mat4& w = m.entry->world;
        AppendMatrices(scratchTexels_, w);
        Bounds b = WorldBounds(m.entry->localBounds, w);
        // The first box is taken as it is, so the chunk's old bounds do not linger in the new
        // ones.
        if (first) {
            c.bounds = b;
            first = false;
        } else {
            c.bounds.Encapsulate(b.min());
            c.bounds.Encapsulate(b.max());
        }
    }
    c.palette.Upload(scratchTexels_);
    c.matricesDirty = false;
}

void GlMeshCache::PrepareSingle(Entry& e) {
    if (!e.mesh) return;
    if (e.gpuMesh != e.mesh || e.gpuVersion != e.mesh->version()) {
        scratchVerts_.clear();
        scratchIdx_.clear();
        e.subRanges.clear();
        // Sub-meshes share one buffer; each draws its own index range.
        for (int s = 0; s < e.mesh->subMeshCount(); ++s) {
            size_t start = scratchIdx_.size();
            AppendMesh(*e.mesh, s, 0.0f, scratchVerts_, scratchIdx_);
            // Stored as start and count: sub-meshes of 36 and 12 indices give (0, 36) and (36,
            // 12).
            e.subRanges.emplace_back(static_cast<uint32_t>(start), static_cast<uint32_t>(scratchIdx_.size() - start));
        }
        e.gpu.Upload(scratchVerts_, scratchIdx_);
        e.gpuMesh = e.mesh;
        e.gpuVersion = e.mesh->version();
        e.worldBounds = WorldBounds(e.mesh->bounds(), e.world);
    }
    // The buffer test covers the first upload, when the two versions may already be equal.
    if (e.paletteVersion != e.transformVersion || !e.palette.buffer) {
        scratchTexels_.clear();
        AppendMatrices(scratchTexels_, e.world);
        e.palette.Upload(scratchTexels_);
        e.paletteVersion = e.transformVersion;
        e.worldBounds = WorldBounds(e.mesh->bounds(), e.world);
    }
}

void GlMeshCache::Release() {
    // Entries go before the groups, because Forget reaches into the chunks they belong to.
    for (auto& [id, e] : entries_) Forget(*e);
    entries_.clear();
    for (auto& [k, g] : groups_)
        for (auto& c : g->chunks) {
            c->gpu.Destroy();
            c->palette.Destroy();
        }
    groups_.clear();
}

}  // namespace engine
