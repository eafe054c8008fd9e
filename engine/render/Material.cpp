/*
 * Layers a material's own property values over its shader's defaults. Names become integer ids
 * through Shader::PropertyToID; colour and float reads look in values_, then at the shader, and
 * end at zero. GetTexture has no shader step, so a texture that was not set here reads as null.
 */
#include "engine/render/Material.h"

#include <cassert>

#include "engine/render/Shader.h"

namespace engine {

Material::Material(const Shader* shader, std::string name) : shader_(shader), name_(std::move(name)) {
    assert(shader_ && "Material needs a shader: use Shader::Find(\"Lit\") or Material::Create(\"Lit\")");
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, std::string name) {
    const Shader* s = Shader::Find(shaderName);
    return std::make_shared<Material>(s ? s : Shader::Find("Lit"), std::move(name));
}

// The suffix is added on each copy, so copying "Gold (Instance)" gives "Gold (Instance)
// (Instance)".
Material::Material(const Material& other)
    : shader_(other.shader_),
      name_(other.name_ + " (Instance)"),
      values_(other.values_),
      renderQueue_(other.renderQueue_) {}

void Material::SetShader(const Shader* shader) {
    // Null is ignored because the getters use shader_ unchecked. Values set earlier stay under
    // their ids when the shader changes.
    if (shader) shader_ = shader;
}

void Material::SetColor(std::string_view name, const Color& color) {
    values_.SetVector(Shader::PropertyToID(name), color);
}

Color Material::GetColor(std::string_view name) const {
    const int id = Shader::PropertyToID(name);
    if (const auto* p = values_.Find(id)) return p->value;
    if (const auto* d = shader_->FindProperty(id)) return d->defaultValue;
    return Color(0.0f);
}

void Material::SetFloat(std::string_view name, float value) {
    values_.SetFloat(Shader::PropertyToID(name), value);
}

float Material::GetFloat(std::string_view name) const {
    const int id = Shader::PropertyToID(name);
    // Reads the first component, so a colour asked for as a float gives that one.
    if (const auto* p = values_.Find(id)) return p->value.x;
    if (const auto* d = shader_->FindProperty(id)) return d->defaultValue.x;
    return 0.0f;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    values_.SetTexture(Shader::PropertyToID(name), std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    const auto* p = values_.Find(Shader::PropertyToID(name));
    return p ? p->texture : nullptr;
}

bool Material::HasProperty(std::string_view name) const {
    const int id = Shader::PropertyToID(name);
    return values_.Find(id) != nullptr || shader_->FindProperty(id) != nullptr;
}

int Material::renderQueue() const {
    // Any negative override means none, not just -1; 0 is a real queue.
    return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue();
}

}  // namespace engine
