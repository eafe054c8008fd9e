#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Renderer;

/// Which renderers a still layer holds, for the render queue: those of `generation` (nonzero),
/// drawn into it with its shadows in frame `baked`, or added on top later, `joining` (nonzero)
/// being the frame whose additions are drawn now.
struct StillMembers {
    std::uint64_t generation = 0;
    std::uint64_t baked = 0;
    std::uint64_t joining = 0;
};

/// Decides, frame by frame, which renderers one camera draws from its cached still layer:
/// those that have looked the same for a while (frozen candies, a podium, a backdrop). The
/// layer stays valid while the view and all its members stay the same; new still renderers
/// are drawn live until a few gather, and are then drawn on top of the layer as it is. Only a
/// new view or a member that changes makes the whole layer be drawn again.
class StillSet {
public:
    enum class Action {
        Off,     // draw everything live
        Use,     // composite the layer, draw the rest live
        Redraw,  // draw the whole layer again, then as Use
        Add,     // draw the joining renderers into the layer, then as Use
    };
    /// Frames a renderer must look the same before it can join the layer.
    static constexpr std::uint64_t kStillFrames = 20;
    /// Still renderers waiting outside the layer that are added to it at once...
    static constexpr int kAddGroup = 4;
    /// ...or after this many frames since the last addition.
    static constexpr std::uint64_t kAddAfter = 30;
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
    /// Renderers whose stillGeneration equals this (and nonzero) are in the layer.
    std::uint64_t generation() const { return generation_; }
    /// The layer's members as the last Update left them.
    StillMembers layer() const { return {generation_, baked_, joining_}; }
    int members() const { return members_; }
    /// Forgets the layer (it is drawn again when the view is steady).
    void Reset() { generation_ = 0, members_ = 0, joining_ = 0; }

    /// What of a renderer the picture depends on besides its pose: being on, its layer, mesh,
    /// materials and overrides.
    static std::uint64_t Stamp(const Renderer& renderer);
    /// True when `renderer` has left the pose it came to rest in (which it then takes as new).
    static bool Moved(Renderer& renderer);

private:
    std::uint64_t generation_ = 0;
    std::uint64_t viewKey_ = 0, lastViewKey_ = 0;
    std::uint64_t baked_ = 0, joining_ = 0, addedAt_ = 0;
    int members_ = 0;
};

}  // namespace engine
