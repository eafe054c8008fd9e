/*
 * Runs automatic play in the challenge and bonus scenes as a small state machine. Hub events call
 * Begin, which enters Playing, and End, which builds a report entry and enters WaitPanel.
 * BeginFrame supplies the key press for a bonus level, while Update polls for the result panel and
 * answers it. The entry waits in pending_ until then, so that RecordPaid can add what the wallet
 * gained before handing it to the owner. Subscribe has to run first, since without the events the
 * state stays Idle.
 */
#include "game/tools/ModesAutoPlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/core/GameEvents.h"
#include "game/core/SceneManager.h"
#include "game/economy/CoinsManager.h"
#include "game/gameplay/Button3D.h"
#include "game/levels/ChallengeLevels.h"
#include "game/modes/ChallengeLibrary.h"
#include "game/modes/GameBonusLevel.h"
#include "game/modes/GameChallengeLevel.h"
#include "game/modes/PaneChallengeLevelCompleted.h"
#include "game/modes/PaneChallengeLevelfailed.h"
#include "game/modes/PanelBonusLevelCompleted.h"
#include "game/scenes/SceneIndex.h"
#include "game/tools/AutoPlayer.h"
#include "game/tools/PinDragPlayer.h"
#include "game/ui/PanelManager.h"

namespace game {

namespace {

// A missing manager, an unknown title and a hidden panel all give null, so callers can read null
// as "not yet" and ask again on the next Update.
engine::GameObject* ShownPanel(const char* title) {
    if (!PanelManager::HasInstance()) return nullptr;
    engine::GameObject* panel = PanelManager::Instance()->findPanel(title);
    return panel && panel->activeInHierarchy() ? panel : nullptr;
}

}  // namespace

// The hub is given this object as the listener, so Unsubscribe has to run before the object goes
// away. A listener added here needs its matching removal there.
void ModesAutoPlay::Subscribe() {
    auto* hub = GameEvents::Instance();
    hub->onChallengeLevelStarted.AddListener(this, &ModesAutoPlay::OnChallengeStarted);
    hub->onChallengeLevelCompleted.AddListener(this, &ModesAutoPlay::OnChallengeCompleted);
    hub->onChallengeLevelFailed.AddListener(this, &ModesAutoPlay::OnChallengeFailed);
    hub->onBonusLevelStarted.AddListener(this, &ModesAutoPlay::OnBonusStarted);
    hub->onBonusLevelCompleted.AddListener(this, &ModesAutoPlay::OnBonusCompleted);
}

void ModesAutoPlay::Unsubscribe() {
    if (!GameEvents::HasInstance()) return;
    auto* hub = GameEvents::Instance();
    hub->onChallengeLevelStarted.RemoveListener(this, &ModesAutoPlay::OnChallengeStarted);
    hub->onChallengeLevelCompleted.RemoveListener(this, &ModesAutoPlay::OnChallengeCompleted);
    hub->onChallengeLevelFailed.RemoveListener(this, &ModesAutoPlay::OnChallengeFailed);
    hub->onBonusLevelStarted.RemoveListener(this, &ModesAutoPlay::OnBonusStarted);
    hub->onBonusLevelCompleted.RemoveListener(this, &ModesAutoPlay::OnBonusCompleted);
}

// Sets the frame and time that End subtracts from. The mode text matters beyond the report: End
// and BeginFrame compare it with "challenge" and "bonus".
void ModesAutoPlay::Begin(const char* mode, int index) {
    mode_ = mode;
    index_ = index;
    won_ = false;
    state_ = State::Playing;
    startFrame_ = engine::Time::frameCount();
    startTime_ = engine::Time::time();
}

void ModesAutoPlay::OnChallengeStarted(int index) {
    Begin("challenge", index);
    const ChallengeLevels* list = ChallengeLevels::Instance();
    const ChallengePuzzle* puzzle = nullptr;
    // A missing list or an index outside it leaves puzzle null, which ends in the warning below.
    if (list && index >= 0 && index < static_cast<int>(list->levels.levels.size()))
        puzzle = ChallengeLibrary::Get().PuzzleOf(list->levels.levels[static_cast<std::size_t>(index)]);
    if (!puzzle) {
        // Begin has already run, so a completed or failed event for this puzzle is still recorded
        // although no pins are pulled.
        engine::Log::Warning("Autoplay: challenge {0} has no stored solution", index);
        return;
    }
    // Added on first need and reused for later puzzles.
    if (!drags_) drags_ = owner_.gameObject()->AddComponent<PinDragPlayer>();
    drags_->Play(puzzle->solution);
    engine::Log::Info("Autoplay: challenge {0} \"{1}\", {2} pulls", index, puzzle->title,
                      puzzle->solution.size());
}

void ModesAutoPlay::OnChallengeCompleted(int /*index*/) {
    End(true);
}
void ModesAutoPlay::OnChallengeFailed(int /*index*/) {
    End(false);
}

void ModesAutoPlay::OnBonusStarted(int absoluteIndex) {
    Begin("bonus", absoluteIndex);
    // Measured on Time::time: a level started at 12.0 gets its key press from 13.0 on. The Leaving
    // state uses the same field with unscaledTime, so a value must not be carried from one state
    // to the other.
    waitUntil_ = engine::Time::time() + 1.0f;  // the dispensers drop in first
}

void ModesAutoPlay::OnBonusCompleted(int /*absoluteIndex*/) {
    End(true);
}

void ModesAutoPlay::End(bool won) {
    // Only the first result of a level counts; a second event finds the state changed and is
    // ignored.
    if (state_ != State::Playing) return;
    // BeginFrame pressed this key and leaves it down for the whole pour, so without this release
    // it would stay held after the level.
    if (holding_) engine::Input::InjectKey(Button3D::KEYS[0], false);
    holding_ = false;
    won_ = won;
    nlohmann::json entry{{"mode", mode_}, {"index", index_}, {"won", won}};
    if (mode_ == "challenge") {
        if (GameChallengeLevel* game = GameChallengeLevel::Instance()) {
            entry["match"] = game->lastFill();
            entry["landed"] = game->candiesActual();
            entry["required"] = game->CandiesRequired();
        }
    } else if (GameBonusLevel* bonus = GameBonusLevel::Instance()) {
        entry["match"] = bonus->lastFill();
        entry["landed"] = bonus->GetActualCandies();
        entry["capacity"] = bonus->GetTotalCandies();
    }
    // Both values are differences from Begin: a level begun at frame 600 and ended at frame 1500
    // reports 900 frames.
    entry["frames"] = engine::Time::frameCount() - startFrame_;
    entry["game_seconds"] = engine::Time::time() - startTime_;
    engine::Log::Info("Autoplay: {0} {1} {2}", mode_, index_, won ? "won" : "lost");
    // Recorded once the result panel has paid, so the report says what the wallet got.
    pending_ = std::move(entry);
    state_ = State::WaitPanel;
}

int ModesAutoPlay::WalletCoins() {
    const CoinsManager* wallet = CoinsManager::Instance();
    return wallet ? wallet->Coins() : 0;
}

int ModesAutoPlay::WalletDiamonds() {
    const CoinsManager* wallet = CoinsManager::Instance();
    return wallet ? wallet->Diamonds() : 0;
}

// The counts must be read before the panel is answered: 120 coins before and 145 now are reported
// as 25.
void ModesAutoPlay::RecordPaid(int coinsBefore, int diamondsBefore) {
    if (pending_.is_null()) return;
    pending_["coins"] = WalletCoins() - coinsBefore;
    pending_["diamonds"] = WalletDiamonds() - diamondsBefore;
    owner_.Record(std::move(pending_));
    // Makes the entry null whatever Record did with it, so a repeated call stops at the check
    // above.
    pending_ = nullptr;
}

bool ModesAutoPlay::Update() {
    const int scene = engine::SceneManager::GetActiveScene().buildIndex();
    if (scene == SceneIndex::Challenge) return UpdateChallenge();
    if (scene == SceneIndex::Bonus) return UpdateBonus();
    if (scene == SceneIndex::ChallengeSelect) {
        // Back on the select screen with levels to go: the next challenge, as a player would tap it.
        if (!SceneManager::Loading() && state_ == State::Leaving &&
            engine::Time::unscaledTime() > waitUntil_) {
            // Leaving Leaving here makes the load a single request, even if this scene stays
            // active for some more frames.
            state_ = State::Idle;
            SceneManager::Instance()->LoadScene(SceneIndex::Challenge);
        }
        return true;
    }
    return false;
}

bool ModesAutoPlay::UpdateChallenge() {
    if (state_ != State::WaitPanel) return true;
    // Read before OnContinue, because that call is what pays.
    const int coins = WalletCoins(), diamonds = WalletDiamonds();
    if (engine::GameObject* panel = ShownPanel("Panel-LevelCompleted")) {
        if (auto* done = panel->GetComponent<PaneChallengeLevelCompleted>()) done->OnContinue();
        RecordPaid(coins, diamonds);
    } else if (engine::GameObject* failed = ShownPanel("Panel-LevelFailed")) {
        // Nothing is paid between reading the counts and this call, so a lost puzzle reports 0
        // coins and 0 diamonds.
        RecordPaid(coins, diamonds);
        if (!owner_.MoreToPlay()) {
            owner_.Finish();
            return true;
        }
        if (auto* lost = failed->GetComponent<PaneChallengeLevelfailed>()) lost->OnReload();
        // The next started event moves the state back to Playing.
        state_ = State::Idle;
        return true;
    } else {
        return true;
    }
    state_ = State::Leaving;
    // A pause in unscaled seconds, so the game's time scale does not stretch or shorten it: set at
    // 50.0, the select screen loads the next challenge after 52.0.
    waitUntil_ = engine::Time::unscaledTime() + 2.0f;
    if (!owner_.MoreToPlay()) owner_.Finish();
    return true;
}

void ModesAutoPlay::BeginFrame() {
    // Keys go in before anything reads input, or a button that updates first misses the press.
    if (state_ == State::Playing && mode_ == "bonus" && !holding_ && engine::Time::time() >= waitUntil_ &&
        engine::SceneManager::GetActiveScene().buildIndex() == SceneIndex::Bonus) {
        // Pressed once per level, as holding_ blocks a second press until End releases the key.
        engine::Input::InjectKey(Button3D::KEYS[0], true);
        holding_ = true;
    }
}

bool ModesAutoPlay::UpdateBonus() {
    if (state_ != State::WaitPanel) return true;
    engine::GameObject* panel = ShownPanel("Panel-LevelCompleted");
    if (!panel) return true;
    // Continue pays the coins and goes back to the normal game.
    const int coins = WalletCoins(), diamonds = WalletDiamonds();
    if (auto* done = panel->GetComponent<PanelBonusLevelCompleted>()) done->OnContinue();
    RecordPaid(coins, diamonds);
    // Idle and not Leaving, because the select screen's wait belongs to challenges only.
    state_ = State::Idle;
    if (!owner_.MoreToPlay()) owner_.Finish();
    return true;
}

}  // namespace game
