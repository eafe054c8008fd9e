#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class ScrollRect;
class Template;
class Text;
class Transform;
}  // namespace engine

namespace game {

class UIDotsPager;
class UISwitcher;

/// The challenge select screen: pages of twelve slots, each level played, playable or locked;
/// a tap starts a level, replays one after a video offer, or says what opens it.
class ChallengeLevelSelect : public engine::Component {
public:
    static constexpr int LEVELS_PER_GRID = 12;
    static constexpr int LEVELS_AHEAD = 1;

    engine::Ref<UIDotsPager> pager;
    /// The pop-up that explains a locked slot; triggered with "info".
    engine::Ref<engine::Animator> animatorItemInfo;
    engine::Ref<engine::Text> animatorItemInfoText;
    engine::Ref<UISwitcher> switcherLevels;
    engine::Ref<engine::Transform> contentTransform;
    /// One page: a grid that lays out twelve slots.
    const engine::Template* gridPrefab = nullptr;
    /// One slot, carrying a ChallengeLevelSlot.
    const engine::Template* itemPrefab = nullptr;
    int MENU_LEVEL_INDEX = 0;
    int GAME_LEVEL_INDEX = 1;
    int GAME_CHALLENGE_LEVEL_INDEX = 3;
    /// Width of a page, for showing the current one.
    float pageWidth = 1080.0f;
    /// Slides the pages under a swipe; without it the content jumps to the chosen page.
    engine::Ref<engine::ScrollRect> scrollRect;

    /// Open challenge levels at the current absolute level index, never more than the list holds.
    static int AvailableLevels();

    void OnLevelSelected(int levelIndex, int state);
    void StartChallengeLevel(int levelIndex, bool showAdd);
    void REWARDED_VIDEO_SHOW();
    void ON_REWARDER_SUCCESS();
    void ON_REWARDER_FAILED();
    void GoHome();
    void GoBack();
    void OnPageChanged(int page);
    int pages() const { return _pages; }

    void Start() override;

private:
    int _pages = 0;
    bool _started = false;  // the first page shows at once, later ones slide
};

}  // namespace game
