#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/levels/ItemType.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class RawImage;
class Text;
}  // namespace engine

namespace game {

class BFStar;
class ChooseLidController;
class JarReferenceImage2;
class LevelName;
class UILevelCompleteMeter;
class UILevelCompleteStars;
class UISwitcher;
struct Level;

/// The level end: the lid choice, the true score with stars and coins, the tripled-coins
/// video, then the reward chain (second jar, lid, podium mystery box, challenge unlock) and
/// one exit that advances the progression.
///
/// Everything the level end stores (the record, the coins, the box's winnings and counters,
/// the advance) commits in one store transaction at the exit, so a kill at any moment leaves
/// either the whole level end or none of it.
class PanelLevelCompleted : public engine::Component {
public:
    static constexpr float TRUE_SCORE_AMOUNT = 0.8f;
    static constexpr int LEVELS_REQUIRED_FOR_NEW_PODIUM = 5;
    static constexpr int LEVEL_INDEX_UNLOCK_2ND_JAR = 1;
    static constexpr int JAR_INDEX_TO_UNLOCK_AS_2ND_JAR = 1;
    static constexpr int LEVELS_REQUIRED_FOR_NEW_LID = 5;

    /// Views: 0 lid choice, 1 result, 2 reward panel, 3 mystery box, 4 challenge unlocked.
    engine::Ref<UISwitcher> switcher;
    engine::Ref<engine::Button> buttonContinue;
    engine::Ref<engine::Button> buttonMenu;
    engine::Ref<engine::Button> buttonDouble;
    engine::Ref<engine::Button> buttonDone;
    engine::Ref<BFStar> bfstar;
    /// Carries the ChooseLidController.
    engine::Ref<engine::GameObject> pagerCaps;
    /// The view-0 animator with the trigger "exit".
    engine::Ref<engine::Animator> animatorLidChoice;
    engine::Ref<engine::CanvasGroup> canvasGroupJar;
    engine::Ref<engine::CanvasGroup> canvasGroupJarTexture;
    engine::Ref<engine::CanvasGroup> canvasGroupTitle;
    engine::Ref<engine::GameObject> conferttiPs;
    engine::Ref<LevelName> levelName;
    engine::Ref<JarReferenceImage2> jarReferenceImage;
    engine::Ref<engine::RawImage> imageMatch;
    std::vector<engine::Ref<engine::GameObject>> objectsToActivate;
    std::vector<engine::Ref<engine::GameObject>> objectsToDeactivate;
    engine::Ref<UILevelCompleteMeter> meter;
    /// The result's star row, revealing the stars earned.
    engine::Ref<UILevelCompleteStars> levelCompleteStars;
    engine::Ref<engine::Text> textTriple;
    engine::Ref<engine::Text> textYouGot;

    int selectedColorIndex = 0;
    int selectedCapIndex = 0;

    void SetScore(float score) { _lastScore = score; }
    /// The bottle's match handed in by the level controller.
    float score() const { return _lastScore; }
    float GetTrueScoreAsRatio() const;
    int GetStars() const;
    int GetBaseReward() const;
    int GetDoubleReward() const;
    /// Coins earned and not yet paid.
    int coinsToGive() const { return _coinsToGive; }

    void clickButtonDone();
    void OnContinue();
    void OnMenu();
    void OnDouble();
    void RewardedVideo_Click();
    void RewardedVideo_Success();
    void RewardedVideo_Failed();

    /// The offer rules: whether an item of `type` is offered now, which, and whether a
    /// currency box stands in for it.
    static bool HasItemToUnlock(ItemType type, int& index, bool& showWithCurrencyInstead);
    void Check2ndJarReward();
    void CheckLidsReward();
    void CheckPodiumReward();
    void CheckChallengeReward();
    void OnJarRewardResult(bool didUnlock, int index);
    void OnLidRewardResult(bool didUnlock, int index);
    void OnMysteryBoxClaimed();
    void OnChallengeStart();
    void OnChallengeContinue();

    void MoveToNextLevel();
    void MoveToNextChallengeLevel(int idx);
    void MoveToMenu();
    /// True once an exit has run; later exits do nothing.
    bool hasExited() const { return _exited; }
    /// True from the end of the Done routine (the result view) on.
    bool resultShown() const { return _resultShown; }

    void OnLidColorChanged(int color) { selectedColorIndex = color; }
    void OnLidModelChanged(int model) { selectedCapIndex = model; }

    engine::Routine ScaleCGFromToCO(engine::Ref<engine::CanvasGroup> cg, float from, float to, float t);
    engine::Routine FadeCGFromToCO(engine::Ref<engine::CanvasGroup> cg, float from, float to, float t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    engine::Routine clickButtonDoneCo();
    void SetButtonsInteractable(bool on);
    void PayPendingCoins();
    /// Ends the level end's transaction: everything stored since the result commits now.
    void Commit();

    const Level* level = nullptr;
    int ThisLevelIndex = 0;
    int ThisAbsoluteLevelIndex = 0;
    float _lastScore = 0;
    int _coinsToGive = 0;
    bool _subscribed = false;
    bool _doneStarted = false;
    bool _resultShown = false;
    bool _chainStarted = false;
    bool _exited = false;
    std::unique_ptr<engine::PlayerPrefs::Batch> _batch;
};

}  // namespace game
