#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Bounds.h"

namespace engine {

class Camera;
class Renderer;

/// Decides, frame by frame, which renderers one camera draws from its cached still layer:
/// those that have looked the same for a while (frozen candies, a podium, a backdrop). New
/// still renderers are drawn live until a few gather, and members that change leave; either
/// way only the part of the layer they touch is drawn again. Only a new view makes the whole
/// layer be drawn again.
class StillSet {
public:
    enum class Action {
        Off,     // draw everything live
        Use,     // composite the layer, draw the rest live
        Redraw,  // draw the whole layer again, then as Use
        Patch,   // draw again where members joined or left (dirty()), then as Use
    };
    /// Frames a renderer must look the same before it can join the layer.
    static constexpr std::uint64_t kStillFrames = 10;
    /// Still renderers waiting outside the layer that join it at once... (a patch costs about
    /// as much small as large, so newcomers gather in few and large groups)
    static constexpr int kJoinGroup = 16;
    /// ...or after this many frames since the last patch.
    static constexpr std::uint64_t kJoinAfter = 90;
    /// Fewer members than this are not worth a layer.
    static constexpr int kMinMembers = 8;
    /// A renderer that strays less than this fraction of its size from where it came to rest
    /// still stands still: settling bodies creep by slivers, and a sliver is not worth a redraw.
    static constexpr float kPoseTolerance = 0.02f;

    /// Looks at the renderers `camera` sees in frame `frame`; `viewKey` is a hash of all else
    /// the layer's picture depends on (view, projection, target size, light). On Redraw the
    /// members' generation is the new generation().
    Action Update(const Camera& camera, const std::vector<Renderer*>& renderers, std::uint64_t viewKey,
                  std::uint64_t frame);
    /// A renderer going away (disabled or destroyed): if a member, where it was is dirty.
    void Leave(Renderer& renderer);
    /// Where shadow casters (renderers casting, in a layer of `casterMask`) can join by a patch:
    /// inside `box` as `view` sees it (the kept shadow map's fit); others are drawn live until
    /// as many gather, or as long passes, as for a patch, and then the whole layer is drawn again.
    void SetJoinRegion(const glm::mat4& view, const Bounds& box, unsigned casterMask) {
        joinView_ = view, joinBox_ = box, casterMask_ = casterMask, region_ = true;
    }
    /// Renderers whose stillGeneration equals this (and nonzero) are in the layer.
    std::uint64_t generation() const { return generation_; }
    /// A renderer that joined or left the layer: where it is (or was), and whether it joined
    /// casting shadows; the renderer itself when it joined (it may be gone when it left).
    struct Change {
        Bounds box;
        bool castsIn = false;
        const Renderer* joined = nullptr;
    };
    /// What joined or left the layer in the last Update.
    const std::vector<Change>& dirty() const { return dirty_; }
    int members() const { return members_; }
    /// Forgets the layer (it is drawn again when the view is steady).
    void Reset() {
        generation_ = 0, members_ = 0, region_ = false, casterMask_ = ~0u;
        left_.clear(), dirty_.clear();
    }

    /// What of a renderer the picture depends on besides its pose: being on, its layer, mesh,
    /// materials and overrides.
    static std::uint64_t Stamp(const Renderer& renderer);
    /// True when `renderer` has left the pose it came to rest in (which it then takes as new).
    static bool Moved(Renderer& renderer);

private:
    std::uint64_t generation_ = 0;
    std::uint64_t viewKey_ = 0, lastViewKey_ = 0;
    std::uint64_t patchedAt_ = 0;
    int members_ = 0;
    bool MayJoin(Renderer& r) const;
    bool Casts(const Renderer& r) const;
    glm::mat4 joinView_{1};
    Bounds joinBox_;
    unsigned casterMask_ = ~0u;
    bool region_ = false;
    std::vector<Change> left_;   // gathered by Leave until the next Update
    std::vector<Change> dirty_;  // what the last Update found
};

}  // namespace engine
