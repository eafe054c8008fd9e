/*
 * Stores render properties as a list sorted by id, each entry holding either numbers or a texture.
 * The setters first look for an equal entry and return early if there is one; otherwise they write
 * through a slot that also takes a new version. An unchanged version therefore tells a caller that
 * nothing was written, while the comparison and the hash look at the contents themselves.
 */
#include "engine/render/PropertySet.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
std::uint64_t NextVersion() {
    // One counter for every set, so a copied set never repeats a version of another.
    static std::uint64_t counter = 0;
    return ++counter;
}
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    // The shifts of the running hash make the result depend on the order in which values are
    // mixed.
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
}  // namespace

PropertyValue& PropertySet::Slot(int id, PropertyType type) {
    version_ = NextVersion();
    // Finds the first id not below the wanted one, which is also where a new entry belongs: 7 goes
    // before 9 in {2, 5, 9}. Inserting can move other entries, so don't hold a pointer from Find
    // across a set.
    auto it = std::lower_bound(values_.begin(), values_.end(), id,
                               [](const PropertyValue& p, int key) { return p.id < key; });
    if (it == values_.end() || it->id != id) {
        it = values_.insert(it, PropertyValue{});
        it->id = id;
    }
    it->type = type;
    return *it;
}

PropertySet::PropertySet() : version_(NextVersion()) {}

PropertyValue* PropertySet::Existing(int id, PropertyType type) {
    auto it = std::lower_bound(values_.begin(), values_.end(), id,
                               [](const PropertyValue& p, int key) { return p.id < key; });
    // A type mismatch counts as absent, so float 2 and vector (2, 0, 0, 0) are not mistaken for
    // the same setting.
    return (it != values_.end() && it->id == id && it->type == type) ? &*it : nullptr;
}

void PropertySet::SetVector(int id, const glm::vec4& v) {
    if (auto* e = Existing(id, PropertyType::Vector); e && e->value == v) return;
    Slot(id, PropertyType::Vector).value = v;
}

void PropertySet::SetFloat(int id, float f) {
    const glm::vec4 v(f, 0, 0, 0);
    if (auto* e = Existing(id, PropertyType::Float); e && e->value == v) return;
    Slot(id, PropertyType::Float).value = v;
}

void PropertySet::SetTexture(int id, std::shared_ptr<Texture> texture) {
    if (auto* e = Existing(id, PropertyType::Texture); e && e->texture == texture) return;
    Slot(id, PropertyType::Texture).texture = std::move(texture);
}

bool PropertySet::SameValues(const PropertySet& other) const {
    if (values_.size() != other.values_.size()) return false;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        const auto& a = values_[i];
        // Comparing by index works because both lists are sorted by id.
        const auto& b = other.values_[i];
        if (a.id != b.id || a.type != b.type || a.value != b.value || a.texture != b.texture) return false;
    }
    return true;
}

const PropertyValue* PropertySet::Find(int id) const {
    auto it = std::lower_bound(values_.begin(), values_.end(), id,
                               [](const PropertyValue& p, int key) { return p.id < key; });
    return (it != values_.end() && it->id == id) ? &*it : nullptr;
}

void PropertySet::Clear() {
    if (values_.empty()) return;
    values_.clear();
    version_ = NextVersion();
}

std::uint64_t PropertySet::Hash(const std::vector<int>& skipIds) const {
    std::uint64_t h = 1469598103934665603ull;
    for (const auto& p : values_) {
        // The binary search requires skipIds to be in ascending order.
        if (std::binary_search(skipIds.begin(), skipIds.end(), p.id)) continue;
        h = Mix(h, static_cast<std::uint64_t>(p.id));
        if (p.type == PropertyType::Texture) {
            // Textures count by identity, not by their pixels, so the hash is only meaningful
            // within the running process.
            h = Mix(h, reinterpret_cast<std::uintptr_t>(p.texture.get()));
        } else {
            std::uint32_t bits[4];
            std::memcpy(bits, &p.value, sizeof bits);
            for (auto b : bits) h = Mix(h, b);
        }
    }
    return h;
}

}  // namespace engine
