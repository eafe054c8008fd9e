#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/PropertySet.h"

namespace engine {

/// A GLSL ES 3.00 program with its render state and declared properties. The built-in
/// shaders are found by name; their sources are compiled into the binary.
class Shader {
public:
    enum class Blend : std::uint8_t { Opaque, Alpha, Additive };
    enum class Cull : std::uint8_t { Back, Front, Off };

    /// A declared property: its uniform, or with `instanceSlot` >= 0 a per-instance vector
    /// that renderers sharing a material may each set through their property blocks.
    struct Property {
        std::string name;
        int id = -1;
        PropertyType type = PropertyType::Vector;
        glm::vec4 defaultValue{0.0f};
        int instanceSlot = -1;
    };

    static constexpr int kGeometryQueue = 2000;
    static constexpr int kTransparentQueue = 3000;
    /// Per-instance vectors a shader may declare.
    static constexpr int kInstanceSlots = 3;

    /// A built-in shader: "Lit", "Glass", "Unlit", "Sprite", "Text"; nullptr for other names.
    static const Shader* Find(std::string_view name);
    /// The process-wide id of a property name (the same name always gives the same id).
    static int PropertyToID(std::string_view name);
    /// The name behind an id from PropertyToID.
    static const std::string& PropertyName(int id);

    Shader(std::string name, const char* vertexSource, const char* fragmentSource, int renderQueue,
           Blend blend, bool zWrite, Cull cull, std::vector<Property> properties);

    const std::string& name() const { return name_; }
    int renderQueue() const { return renderQueue_; }
    Blend blend() const { return blend_; }
    bool zWrite() const { return zWrite_; }
    Cull cull() const { return cull_; }
    bool transparent() const { return blend_ != Blend::Opaque; }
    const std::vector<Property>& properties() const { return properties_; }
    /// The declared property with this id, or nullptr.
    const Property* FindProperty(int id) const;
    bool HasProperty(std::string_view name) const { return FindProperty(PropertyToID(name)) != nullptr; }
    /// Ids of the per-instance properties, sorted (what batching ignores in blocks).
    const std::vector<int>& instancedIds() const { return instancedIds_; }
    /// Index of the per-instance property whose alpha decides transparency, -1 for none.
    int alphaSlot() const { return alphaSlot_; }
    const char* vertexSource() const { return vertexSource_; }
    const char* fragmentSource() const { return fragmentSource_; }

private:
    std::string name_;
    const char* vertexSource_;
    const char* fragmentSource_;
    int renderQueue_;
    Blend blend_;
    bool zWrite_;
    Cull cull_;
    std::vector<Property> properties_;
    std::vector<int> instancedIds_;
    int alphaSlot_ = -1;
};

}  // namespace engine
