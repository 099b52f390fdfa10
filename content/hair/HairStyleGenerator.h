#pragma once
// Procedural hairstyles around a customer's head.
//
// A style is a tree under the head:
//
//   <name>                      HairStyle, inactive until the customer picks it
//     Sides
//       SingleMesh_<side>       the side's strands merged into one drawn mesh
//       Pieces_<side>           the side's strands as separate sliceable pieces
//         [Tufts_0..3]          the densest styles author four flat groups that
//                               SetHairHierarchy gathers into tufts at start
//     Styling                   short target-style pieces, hidden after 5 s,
//                               shown again where a tool passes
//     Nape                      fuzz the trimmer takes off
//     ShavingPatches            patches that take foam and then the razor
//
// A strand is a thin strip: its root at the scalp (the piece's pivot), then
// segments growing longer towards the tip, falling under their weight. Its
// local +y runs from root to tip so its box trigger hugs it. Strands carry
// the cutting side's tag for the mesh-cut trigger, a trigger box, and a
// small-piece check. Sides are quarters of the scalp round the head: 0 the
// customer's left (-x), 1 right (+x), 2 front (fringe and front of the
// crown), 3 back.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"

namespace engine {
class MeshRenderer;
}  // namespace engine

namespace salon {
class HairStyle;
class Triggerr1;
}  // namespace salon

namespace salon::content {

struct HairStyleRecipe {
    std::string name;
    uint32_t seed = 1;
    int strands = 2000;          // sliceable strands over all four sides
    float length = 0.12f;        // mean strand length, world units
    float lengthJitter = 0.25f;  // +- share of the length
    int segments = 8;
    float width = 0.009f;
    float fall = 0.1f;                         // share of the length a strand stands off the scalp before lying down
    engine::Vec3 comb = engine::Vec3::down();  // the way strands lie along the scalp
    float clumping = 0.6f;                     // how far neighbouring strands gather into locks at the tip, 0 to 1
    int stylingPieces = 120;
    // Hair only the trimmer takes off, in short tufts: fuzz at the nape,
    // sideburns in front of each ear, and the clipper band of a short back
    // and sides, where the strands give way to stubble.
    int napePieces = 0;
    int sideburnPieces = 0;  // per side
    int clipperPieces = 0;
    float clipperTop = 0.3f;    // the band reaches up to this height of the scalp (its direction's y)
    bool clipperAround = true;  // round the back too; else the sides only
    int shavingPatches = 0;     // per side, left and right, at the temples
    bool tufts = false;         // author four groups per side for SetHairHierarchy
};

struct HairMaterials {
    engine::MaterialPtr hair;  // shared by every strand, drawn as strands: its colour is the customer's hair colour
    engine::MaterialPtr cap;   // faces of cuts (none on flat strips, kept for thicker pieces)
    engine::MaterialPtr styling;
    engine::MaterialPtr stubble;  // unfoamed shaving patch
    engine::MaterialPtr foam;
    // Defaults that read well on the generated head.
    static HairMaterials Default();
};

struct BuiltHairStyle {
    HairStyle* style = nullptr;
    engine::GameObject* root = nullptr;
    std::array<engine::GameObject*, 4> singleMesh{};
    std::array<engine::GameObject*, 4> multiMesh{};
    std::vector<Triggerr1*> patches;
    std::vector<engine::GameObject*> trimmerPieces;  // nape, sideburns and clipper band
    int pieces = 0;                                  // sliceable strands
};

inline constexpr const char* kCutSideTags[4] = {"LeftCut", "RightCut", "UpCut", "DownCut"};
// Tags the tools' colliders carry; the hair pieces list them.
inline constexpr const char* kScissorTag = "Scissor";
inline constexpr const char* kRazorTag = "Razor";
inline constexpr const char* kTrimmerTag = "Trimmer";
inline constexpr const char* kBrushTag = "Brush";

// A built style's chunks per cutting side: the merged mesh and the pieces.
struct HairChunks {
    std::array<engine::GameObject*, 4> single{};
    std::array<engine::GameObject*, 4> multi{};
};
HairChunks FindHairChunks(engine::GameObject& styleRoot);

// What a finished cut leaves of a built style: the renderers of the
// scalp's hair-coloured base and of the styling pieces, drawn or not; the
// hair that must go (strands, trimmer tufts, shaving patches) is left out.
std::vector<engine::MeshRenderer*> FinishedCutRenderers(engine::GameObject& styleRoot);

// Registers the tags the hair and its tools use.
void RegisterHairTags();

// Builds the style under `head` (whose origin is the centre of a head of
// radius `headRadius`). The style starts inactive with side 0 cuttable.
BuiltHairStyle BuildHairStyle(engine::Engine& engine, engine::Transform& head, const HairStyleRecipe& recipe,
                              const HairMaterials& materials, float headRadius = 0.11f);

// The styles customers choose from, from a short crop to the densest mane
// of about 8000 pieces.
std::vector<HairStyleRecipe> StandardHairStyles();

}  // namespace salon::content
