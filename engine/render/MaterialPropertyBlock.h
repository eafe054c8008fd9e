#pragma once
#include <memory>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/render/PropertySet.h"

namespace engine {

class Texture;

/// Per-renderer overrides of material properties, so one shared material can show many
/// colours. Renderers copy a block when it is set; change the block and set it again.
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view name, const Color& color);
    void SetColor(int id, const Color& color) { values_.SetVector(id, color); }
    void SetVector(std::string_view name, const glm::vec4& v);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value) { values_.SetFloat(id, value); }
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);

    /// The colour set under `name`, or transparent black when none is.
    Color GetColor(std::string_view name) const;
    glm::vec4 GetVector(std::string_view name) const { return GetColor(name); }
    /// The float set under `name`, or 0.
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    bool isEmpty() const { return values_.empty(); }
    void Clear() { values_.Clear(); }
    const PropertySet& values() const { return values_; }

private:
    PropertySet values_;
};

}  // namespace engine
