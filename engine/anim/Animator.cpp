/*
 * Runs a controller as a state machine over tweens. Update scales the frame time and hands it to
 * Advance, which takes at most one transition, then moves the clock and samples the current
 * state's tracks and events. Position, scale and rotation values are relative to a rest pose
 * remembered per path on first use; Read and Write convert to and from that form, so a change to
 * one needs the matching change in the other.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimTargets.h"
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Highest priority wins; on a tie the earlier component stays, since the test is strict. Null when
// there is none.
IAnimAlpha* AlphaOf(GameObject* go) {
    IAnimAlpha* best = nullptr;
    for (auto& c : go->components())
        if (auto* a = dynamic_cast<IAnimAlpha*>(c.get()))
            if (!best || a->animAlphaPriority() > best->animAlphaPriority()) best = a;
    return best;
}
}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    if (isActiveAndEnabled()) Reset();
}

void Animator::SetBool(const std::string& name, bool value) {
    params_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
    auto it = params_.find(name);
    return it != params_.end() && it->second;
}

void Animator::SetTrigger(const std::string& name) {
    params_[name] = true;
}
void Animator::ResetTrigger(const std::string& name) {
    params_[name] = false;
}

void Animator::Play(const std::string& state) {
    Enter(state, false);
}

bool Animator::stateFinished() const {
    return !current_ || time_ >= current_->Length();
}

void Animator::Awake() {}

void Animator::OnEnable() {
    Reset();
}

// Leaves `rest_` alone: if it were captured again here, a half-played tween would become the new
// rest pose.
void Animator::Reset() {
    params_.clear();
    runs_.clear();
    current_ = nullptr;
    state_.clear();
    if (!controller_) return;
    for (const auto& p : controller_->parameters)
        params_[p.name] = p.type == AnimParameter::Type::Bool && p.defaultValue;
    Enter(controller_->entryState, true);
}

// Keeps the pose found on the first successful lookup; an empty path is the animator's own object.
// A missing or destroyed target is searched for again on the next call, so a child added later is
// still picked up.
Animator::Rest& Animator::RestOf(const std::string& path) {
    auto it = rest_.find(path);
    if (it != rest_.end() && it->second.transform) return it->second;
    Rest r;
    Transform* t = path.empty() ? transform() : transform()->Find(path);
    if (t) {
        r.transform = t;
        r.position = t->localPosition();
        r.scale = t->localScale();
        r.rotation = t->localRotation();
    }
    return rest_[path] = r;
}

// Expresses the live value in the track's own units: with a rest x of 2 and a current x of 3,
// position gives 1 and scale gives 1.5. A missing target yields `to`, so the tween has no distance
// to cover.
glm::vec4 Animator::Read(const AnimTrack& tr) {
    Rest& r = RestOf(tr.path);
    Transform* t = r.transform.get();
    if (!t) return tr.to;
    switch (tr.property) {
        case AnimProperty::Position:
            return glm::vec4(t->localPosition() - r.position, 0.0f);
        case AnimProperty::Scale: {
            const glm::vec3 s = t->localScale();
            auto div = [](float a, float b) { return b != 0 ? a / b : 1.0f; };
            return {div(s.x, r.scale.x), div(s.y, r.scale.y), div(s.z, r.scale.z), 0.0f};
        }
        case AnimProperty::Rotation:
            return glm::vec4(Quaternion::EulerAngles(glm::inverse(r.rotation) * t->localRotation()), 0.0f);
        case AnimProperty::Alpha: {
            auto* a = AlphaOf(t->gameObject());
            return a ? glm::vec4(a->animAlpha()) : tr.to;
        }
        case AnimProperty::Color: {
            auto* c = t->gameObject()->GetComponent<IAnimColor>();
            return c ? c->animColor() : tr.to;
        }
    }
    return tr.to;
}

void Animator::Write(const AnimTrack& tr, const glm::vec4& v) {
    Rest& r = RestOf(tr.path);
    Transform* t = r.transform.get();
    if (!t) return;
    switch (tr.property) {
        case AnimProperty::Position:
            t->SetLocalPosition(r.position + glm::vec3(v));
            break;
        case AnimProperty::Scale:
            t->SetLocalScale(r.scale * glm::vec3(v));
            break;
        case AnimProperty::Rotation:
            t->SetLocalRotation(r.rotation * Quaternion::Euler(glm::vec3(v)));
            break;
        case AnimProperty::Alpha:
            if (auto* a = AlphaOf(t->gameObject())) a->SetAnimAlpha(std::clamp(v.x, 0.0f, 1.0f));
            break;
        case AnimProperty::Color:
            if (auto* c = t->gameObject()->GetComponent<IAnimColor>())
                c->SetAnimColor(glm::clamp(v, 0.0f, 1.0f));
            break;
    }
}

// An unknown name changes nothing and the current state plays on. With `atEnd` the end pose is
// written at once and every track marked done, so no tween runs.
void Animator::Enter(const std::string& state, bool atEnd) {
    if (!controller_) return;
    const AnimState* s = controller_->FindState(state);
    if (!s) return;
    current_ = s;
    state_ = state;
    time_ = 0;
    runs_.assign(s->tracks.size(), TrackRun{});
    if (!atEnd) return;
    for (std::size_t i = 0; i < s->tracks.size(); ++i) {
        Write(s->tracks[i], s->tracks[i].to);
        runs_[i].started = runs_[i].done = true;
    }
    time_ = s->Length();
}

bool Animator::TryTransition() {
    if (!controller_) return false;
    for (const auto& tr : controller_->transitions) {
        // An empty `from` matches any state except the target itself, so such a transition cannot
        // keep restarting its own state.
        if (tr.from.empty() ? tr.to == state_ : tr.from != state_) continue;
        if (tr.hasExitTime && !stateFinished()) continue;
        bool ok = true;
        for (const auto& c : tr.conditions) {
            const bool v = GetBool(c.parameter);
            if ((c.mode == AnimCondition::Mode::If) != v) {
                ok = false;
                break;
            }
        }
        if (!ok) continue;
        // Triggers are used up by the transition they fire.
        for (const auto& c : tr.conditions)
            for (const auto& p : controller_->parameters)
                if (p.name == c.parameter && p.type == AnimParameter::Type::Trigger) params_[p.name] = false;
        Enter(tr.to, false);
        return true;
    }
    return false;
}

void Animator::Sample(float t0, float t1) {
    const AnimState* s = current_;
    if (!s) return;
    for (std::size_t i = 0; i < s->tracks.size() && i < runs_.size(); ++i) {
        const AnimTrack& tr = s->tracks[i];
        TrackRun& run = runs_[i];
        if (run.done) continue;
        const float local = t1 - tr.delay;
        if (local < 0) continue;
        if (!run.started) {
            run.started = true;
            // Read when the delay is over, not on entry, so the tween continues from wherever the
            // property is by then.
            run.from = tr.from ? *tr.from : Read(tr);
        }
        // Delay 0.5, duration 2 and a clock of 1.5 give local 1 and p 0.5. A duration of zero or
        // less jumps to the end.
        const float p = tr.duration <= 0 ? 1.0f : std::min(1.0f, local / tr.duration);
        const float e = p >= 1.0f ? 1.0f : Evaluate(tr.ease, p);
        Write(tr, run.from + (tr.to - run.from) * e);
        if (p >= 1.0f) run.done = true;
    }
    // Handlers may destroy this animator or switch its state; this reference and the check after
    // each call end the loop in those cases.
    Ref<Component> self(this);
    for (const auto& ev : s->events) {
        // The span excludes t0 and includes t1, so an event at 0.5 fires in the step from 0.4 to
        // 0.5 and not again from 0.5 to 0.6. Time 0 needs its own case, as no earlier step could
        // reach it.
        const bool crossed = (ev.time > t0 || (t0 == 0 && ev.time == 0)) && ev.time <= t1;
        if (!crossed) continue;
        onAnimationEvent.Invoke(ev.function);
        if (!self || current_ != s) return;
        // Collected before the calls, since a receiver may add or remove components while the list
        // is walked.
        std::vector<Ref<Component>> receivers;
        for (auto& c : gameObject()->components())
            if (dynamic_cast<IAnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
        for (auto& r : receivers)
            if (auto* c = r.get()) dynamic_cast<IAnimationEventReceiver*>(c)->OnAnimationEvent(ev.function);
        if (!self || current_ != s) return;
    }
}

void Animator::Advance(float dt) {
    if (!controller_) return;
    // Comes before the clock moves, so a newly entered state is sampled from 0 with this step's
    // `dt`. A transition waiting for exit time is thus taken in a step after the one that finishes
    // the state.
    TryTransition();
    const float t0 = time_;
    time_ += dt;
    Sample(t0, time_);
}

void Animator::Update() {
    const float dt = updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Advance(dt * speed);
}

}  // namespace engine
