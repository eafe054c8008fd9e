#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

class Texture;

/// Kinds of values a shader property holds; colours are vectors.
enum class PropertyType : std::uint8_t { Float, Vector, Texture };

/// One named value of a material or property block; `id` comes from Shader::PropertyToID.
struct PropertyValue {
    int id = -1;
    PropertyType type = PropertyType::Vector;
    glm::vec4 value{0.0f};
    std::shared_ptr<Texture> texture;
};

/// Small sorted list of property values shared by Material and MaterialPropertyBlock.
/// Writing a value that is already there is not a change (the version stays).
class PropertySet {
public:
    PropertySet();
    /// Sets a vector (or colour) value.
    void SetVector(int id, const glm::vec4& v);
    /// Sets a float value (kept in x).
    void SetFloat(int id, float f);
    /// Sets a texture; nullptr keeps the slot with no texture.
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    /// The value with this id, or nullptr.
    const PropertyValue* Find(int id) const;
    bool empty() const { return values_.empty(); }
    void Clear();
    const std::vector<PropertyValue>& values() const { return values_; }
    /// Changes on every write; lets renderers skip unchanged blocks cheaply.
    std::uint64_t version() const { return version_; }
    /// True when both hold the same ids with equal values.
    bool SameValues(const PropertySet& other) const;
    /// Hash of the values whose ids are not in `skipIds` (sorted ascending).
    std::uint64_t Hash(const std::vector<int>& skipIds) const;

private:
    PropertyValue* Existing(int id, PropertyType type);
    PropertyValue& Slot(int id, PropertyType type);
    std::vector<PropertyValue> values_;
    std::uint64_t version_;
};

}  // namespace engine
