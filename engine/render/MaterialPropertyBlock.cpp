/*
 * Stores override values under the ids from Shader::PropertyToID, the same ids Material uses, so
 * both can be matched by property. A block knows no shader, so reading a name that was not set
 * gives zero or null where Material would give the shader's default.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include "engine/render/Shader.h"

namespace engine {

void MaterialPropertyBlock::SetColor(std::string_view name, const Color& color) {
    values_.SetVector(Shader::PropertyToID(name), color);
}
void MaterialPropertyBlock::SetVector(std::string_view name, const glm::vec4& v) {
    values_.SetVector(Shader::PropertyToID(name), v);
}
void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    values_.SetFloat(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    values_.SetTexture(Shader::PropertyToID(name), std::move(texture));
}

Color MaterialPropertyBlock::GetColor(std::string_view name) const {
    const auto* p = values_.Find(Shader::PropertyToID(name));
    return p ? p->value : Color(0.0f);
}
float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    const auto* p = values_.Find(Shader::PropertyToID(name));
    return p ? p->value.x : 0.0f;
}
std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(std::string_view name) const {
    const auto* p = values_.Find(Shader::PropertyToID(name));
    return p ? p->texture : nullptr;
}
bool MaterialPropertyBlock::HasProperty(std::string_view name) const {
    // Tells an override of zero from no override at all, which GetFloat and GetColor cannot, as
    // both cases read as zero there.
    return values_.Find(Shader::PropertyToID(name)) != nullptr;
}

}  // namespace engine
