/*
 * Builds five small state machines purely as data. Each call makes a new controller, fills in its
 * parameters, states, tracks and transitions, and hands it out as const. States and parameters are
 * linked only by their name strings, so renaming one means changing the transitions, the
 * conditions and the entry state with it. The lengths stay 0, which lets AnimState::Length() work
 * them out from the tracks.
 */
#include "engine/anim/AnimatorControllers.h"

namespace engine {

namespace {
// Leaves `from` unset, so the tween begins at whatever value the property has when the track
// starts. A caller that needs a fixed start sets `from` on the stored track afterwards, by its
// index.
AnimTrack Track(AnimProperty p, glm::vec4 to, float duration, Ease ease, float delay = 0,
                std::string path = {}) {
    AnimTrack t;
    t.path = std::move(path);
    t.property = p;
    t.to = to;
    t.duration = duration;
    t.ease = ease;
    t.delay = delay;
    return t;
}
// Scales x and y only; z keeps its factor of 1.
glm::vec4 S(float s) {
    return {s, s, 1, 0};
}
// Scales all three axes alike, for objects with depth.
glm::vec4 S3(float s) {
    return {s, s, s, 0};
}
}  // namespace

std::shared_ptr<const AnimatorController> AnimatorControllers::Visible() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "visible";
    c->parameters = {{"visible", AnimParameter::Type::Bool, false}};
    AnimState hidden{"Hidden", {}, {}, 0};
    // No `from` here: a panel hidden halfway through its pop shrinks and fades from where it is.
    // The state lasts 0.2 s, the longer of the two tracks.
    hidden.tracks = {Track(AnimProperty::Alpha, glm::vec4(0), 0.18f, Ease::InQuad),
                     Track(AnimProperty::Scale, S(0.92f), 0.2f, Ease::InCubic)};
    AnimState shown{"Visible", {}, {}, 0};
    shown.tracks = {Track(AnimProperty::Alpha, glm::vec4(1), 0.18f, Ease::OutQuad),
                    Track(AnimProperty::Scale, S(1.0f), 0.32f, Ease::OutBack)};
    // Index 1 is the scale track, so the order of the list above matters. The pop starts at 0.85,
    // a little below the 0.92 at which Hidden ends.
    shown.tracks[1].from = S(0.85f);
    c->states = {hidden, shown};
    c->transitions = {{"Hidden", "Visible", {{"visible", AnimCondition::Mode::If}}, false},
                      {"Visible", "Hidden", {{"visible", AnimCondition::Mode::IfNot}}, false}};
    c->entryState = "Hidden";
    return c;
}

// The transition with an empty source covers any state except the one the machine is already in,
// so Pop needs its own transition to itself to restart. The way back to Idle has no condition,
// only the exit time.
std::shared_ptr<const AnimatorController> AnimatorControllers::Info() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "info";
    c->parameters = {{"info", AnimParameter::Type::Trigger, false}};
    // Zero durations put the hint at its resting look at once: no size and fully transparent.
    AnimState idle{"Idle",
                   {Track(AnimProperty::Scale, S(0.0f), 0, Ease::Linear),
                    Track(AnimProperty::Alpha, glm::vec4(0), 0, Ease::Linear)},
                   {},
                   0};
    AnimState pop{"Pop", {}, {}, 0};
    // The first two tracks bring the hint in, the last two take it out after a hold. The state
    // ends at 1.6 + 0.25 = 1.85 s, which is when the exit-time transition to Idle may fire; a
    // longer hold means raising both delays.
    pop.tracks = {Track(AnimProperty::Alpha, glm::vec4(1), 0.1f, Ease::OutQuad),
                  Track(AnimProperty::Scale, S(1.0f), 0.35f, Ease::OutBack),
                  Track(AnimProperty::Alpha, glm::vec4(0), 0.25f, Ease::InQuad, 1.6f),
                  Track(AnimProperty::Scale, S(0.8f), 0.25f, Ease::InCubic, 1.6f)};
    pop.tracks[1].from = S(0.3f);
    c->states = {idle, pop};
    // A new hint restarts the pop; a finished one returns to rest.
    c->transitions = {{"", "Pop", {{"info", AnimCondition::Mode::If}}, false},
                      {"Pop", "Pop", {{"info", AnimCondition::Mode::If}}, false},
                      {"Pop", "Idle", {}, true}};
    c->entryState = "Idle";
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorControllers::Exit() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "exit";
    c->parameters = {{"exit", AnimParameter::Type::Trigger, false}};
    // Has no tracks, so the view keeps its own look until the trigger. No transition leads out of
    // Exit, so the machine stays there once it has fired.
    AnimState shown{"Shown", {}, {}, 0};
    AnimState gone{"Exit", {}, {}, 0};
    gone.tracks = {Track(AnimProperty::Alpha, glm::vec4(0), 0.22f, Ease::InQuad),
                   Track(AnimProperty::Scale, S(0.85f), 0.22f, Ease::InBack)};
    c->states = {shown, gone};
    c->transitions = {{"Shown", "Exit", {{"exit", AnimCondition::Mode::If}}, false}};
    c->entryState = "Shown";
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorControllers::Open() {
    auto c = std::make_shared<AnimatorController>();
    c->name = "open";
    c->parameters = {{"open", AnimParameter::Type::Trigger, false}};
    AnimState closed{"Closed", {}, {}, 0};
    AnimState open{"Open", {}, {}, 0};
    // Tracks on the same property are chained by making each delay the end of the one before: the
    // rotation reaches 8 degrees at 0.08 s, -6 at 0.18 s and 0 at 0.3 s. Changing a duration means
    // moving the delays after it. The lid's fade ends last, so the state lasts 0.45 s.
    open.tracks = {Track(AnimProperty::Scale, S(1.18f), 0.12f, Ease::OutQuad),
                   Track(AnimProperty::Scale, S(1.0f), 0.3f, Ease::OutBack, 0.12f),
                   Track(AnimProperty::Rotation, {0, 0, 8, 0}, 0.08f, Ease::OutQuad),
                   Track(AnimProperty::Rotation, {0, 0, -6, 0}, 0.1f, Ease::InOutQuad, 0.08f),
                   Track(AnimProperty::Rotation, {0, 0, 0, 0}, 0.12f, Ease::OutQuad, 0.18f),
                   Track(AnimProperty::Position, {0, 120, 0, 0}, 0.3f, Ease::OutCubic, 0.1f, "Lid"),
                   Track(AnimProperty::Alpha, glm::vec4(0), 0.3f, Ease::InQuad, 0.15f, "Lid")};
    c->states = {closed, open};
    c->transitions = {{"Closed", "Open", {{"open", AnimCondition::Mode::If}}, false}};
    c->entryState = "Closed";
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorControllers::IsIn(float height) {
    auto c = std::make_shared<AnimatorController>();
    c->name = "isIn";
    c->parameters = {{"isIn", AnimParameter::Type::Bool, false}};
    AnimState out{"Out", {}, {}, 0};
    // Positions are offsets from the rest position, so `height` is how far above its place the
    // object waits, and the zero offset in In brings it home.
    out.tracks = {Track(AnimProperty::Position, {0, height, 0, 0}, 0.45f, Ease::InBack)};
    AnimState in{"In", {}, {}, 0};
    in.tracks = {Track(AnimProperty::Position, {0, 0, 0, 0}, 0.6f, Ease::OutBounce),
                 Track(AnimProperty::Scale, S3(1.0f), 0.6f, Ease::OutBack)};
    in.tracks[1].from = S3(0.9f);
    c->states = {out, in};
    c->transitions = {{"Out", "In", {{"isIn", AnimCondition::Mode::If}}, false},
                      {"In", "Out", {{"isIn", AnimCondition::Mode::IfNot}}, false}};
    c->entryState = "Out";
    return c;
}

}  // namespace engine
