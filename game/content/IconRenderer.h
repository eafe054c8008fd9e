#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/content/Catalogue.h"
#include "game/levels/ItemType.h"

namespace engine {
class Camera;
class GameObject;
class RenderTexture;
class Texture2D;
}  // namespace engine

namespace game {

class ContentLibrary;

/// Renders the catalogue's items as square icons with a transparent background: each model
/// alone, framed to fill the picture, seen a little from above. Needs graphics.
class IconRenderer {
public:
    explicit IconRenderer(int size);
    ~IconRenderer();
    IconRenderer(const IconRenderer&) = delete;
    IconRenderer& operator=(const IconRenderer&) = delete;

    /// The icon of item `index` of a kind in `library`; nullptr when there is no such item.
    std::shared_ptr<engine::Texture2D> Render(const ContentLibrary& library, ItemType type, int index);
    /// The icon of any model placed at the origin (it is moved to the icon layer).
    std::shared_ptr<engine::Texture2D> RenderModel(engine::GameObject& model, float pitchDegrees);
    /// A background's picture as a rounded tile.
    std::shared_ptr<engine::Texture2D> RenderBackground(const BackgroundModel& background) const;
    /// The slices picture of the n `icons` (all of one size): slice i of icon i side by side,
    /// laid out as ItemIcons::SliceOf says; nullptr when the icons differ in size or one is missing.
    static std::shared_ptr<engine::Texture2D> Slices(
        const std::vector<std::shared_ptr<engine::Texture2D>>& icons);

    /// Writes every item's icon of `library` into `dir` (ItemIcons file names), and the
    /// backgrounds' slices picture; `progress` gets (done, total). Returns the number of
    /// icons written; false in `ok` if a file failed.
    static int RenderAll(const ContentLibrary& library, const std::string& dir, int size, bool& ok,
                         const std::function<void(int, int)>& progress = {});

private:
    int size_;
    engine::GameObject* stage_ = nullptr;
    engine::Camera* camera_ = nullptr;
    std::shared_ptr<engine::RenderTexture> target_;
};

}  // namespace game
