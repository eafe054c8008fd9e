/*
 * Builds dispensers for single candy kinds and for pairs, sets them on a ring, and turns the ring
 * until the one matching the held buttons stands over the bottle and pours. Button events update
 * the held kinds, DispenserForHeld maps them to an index, and MoveToJar starts a turn that Update
 * advances until Arrive selects the dispenser. Timed turns run as a coroutine in RoatateFromToCo
 * instead, and _routineTurn and _turnSerial keep the two from driving the pivot together.
 * selectedJarIndex is the dispenser in front, _targetJarIndex the turn's goal, _downJarIndex the
 * one wanted. Init must run before a press can find a dispenser.
 */
#include "game/gameplay/JarsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameEvents.h"
#include "game/gameplay/BottleController.h"
#include "game/gameplay/Candy.h"
#include "game/gameplay/CandySenzor.h"
#include "game/gameplay/CandySpawner.h"
#include "game/gameplay/JarController.h"
#include "game/services/Sfx.h"
#include "game/ui/PanelManager.h"

namespace game {

namespace {
constexpr glm::vec3 kUp{0, 1, 0};
constexpr glm::vec3 kForward{0, 0, 1};

// The empty list is static so that the returned reference stays valid when the jar or its spawner
// is missing.
const JarsManager::Prefabs& KindsOf(const engine::Ref<JarController>& jar) {
    static const JarsManager::Prefabs none;
    return jar && jar->candySpawner ? jar->candySpawner->prefabs : none;
}

// Ignores order: {A, B} finds a dispenser filled as {B, A}, while {A} does not. Lists of any other
// size match nothing, so a jar without a spawner is never found.
bool HoldsExactly(const engine::Ref<JarController>& jar, const JarsManager::Prefabs& kinds) {
    const auto& held = KindsOf(jar);
    if (kinds.size() == 1) return held.size() == 1 && held[0] == kinds[0];
    if (kinds.size() == 2)
        return held.size() == 2 &&
               ((held[0] == kinds[0] && held[1] == kinds[1]) || (held[0] == kinds[1] && held[1] == kinds[0]));
    return false;
}

// A panel's dimming overlay is up: presses go to the panel, not to the ring.
bool OverlayShown() {
    if (!PanelManager::HasInstance()) return false;
    auto& overlay = PanelManager::Instance()->overlay;
    return overlay && overlay->gameObject()->activeInHierarchy();
}
}  // namespace

void JarsManager::Awake() {
    auto* hub = GameEvents::Instance();
    hub->onButtonDown.AddListener(this, &JarsManager::OnJarButtonDown);
    hub->onButtonUp.AddListener(this, &JarsManager::OnJarButtonUp);
    hub->onTutorialStarted.AddListener(this, &JarsManager::OnTutorialStarted);
    hub->onTutorialEnded.AddListener(this, &JarsManager::OnTutorialEnded);
}

void JarsManager::OnTutorialStarted(int /*n*/) {
    _isTutorial = true;
}
void JarsManager::OnTutorialEnded(int /*n*/) {
    _isTutorial = false;
}

void JarsManager::Start() {
    StartCoroutine(StartTurnCo());
}

// Without a press this makes a timed turn to the dispenser Init already put in front: nothing
// visibly moves, but the turn ends by sending onJarConnected for it.
engine::Routine JarsManager::StartTurnCo() {
    while (!_isInitialized) co_await engine::NextFrame{};
    // A press that came first already turns the ring (its arrival announces) or pours here.
    if (isMoving) co_return;
    // MoveToJar pours at once for a dispenser already in front and sends no onJarConnected, so the
    // event is sent here.
    if (_downJarIndex != -1) {
        if (selectedJarIndex != -1) GameEvents::Instance()->onJarConnected.Invoke(selectedJarIndex);
        co_return;
    }
    co_await RoatateFromToCo(selectedJarIndex, cameraMovementTime);
}

std::vector<engine::Ref<JarController>> JarsManager::Init(const Level& level,
                                                          std::map<int, int>& candiesByType,
                                                          Prefabs& candiesPrefabs) {
    return Init(level.entities, level.jar, candiesByType, candiesPrefabs);
}

JarController* JarsManager::SpawnJar() {
    if (!jarsDispencerPrefab || !jarsParentTransform) return nullptr;
    engine::GameObject* go = engine::Instantiate(*jarsDispencerPrefab, jarsParentTransform.get());
    // The size is read before the new entry is added, so the first dispenser stands at x = 0 and
    // the second one distance further. PlaceOnRing replaces these positions later.
    go->transform()->SetLocalPosition({jarsDispencerDistance * static_cast<float>(jars.size()), 0, 0});
    auto* jar = go->GetComponent<JarController>();
    if (jar) jars.emplace_back(jar);
    return jar;
}

// `ids` runs parallel to `kinds`: each kind is poured under the entity index at the same position.
JarController* JarsManager::AddDispenser(const Prefabs& kinds, const std::vector<int>& ids) {
    JarController* jar = SpawnJar();
    if (!jar || !jar->candySpawner) return jar;
    jar->candySpawner->Init(kinds, ids);
    jar->candySpawner->Spawn(engine::Color(1), false);
    // The handle wears the colour of what it pours (a mix, the blend of its two kinds): the
    // level's sliders take their colours from it.
    engine::Color colour(0.0f);
    for (const engine::Template* kind : kinds) colour += JarController::GetColorFromCandyPrefab(kind);
    // An empty list would divide by zero here. With two kinds each colour contributes half.
    if (!kinds.empty()) jar->MatchColor(colour / static_cast<float>(kinds.size()));
    return jar;
}

// The order of steps matters: dispensers first, then their places on the ring, then the pivot
// rotation worked out from those places, and last the bottle, which needs the selected dispenser's
// final position.
std::vector<engine::Ref<JarController>> JarsManager::Init(const std::vector<Level::LevelEntity>& entities,
                                                          int jarIdx, std::map<int, int>& candiesByType,
                                                          Prefabs& candiesPrefabs) {
    // Only the address is kept, and later button presses index into that list, so the caller's
    // vector must outlive its use here.
    _candiesPrefabs = &candiesPrefabs;
    candiesByType = {};
    _entityOf.clear();
    // When entities share a candy the later one wins: with A at 0 and 2, A maps to 2. Kinds no
    // entity uses get index 0 from idOf.
    for (std::size_t i = 0; i < entities.size(); ++i) _entityOf[entities[i].candy] = static_cast<int>(i);
    auto idOf = [&](const engine::Template* kind) {
        auto it = _entityOf.find(kind);
        return it == _entityOf.end() ? 0 : it->second;
    };
    auto nameOf = [](const engine::Template* kind) { return kind ? kind->name() : std::string("?"); };
    // A mix dispenser pours for the entity whose recipe is that mix: both its kinds carry that
    // entity's index, so all of it counts where the recipe asks for it. A pair no entity mixes
    // keeps each kind's own index.
    auto mixIds = [&](const engine::Template* a, const engine::Template* b) {
        // The test comes before the decrement, so the unsigned index still visits entity 0 and
        // skips an empty list. If entity 0 is B and entity 2 is A with aditionalCandies {0}, `own`
        // becomes {A, B} and that pair gets ids {2, 2}. The last matching entity wins.
        for (std::size_t e = entities.size(); e-- > 0;) {
            Prefabs own{entities[e].candy};
            for (int extra : entities[e].aditionalCandies) {
                if (extra < 0 || extra >= static_cast<int>(entities.size())) continue;
                const engine::Template* kind = entities[static_cast<std::size_t>(extra)].candy;
                // Repeats are dropped, so a recipe that names its own candy again still counts as
                // one kind.
                if (std::find(own.begin(), own.end(), kind) == own.end()) own.push_back(kind);
            }
            if (own.size() == 2 && ((own[0] == a && own[1] == b) || (own[0] == b && own[1] == a)))
                return std::vector<int>{static_cast<int>(e), static_cast<int>(e)};
        }
        return std::vector<int>{idOf(a), idOf(b)};
    };

    for (const engine::Template* kind : candiesPrefabs) {
        // This list holds distinct kinds, while every entry of `candiesPrefabs` gets a dispenser:
        // {A, A} makes two dispensers but counts as one kind below.
        if (std::find(spawnedCandiesPrefabs.begin(), spawnedCandiesPrefabs.end(), kind) ==
            spawnedCandiesPrefabs.end())
            spawnedCandiesPrefabs.push_back(kind);
        AddDispenser({kind}, {idOf(kind)});
        candiesByType[idOf(kind)] = 0;
    }
    const auto& kinds = spawnedCandiesPrefabs;
    if (kinds.size() == 1) {
        engine::Log::Info("CANDIES: 1: BUTTONS: 1, JARS: 1");
    } else if (kinds.size() == 2) {
        AddDispenser({kinds[0], kinds[1]}, mixIds(kinds[0], kinds[1]));
        engine::Log::Info("CANDIES: 2: BUTTONS: 2, JARS: 3");
    } else {
        // For distinct kinds A, B and C the singles exist already, and A+B, A+C and B+C are added,
        // six dispensers in all. HAS ignores order, so the later visits to B+A, C+A and C+B add
        // nothing.
        for (std::size_t j = 0; j < kinds.size(); ++j) {
            if (!HAS(jars, {kinds[j]})) {
                engine::Log::Info("DOESN'T HAVE {0} {1}", nameOf(kinds[j]), j);
                AddDispenser({kinds[j]}, {idOf(kinds[j])});
                engine::Log::Info("ADDED " + nameOf(kinds[j]) + GetJarsNames(jars));
            }
            for (std::size_t k = 0; k < kinds.size(); ++k) {
                if (k == j || HAS(jars, {kinds[j], kinds[k]})) continue;
                engine::Log::Info("DOESN'T HAVE {0} + {1}  {2}/{3}", nameOf(kinds[j]), nameOf(kinds[k]), j,
                                  k);
                AddDispenser({kinds[j], kinds[k]}, mixIds(kinds[j], kinds[k]));
                engine::Log::Info("ADDED " + nameOf(kinds[j]) + " + " + nameOf(kinds[k]) +
                                  GetJarsNames(jars));
            }
        }
    }
    angleOffset = 0;
    PlaceOnRing();
    // Release stays silent while this is -1; from here on, turns send disconnect events.
    _previousJarIndex = selectedJarIndex;
    const bool hasBottle = jarIdx != -1 && jarRef && jarsParentTransform;
    // The bottle's offset from the pivot is reused below as its offset from the front dispenser,
    // so it has to be read before the bottle moves.
    if (hasBottle) _bottleOffset = jarRef->transform()->position() - jarsParentTransform->position();
    PlaceCamera();
    if (jarsParentTransform) jarsParentTransform->SetRotation(getJarsRotation(selectedJarIndex));
    // A `jarIdx` of -1 means no bottle: the ring still works, but no sensor is connected to
    // OnCandyFall. An empty ring leaves here too, since index 0 is already out of range.
    if (!hasBottle || selectedJarIndex < 0 || selectedJarIndex >= static_cast<int>(jars.size())) {
        _isInitialized = true;
        return jars;
    }
    jarRef->transform()->SetPosition(jars[selectedJarIndex]->transform()->position() + _bottleOffset);
    if (jarRef->candySensor) jarRef->candySensor->onCandy.AddListener(this, &JarsManager::OnCandyFall);
    jarRef->ShowJarModel(jarIdx);
    // StartTurnCo waits for this flag, so it is set only once the ring is ready to turn.
    _isInitialized = true;
    return jars;
}

void JarsManager::PlaceOnRing() {
    const int n = static_cast<int>(jars.size());
    // Dividing by n rather than n - 1 leaves the last dispenser one step short of the full arc:
    // six over 180 degrees stand at 0, -30 and so on to -150.
    const float step = glm::radians(angleRange) / (n < 2 ? 1.0f : static_cast<float>(n));
    for (int i = 0; i < n; ++i) {
        const float theta = glm::radians(angleOffset) - static_cast<float>(i) * step;
        const glm::vec3 local = glm::vec3(std::cos(theta), 0, std::sin(theta)) * circleRadius;
        engine::Transform* t = jars[i]->transform();
        t->SetLocalPosition(local);
        // Faces the dispenser away from the pivot. The rotation is set in world space, so this
        // runs before Init turns the pivot; afterwards the dispensers follow it as children.
        t->SetRotation(engine::Quaternion::LookRotation(local, kUp));
    }
}

void JarsManager::PlaceCamera() {
    if (!cameraRef || !jarsParentTransform) return;
    const glm::vec3 pivot = jarsParentTransform->position();
    // With the default radius and offset the eye is 6 units along +Z and 1 up, looking level
    // towards the pivot's axis. +Z is therefore the side a dispenser must be turned to.
    const glm::vec3 eye = pivot + kForward * (circleRadius + cameraOffset.z) + kUp * cameraOffset.y;
    const glm::vec3 target = pivot + kUp * cameraOffset.y;
    cameraRef->transform()->SetPosition(eye);
    cameraRef->transform()->SetRotation(engine::Quaternion::LookRotation(target - eye, kUp));
}

glm::quat JarsManager::getJarsRotation(int idx) const {
    if (idx < 0 || idx >= static_cast<int>(jars.size()) || !jars[idx]) return glm::quat(1, 0, 0, 0);
    const glm::vec3 p = jars[idx]->transform()->localPosition();
    // Mirroring x gives the opposite of the dispenser's own angle about the vertical. For one at
    // (2, 0, 0) the forward axis turns to (-1, 0, 0), and the same quarter turn carries the
    // dispenser to (0, 0, 2), in front of the camera.
    return engine::Quaternion::LookRotation({-p.x, p.y, p.z}, kUp);
}

// `p` matters only while a single kind is held. With more, the two earliest presses still held
// decide: A, B, then C stays on A+B, and letting A go gives B+C.
int JarsManager::DispenserForHeld(int p) const {
    if (!_candiesPrefabs) return -1;
    if (_activeCandiesPrefabs.size() == 1) {
        if (p < 0 || p >= static_cast<int>(_candiesPrefabs->size())) return -1;
        for (std::size_t i = 0; i < jars.size(); ++i)
            if (HoldsExactly(jars[i], {(*_candiesPrefabs)[p]})) return static_cast<int>(i);
        return -1;
    }
    if (_activeCandiesPrefabs.size() >= 2) {
        const Prefabs pair{_activeCandiesPrefabs[0], _activeCandiesPrefabs[1]};
        for (std::size_t i = 0; i < jars.size(); ++i)
            if (HoldsExactly(jars[i], pair)) return static_cast<int>(i);
    }
    return -1;
}

void JarsManager::OnJarButtonDown(int prefabIndex) {
    if (_isFinished || OverlayShown()) return;
    if (prefabIndex < 0 || prefabIndex >= static_cast<int>(_buttonsDown.size())) return;
    _buttonsDown[prefabIndex] = true;
    // Before Init there is no list to look in: the button is marked down, but no kind becomes
    // active and no dispenser is found.
    if (_candiesPrefabs && prefabIndex < static_cast<int>(_candiesPrefabs->size()))
        _activeCandiesPrefabs.push_back((*_candiesPrefabs)[prefabIndex]);
    engine::Log::Info("JAR BUTTON DOWN {0}", prefabIndex);
    pushEnd();
    _downJarIndex = DispenserForHeld(prefabIndex);
    if (_downJarIndex != -1) MoveToJar(_downJarIndex);
}

// Unlike presses, releases are handled even after finish() or under an overlay, so a button cannot
// stay recorded as held.
void JarsManager::OnJarButtonUp(int prefabIndex) {
    if (prefabIndex < 0 || prefabIndex >= static_cast<int>(_buttonsDown.size())) return;
    _buttonsDown[prefabIndex] = false;
    if (_candiesPrefabs && prefabIndex < static_cast<int>(_candiesPrefabs->size())) {
        auto it = std::find(_activeCandiesPrefabs.begin(), _activeCandiesPrefabs.end(),
                            (*_candiesPrefabs)[prefabIndex]);
        if (it != _activeCandiesPrefabs.end()) _activeCandiesPrefabs.erase(it);
    }
    engine::Log::Info("JAR BUTTON UP {0}", prefabIndex);
    pushEnd();
    _downJarIndex = -1;
    StopCoroutine(_recheck);
    if (gameObject()->activeInHierarchy()) _recheck = StartCoroutine(RecheckCo());
}

// Waiting for the end of the frame lets two buttons released in the same frame both register as
// up; otherwise the ring would set off for the single kind of the second. Holding 0 and 1 and
// releasing only 1 turns to the dispenser of 0 alone.
engine::Routine JarsManager::RecheckCo() {
    co_await engine::WaitForEndOfFrame{};
    for (int p = 0; p < static_cast<int>(_buttonsDown.size()); ++p) {
        if (!_buttonsDown[p]) continue;
        _downJarIndex = DispenserForHeld(p);
        if (_downJarIndex != -1) MoveToJar(_downJarIndex);
        break;
    }
}

// At rest both indices name the same dispenser, so listeners hear it twice. In mid-turn
// selectedJarIndex is the one being left and _previousJarIndex the one headed for, and both must
// be let go.
void JarsManager::Release() {
    if (_previousJarIndex == -1) return;
    auto* hub = GameEvents::Instance();
    hub->onJarDisconnected.Invoke(selectedJarIndex);
    hub->onJarDisconnected.Invoke(_previousJarIndex);
}

void JarsManager::InterruptRoutineTurn() {
    if (!_routineTurn) return;
    _routineTurn = false;
    // The coroutine compares its own serial after each frame and quits once this has moved on,
    // without touching the pivot or sending events.
    ++_turnSerial;
    isMoving = false;
    selectedJarIndex = _previousJarIndex;
    _targetJarIndex = _previousJarIndex;
    if (selectedJarIndex != -1) GameEvents::Instance()->onJarConnected.Invoke(selectedJarIndex);
}

void JarsManager::MoveToJar(int index) {
    InterruptRoutineTurn();
    // Compared with the target, not the selected dispenser: a repeated press for the one already
    // approaching lets the turn run on, and Arrive pours.
    if (index == _targetJarIndex) {
        if (isMoving) return;
        engine::Log::Info("Index == Selected");
        if (!preventAutoStart) pushStart();
        return;
    }
    _targetJarIndex = index;
    _targetJarTime = engine::Time::time();
    isMoving = true;
    Sfx::Play(SfxID::DispenserMoveStarted);
    // Must come before _previousJarIndex is replaced below, or the dispenser of an abandoned turn
    // would not be disconnected.
    Release();
    // Starting from the present rotation keeps a turn redirected halfway from jumping. The clock
    // has restarted as well, so it takes the full cameraMovementTime again.
    rotationFrom = jarsParentTransform ? jarsParentTransform->rotation() : glm::quat(1, 0, 0, 0);
    rotationTo = getJarsRotation(index);
    _previousJarIndex = index;
}

void JarsManager::Arrive() {
    selectedJarIndex = _targetJarIndex;
    if (selectedJarIndex != -1) GameEvents::Instance()->onJarConnected.Invoke(selectedJarIndex);
    Sfx::Play(SfxID::DispenserMoveEnded);
    PourIfWanted();
}

// The buttons may have changed during the turn; then the indices differ and the dispenser stays
// shut. If both are -1, the range check in pushStart stops it.
void JarsManager::PourIfWanted() {
    if (selectedJarIndex == _downJarIndex) {
        engine::Log::Info("  _downJarIndex ({0}) == selected ({1})", _downJarIndex, selectedJarIndex);
        if (!preventAutoStart) pushStart();
    } else {
        engine::Log::Info("  _downJarIndex ({0}) != selected ({1})", _downJarIndex, selectedJarIndex);
    }
}

void JarsManager::Update() {
    UpdatePourSoundFade();
    if (!isMoving || _routineTurn || !jarsParentTransform) return;
    const float s = engine::Mathf::SmoothStep(
        0, 1, engine::Mathf::Clamp01((engine::Time::time() - _targetJarTime) / cameraMovementTime));
    // Squaring makes the start gentler: at half the time `s` is 0.5, so a quarter of the angle is
    // covered. It still reaches 1 when the time is up, which ends the turn.
    const float e = s * s;
    jarsParentTransform->SetRotation(engine::Quaternion::Slerp(rotationFrom, rotationTo, e));
    if (e >= 1.0f) {
        isMoving = false;
        Arrive();
    }
}

// Returns normally even when a press takes the turn over, so a caller that acts on arrival has to
// check _routineInterrupted after awaiting it.
engine::Routine JarsManager::RoatateFromToCo(int next, float t) {
    engine::Log::Info("--RoatateFromToCo {0}", next);
    const int serial = ++_turnSerial;
    _routineTurn = true;
    _routineInterrupted = false;
    isMoving = true;
    Release();
    const glm::quat from = jarsParentTransform ? jarsParentTransform->rotation() : glm::quat(1, 0, 0, 0);
    const glm::quat to = getJarsRotation(next);
    // Holds the destination while the turn runs; InterruptRoutineTurn reads it to know where the
    // turn was headed.
    _previousJarIndex = next;
    engine::Log::Info("  _previousJarIndex = selected = {0}", _previousJarIndex);
    float clock = 0;
    while (clock < t) {
        const float s = engine::Mathf::SmoothStep(0, 1, engine::Mathf::Clamp01(clock / t));
        if (jarsParentTransform) jarsParentTransform->SetRotation(engine::Quaternion::Slerp(from, to, s * s));
        co_await engine::NextFrame{};
        if (serial != _turnSerial) {
            _routineInterrupted = true;
            co_return;
        }
        clock += engine::Time::deltaTime();
    }
    // The loop's last step falls short of the end, so the exact rotation is set here. With a `t`
    // of 0 this is the whole turn.
    if (jarsParentTransform) jarsParentTransform->SetRotation(to);
    _routineTurn = false;
    selectedJarIndex = _previousJarIndex;
    _targetJarIndex = _previousJarIndex;
    engine::Log::Info("  selected = _previousJarIndex = {0}", _previousJarIndex);
    if (_previousJarIndex != -1) GameEvents::Instance()->onJarConnected.Invoke(_previousJarIndex);
    isMoving = false;
}

engine::Routine JarsManager::MoveToJarCo(int index) {
    engine::Log::Info("--MoveToJarCo {0}", index);
    // Refuses while any turn is running, whereas MoveToJar redirects it.
    if (isMoving) {
        engine::Log::Info("  Moving");
        co_return;
    }
    engine::Log::Info("  Not Moving");
    if (index == selectedJarIndex) {
        engine::Log::Info("Index == Selected");
        if (!preventAutoStart) pushStart();
        co_return;
    }
    engine::Log::Info("  Index ({0}) != selected ({1})", index, selectedJarIndex);
    Sfx::Play(SfxID::DispenserMoveStarted);
    co_await RoatateFromToCo(index, cameraMovementTime);
    // A press took the turn over: its own arrival selects and pours.
    if (_routineInterrupted) co_return;
    Sfx::Play(SfxID::DispenserMoveEnded);
    PourIfWanted();
}

void JarsManager::pushStart() {
    if (_isFinished) return;
    if (selectedJarIndex < 0 || selectedJarIndex >= static_cast<int>(jars.size()) || !jars[selectedJarIndex])
        return;
    engine::Log::Info("Push start {0}", selectedJarIndex);
    jars[selectedJarIndex]->push(true);
    // Set before the sound coroutine starts, because its loop runs only while this is true.
    _isPushing = true;
    Sfx::Play(SfxID::DispenserHandleDown);
    // A fade left from the previous pour would go on lowering the volume and then stop the new
    // sound.
    _isFadingOut = false;
    if (_pourSound.task()) StopCoroutine(_pourSound);
    _pourSound = StartCoroutine(PourSoundCo());
}

engine::Routine JarsManager::PourSoundCo() {
    if (!audioSrc || !clipStart) co_return;
    // A finished fade leaves the volume at 0, so each pour restores it.
    audioSrc->volume = 1;
    audioSrc->loop = true;
    audioSrc->clip = clipStart;
    audioSrc->Play();
    float played = 0;
    while (_isPushing) {
        co_await engine::NextFrame{};
        played += engine::Time::deltaTime();
        // The swap goes by elapsed time, since a looping source does not end by itself; without
        // clipLoop the start clip just repeats. A pour that ends earlier leaves the source playing
        // for UpdatePourSoundFade to fade out.
        if (played >= clipStart->length() && _isPushing && audioSrc && clipLoop) {
            audioSrc->clip = clipLoop;
            audioSrc->Play();
            co_return;
        }
    }
}

void JarsManager::UpdatePourSoundFade() {
    if (!_isFadingOut || !audioSrc) return;
    // With a fade time of 1 second, the volume is 0.5 half a second after pushEnd.
    const float k = engine::Mathf::Clamp01((engine::Time::time() - _timePushEnd) / timeSoundPlaysAFterEnd);
    audioSrc->volume = engine::Mathf::Lerp(1.0f, 0.0f, k);
    if (k >= 1.0f) {
        audioSrc->Stop();
        _isFadingOut = false;
    }
}

// Shuts the dispenser at selectedJarIndex, so call it before changing that index. Repeated calls
// do nothing, so callers need not check whether anything pours.
void JarsManager::pushEnd() {
    if (!_isPushing) return;
    engine::Log::Info("Push end {0}", selectedJarIndex);
    if (selectedJarIndex >= 0 && selectedJarIndex < static_cast<int>(jars.size()) && jars[selectedJarIndex])
        jars[selectedJarIndex]->push(false);
    Sfx::Play(SfxID::DispenserHandleUp);
    _timePushEnd = engine::Time::time();
    _isFadingOut = true;
    _isPushing = false;
}

// The flag is set first so that pushStart refuses from then on; a turn still under way completes
// without pouring.
void JarsManager::finish() {
    _isFinished = true;
    pushEnd();
}

// Changes only the selection and does not turn the ring. The index stops at the last dispenser
// rather than wrapping round.
void JarsManager::MoveRight() {
    if (_isFinished) return;
    pushEnd();
    selectedJarIndex = std::min(selectedJarIndex + 1, static_cast<int>(jars.size()) - 1);
}

void JarsManager::MoveLeft() {
    if (_isFinished) return;
    pushEnd();
    selectedJarIndex = std::max(selectedJarIndex - 1, 0);
}

// During a turn made by MoveToJar selectedJarIndex changes only in Arrive, so candy still falling
// is credited to the dispenser being left.
void JarsManager::OnCandyFall(engine::Collider* candy) {
    if (!candy) return;
    Candy* c = candy->GetComponentInParent<Candy>();
    GameEvents::Instance()->onCandyFound.Invoke(c, selectedJarIndex);
}

int JarsManager::FindJarIndexByPrefabs(const Prefabs& prefabs) const {
    if (prefabs.size() != 1 && prefabs.size() != 2) return -1;
    for (std::size_t i = 0; i < jars.size(); ++i)
        if (HoldsExactly(jars[i], prefabs)) return static_cast<int>(i);
    return -1;
}

// Looks at the first two kinds only, in either order; lists with fewer than two are never the
// same.
bool JarsManager::CheckSamePrefabs(const Prefabs& a, const Prefabs& b) {
    if (a.size() < 2 || b.size() < 2) return false;
    return (a[0] == b[0] && a[1] == b[1]) || (a[0] == b[1] && a[1] == b[0]);
}

bool JarsManager::HAS(const std::vector<engine::Ref<JarController>>& jars, const Prefabs& prefabs) {
    return std::any_of(jars.begin(), jars.end(), [&](const auto& j) { return HoldsExactly(j, prefabs); });
}

// Builds text for the log, such as " [A] [A + B]". A null kind shows as "?", and a jar without a
// spawner as " []".
std::string JarsManager::GetJarsNames(const std::vector<engine::Ref<JarController>>& jars) {
    std::string out;
    for (const auto& j : jars) {
        out += " [";
        bool first = true;
        for (const auto* k : KindsOf(j)) {
            if (!first) out += " + ";
            out += k ? k->name() : "?";
            first = false;
        }
        out += "]";
    }
    return out;
}

}  // namespace game
