/*
 * Builds the pages of challenge slots in Start and turns a slot press into a locked notice, a
 * direct start or a start by way of a video offer. One count of available levels decides both the
 * number of pages and which slots are open. The pager moves the pages through OnPageChanged, while
 * a swipe reports back to the pager. The chosen level is stored in ChallengeLevels before the
 * scene changes.
 */
#include "game/modes/ChallengeLevelSelect.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/SceneManager.h"
#include "game/levels/ChallengeLevels.h"
#include "game/levels/Levels.h"
#include "game/modes/ChallengeLevelSlot.h"
#include "game/modes/GameChallengeLevel.h"
#include "game/services/AdManager.h"
#include "game/ui/UIDotsPager.h"

namespace game {

// Without a ChallengeLevels instance the count is 0, which gives one page of locked slots.
int ChallengeLevelSelect::AvailableLevels() {
    const int open =
        ChallengeLevels::GetChallengeLevelsCountAtAbsoluteLevelIndex(Levels::AbsoluteLevelIndex());
    ChallengeLevels* list = ChallengeLevels::Instance();
    // Slots past the end of the list must not start a level: they stay locked.
    return std::min(open, list ? static_cast<int>(list->levels.levels.size()) : 0);
}

void ChallengeLevelSelect::Start() {
    const int available = AvailableLevels();
    // The extra page leaves at least one locked slot in view: 11 available levels give one page
    // with its last slot locked, 12 give a second page that is wholly locked.
    _pages = available / LEVELS_PER_GRID + 1;
    engine::Ref<ChallengeLevelSelect> self(this);
    // A swipe needs the strip as wide as all pages; page p sits in the p-th page-wide cell.
    auto* strip = dynamic_cast<engine::RectTransform*>(contentTransform.get());
    const bool swipes = scrollRect && strip;
    if (swipes) strip->SetSizeDelta({pageWidth * static_cast<float>(_pages), strip->sizeDelta().y});
    // With a swipe strip and a width of 1080, pages sit at x 540, 1620, 2700; otherwise at 0,
    // 1080, 2160.
    const float firstX = swipes ? pageWidth * 0.5f : 0.0f;
    for (int p = 0; p < _pages && gridPrefab && itemPrefab; ++p) {
        engine::GameObject* page = engine::Instantiate(*gridPrefab, contentTransform.get());
        // The page is switched on again once its slots have been given their state and callback.
        page->SetActive(false);
        page->SetName("Page" + std::to_string(p));
        page->transform()->SetLocalPosition({firstX + pageWidth * static_cast<float>(p), 0, 0});
        page->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
        page->transform()->SetLocalScale({1, 1, 1});
        for (int j = 0; j < LEVELS_PER_GRID; ++j) {
            const int i = LEVELS_PER_GRID * p + j;
            engine::GameObject* item = engine::Instantiate(*itemPrefab, page->transform());
            item->SetName("Slot" + std::to_string(i));
            item->transform()->SetLocalPosition({0, 0, 0});
            item->transform()->SetLocalRotation(glm::quat(1, 0, 0, 0));
            item->transform()->SetLocalScale({1, 1, 1});
            auto* slot = item->GetComponent<ChallengeLevelSlot>();
            if (!slot) continue;
            // The callback tests the Ref first, so a press after this screen is gone does nothing.
            auto callback = [self](int level, int state) {
                if (self) self->OnLevelSelected(level, state);
            };
            // Open slots pass -1 because no level is required of them. A locked slot 3 passes 9 +
            // 5 * 3 = 24; OnLevelSelected repeats this formula, so change both together.
            if (i < available)
                slot->InitWithState(ChallengeLevels::DidCompleteLevel(i) ? ChallengeLevelSlot::STATE_PLAYED
                                                                         : ChallengeLevelSlot::STATE_UNLOCKED,
                                    i, -1, callback);
            else
                slot->InitWithState(ChallengeLevelSlot::STATE_LOCKED, i, 9 + 5 * i, callback);
            item->SetActive(true);
        }
        page->SetActive(true);
    }
    // Integer division toward zero: a player who never started (-1) opens on page 0.
    const int start = std::clamp(ChallengeLevels::LevelIndex() / LEVELS_PER_GRID, 0, _pages - 1);
    if (swipes)
        scrollRect->onPageChanged.AddListener(this, [self](int page) {
            // A swipe moves the dots, which show the page.
            if (self && self->pager && self->pager->selected != page) self->pager->SetValue(page, true);
        });
    if (pager)
        pager->Setup(_pages, start, [self](int page) {
            if (self) self->OnPageChanged(page);
        });
    // The direct call places the start page even when there is no pager.
    OnPageChanged(start);
}

// Pages sit side by side; the content slides to the chosen one.
void ChallengeLevelSelect::OnPageChanged(int page) {
    if (scrollRect && scrollRect->content) {
        scrollRect->GoToPage(page, _started);
        _started = true;
        return;
    }
    // Without a scroll rect the content itself is moved: page 2 at width 1080 puts it at x -2160,
    // with y kept.
    if (auto* rect =
            contentTransform ? dynamic_cast<engine::RectTransform*>(contentTransform.get()) : nullptr)
        rect->SetAnchoredPosition({-pageWidth * static_cast<float>(page), rect->anchoredPosition().y});
}

void ChallengeLevelSelect::OnLevelSelected(int levelIndex, int state) {
    switch (state) {
        case ChallengeLevelSlot::STATE_LOCKED:
            if (animatorItemInfo) animatorItemInfo->SetTrigger("info");
            if (animatorItemInfoText)
                animatorItemInfoText->SetText(
                    fmt::format("Complete Level {0} To Unlock", 5 * levelIndex + 9));
            break;
        case ChallengeLevelSlot::STATE_UNLOCKED:
            StartChallengeLevel(levelIndex, false);
            break;
        case ChallengeLevelSlot::STATE_PLAYED:
            StartChallengeLevel(levelIndex, true);
            break;
        default:
            break;
    }
}

void ChallengeLevelSelect::StartChallengeLevel(int levelIndex, bool showAdd) {
    // LoadScene is given just a scene index, so the level must be stored before either path below.
    ChallengeLevels::SetLevelIndex(levelIndex);
    if (!showAdd) {
        SceneManager::Instance()->LoadScene(GAME_CHALLENGE_LEVEL_INDEX);
        return;
    }
    REWARDED_VIDEO_SHOW();
}

void ChallengeLevelSelect::REWARDED_VIDEO_SHOW() {
    // The scene change is left to the two callbacks, which run after this method has handed over
    // the offer.
    AdManager::ShowRewardedAdTo(this, &ChallengeLevelSelect::ON_REWARDER_SUCCESS,
                                &ChallengeLevelSelect::ON_REWARDER_FAILED, AdManager::RV_CHALLENGE_REPLAY);
}

void ChallengeLevelSelect::ON_REWARDER_SUCCESS() {
    SceneManager::Instance()->LoadScene(GAME_CHALLENGE_LEVEL_INDEX);
}
// A failed offer loads the same scene as a successful one, so the replay starts either way.
void ChallengeLevelSelect::ON_REWARDER_FAILED() {
    SceneManager::Instance()->LoadScene(GAME_CHALLENGE_LEVEL_INDEX);
}

void ChallengeLevelSelect::GoHome() {
    SceneManager::Instance()->LoadScene(MENU_LEVEL_INDEX);
}

void ChallengeLevelSelect::GoBack() {
    SceneManager::Instance()->LoadScene(GameChallengeLevel::LastSceneIsGame() ? GAME_LEVEL_INDEX
                                                                              : MENU_LEVEL_INDEX);
}

}  // namespace game
