#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Renderer;

/// Decides, frame by frame, which renderers one camera draws from its cached still layer:
/// those that have looked the same for a while (frozen candies, a podium, a backdrop). The
/// layer stays valid while the view and all its members stay the same; new still renderers
/// are drawn live until enough of them gather, so the layer is redrawn for a group, not for
/// each one.
class StillSet {
public:
    enum class Action {
        Off,     // draw everything live
        Use,     // composite the layer, draw the rest live
        Redraw,  // draw the layer again (its members are new), then as Use
    };
    /// Frames a renderer must look the same before it can join the layer.
    static constexpr std::uint64_t kStillFrames = 20;
    /// Still renderers waiting outside the layer that make it redraw at once...
    static constexpr int kRedrawGroup = 12;
    /// ...or after this many frames since the last redraw.
    static constexpr std::uint64_t kRedrawAfter = 90;
    /// Fewer members than this are not worth a layer.
    static constexpr int kMinMembers = 8;

    /// Looks at the renderers `camera` sees in frame `frame`; `viewKey` is a hash of all else
    /// the layer's picture depends on (view, projection, target size, light). On Redraw the
    /// members' generation is the new generation().
    Action Update(const Camera& camera, const std::vector<Renderer*>& renderers, std::uint64_t viewKey,
                  std::uint64_t frame);
    /// Renderers whose stillGeneration equals this (and nonzero) are in the layer.
    std::uint64_t generation() const { return generation_; }
    int members() const { return members_; }
    /// Forgets the layer (it is drawn again when the view is steady).
    void Reset() { generation_ = 0, members_ = 0; }

    /// What of a renderer the picture depends on: moving, retinting, another mesh or material.
    static std::uint64_t Stamp(const Renderer& renderer);

private:
    std::uint64_t generation_ = 0;
    std::uint64_t viewKey_ = 0, lastViewKey_ = 0;
    std::uint64_t redrawnAt_ = 0;
    int members_ = 0;
};

}  // namespace engine
