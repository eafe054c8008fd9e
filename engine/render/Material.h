#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/render/PropertySet.h"

namespace engine {

class Shader;
class Texture;

/// A shader with named property values. Renderers share materials; per-renderer changes go
/// through property blocks, or through an instance (Renderer::material()).
class Material {
public:
    /// A material of `shader` with the shader's default values.
    explicit Material(const Shader* shader, std::string name = {});
    /// Same, finding the built-in shader by name (falls back to "Lit" for an unknown name).
    static std::shared_ptr<Material> Create(std::string_view shaderName, std::string name = {});
    /// A copy with the same shader and values (a material instance).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const Shader* shader() const { return shader_; }
    void SetShader(const Shader* shader);
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void SetColor(std::string_view name, const Color& color);
    /// The colour under `name`: the set value, else the shader's default, else transparent black.
    Color GetColor(std::string_view name) const;
    void SetVector(std::string_view name, const glm::vec4& v) { SetColor(name, v); }
    glm::vec4 GetVector(std::string_view name) const { return GetColor(name); }
    void SetFloat(std::string_view name, float value);
    /// The float under `name`: the set value, else the shader's default, else 0.
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    /// True when the shader declares the property or a value was set under it.
    bool HasProperty(std::string_view name) const;

    /// Queue of the draw order: below 2500 opaque, above transparent (sorted back to front).
    int renderQueue() const;
    /// Overrides the shader's queue; -1 returns to it.
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    const PropertySet& values() const { return values_; }

private:
    const Shader* shader_;
    std::string name_;
    PropertySet values_;
    int renderQueue_ = -1;
};

}  // namespace engine
