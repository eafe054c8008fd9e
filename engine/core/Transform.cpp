/*
 * Keeps each object's pose relative to its parent and derives world values from it on demand.
 * World setters convert their argument into the parent's space and end in the local setters, which
 * call MarkDirty to invalidate the cached matrix of the object and its descendants. The next read
 * of the matrix rebuilds it, pulling in the parent's matrix first. The hierarchy itself lives in
 * GameObject and Scene, so the reparenting and sibling methods edit their owning lists.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRegistry.h"

namespace engine {

// The walk does not stop at children that are already dirty, because each one still needs a new
// version and its OnTransformChanged call. The counter is shared by all transforms, so a version
// number is not handed out twice.
void Transform::MarkDirty() {
    version_ = ++changeCounter_;
    dirty_ = true;
    OnTransformChanged();
    if (!gameObject()) return;
    for (auto& c : gameObject()->children()) c->transform()->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

// Normalizing here keeps rounding errors from building up over repeated rotations and keeps the
// matrix free of unwanted scale.
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const {
    return Quaternion::EulerAngles(localRotation_);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(Quaternion::Euler(degrees));
}

// Scale applies first, then rotation, then translation: with scale 2 and position (5,0,0), an
// unrotated root maps local (1,0,0) to (7,0,0). The returned reference is to the cache, so its
// contents change on a later rebuild.
const glm::mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        Transform* p = parent();
        world_ = p ? p->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& p) {
    Transform* parentT = parent();
    SetLocalPosition(parentT ? parentT->InverseTransformPoint(p) : p);
}

glm::quat Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

// World rotation is parent * local, so the local part is the parent's inverse times the wanted
// rotation.
void Transform::SetRotation(const glm::quat& q) {
    Transform* p = parent();
    SetLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const {
    return Quaternion::EulerAngles(rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(Quaternion::Euler(degrees));
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetRotation(q);
    SetPosition(p);
}

// Multiplies scales per axis up the chain: a child scale of 3 under a parent scale of 2 gives 6.
glm::vec3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return rotation() * d;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::mat3(localToWorldMatrix()) * v;
}

// A Self move turns the delta by the rotation only, so its length stays in world units whatever
// the scale.
void Transform::Translate(const glm::vec3& delta, Space space) {
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes; on the left, about the world
    // axes.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const glm::quat q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 dir = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation is kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

Transform* Transform::parent() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (newParent == parent()) return;
    assert(!(newParent && newParent->IsChildOf(this)) && "SetParent would make a cycle");
    // The world pose must be read before Detach, while the old parent still contributes to it.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    Scene* scene = go->scene();
    // From here the local pointer owns the object until it is moved into its new list.
    auto owned = go->Detach();
    if (newParent) {
        newParent->gameObject()->AdoptChild(std::move(owned));
    } else {
        // An object that had no scene becomes a root of the active one.
        if (!scene) scene = &Engine::Current().Get<SceneRegistry>().Active();
        go->SetSceneRecursive(scene);
        scene->roots_.push_back(std::move(owned));
        MarkDirty();
        go->RefreshActive();
    }
    if (worldPositionStays) {
        Transform* p = parent();
        localPosition_ = p ? p->InverseTransformPoint(wp) : wp;
        localRotation_ = p ? glm::inverse(p->rotation()) * wr : wr;
        if (p) {
            const glm::vec3 ps = p->lossyScale();
            // Divides out the new parent's scale: world 6 under parent 2 becomes local 3. A zero
            // parent axis cannot be divided out, so the world value is used as it is.
            localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                    ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localScale_ = ws;
        }
        MarkDirty();
    }
}

int Transform::childCount() const {
    return static_cast<int>(gameObject()->children().size());
}

Transform* Transform::GetChild(int index) const {
    auto& kids = gameObject()->children();
    if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
    return kids[index]->transform();
}

// Takes one name per round and descends into the first child that matches, without backtracking to
// a later sibling of the same name. For "A/B" it finds child A, then B below it. An empty path
// gives nullptr.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& c : at->gameObject()->children())
            if (c->name() == part) {
                next = c->transform();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    auto& list = go->parent() ? go->parent()->children() : go->scene()->roots();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == go) return static_cast<int>(i);
    return -1;
}

// The index is the final position: moving A to 2 in [A, B, C] first leaves [B, C], then inserts at
// the end to give [B, C, A]. Clamping to the old size minus one keeps the insertion valid after
// the erase.
void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    auto& list = go->parent() ? go->parent()->children_ : go->scene()->roots_;
    const int from = GetSiblingIndex();
    if (from < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto owned = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    // The huge index is clamped to the last position.
    SetSiblingIndex(static_cast<int>(1 << 30));
}

// The walk starts at this transform, so it counts as a child of itself; SetParent's cycle check
// relies on that to reject self-parenting.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

}  // namespace engine
