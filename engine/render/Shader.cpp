/*
 * Holds the fixed set of built-in shaders and the table that turns property names into integer
 * ids. The first Find builds the whole library, and each shader's constructor interns its property
 * names on the way, so ids follow the order of first use and may differ between runs. Code should
 * therefore keep names, not ids, in anything that is saved.
 */
#include "engine/render/Shader.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/render/ShaderSources.h"

namespace engine {

namespace {

// Property names are interned once per process; ids are just indices into this table.
struct PropertyNames {
    // The two containers mirror each other: names[ids[n]] is n for every interned name, so they
    // must be extended together.
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
PropertyNames& Names() {
    // A local static is built on first call, so names can be interned during static initialisation
    // of other files.
    static PropertyNames table;
    return table;
}

// A slot of 0 or more makes the property per-instance data; the default of -1 leaves it out of
// that.
Shader::Property Vec(std::string name, glm::vec4 def, int slot = -1) {
    Shader::Property p;
    p.name = std::move(name);
    p.type = PropertyType::Vector;
    p.defaultValue = def;
    p.instanceSlot = slot;
    return p;
}
Shader::Property Float(std::string name, float def) {
    Shader::Property p;
    p.name = std::move(name);
    p.type = PropertyType::Float;
    // The number sits in x, where readers of float properties look for it.
    p.defaultValue = glm::vec4(def, 0, 0, 0);
    return p;
}
Shader::Property Tex(std::string name) {
    Shader::Property p;
    p.name = std::move(name);
    p.type = PropertyType::Texture;
    p.defaultValue = glm::vec4(1.0f);
    return p;
}

// Owns the shaders through pointers, so the addresses handed out by Find stay valid until the
// program ends.
struct Library {
    std::vector<std::unique_ptr<Shader>> shaders;
    Library() {
        namespace src = shader_sources;
        using B = Shader::Blend;
        using C = Shader::Cull;
        const glm::vec4 white(1.0f);
        // Three colours take instance slots 0 to 2, so renderers can differ in them within one
        // instanced draw. The other properties have no slot.
        shaders.push_back(std::make_unique<Shader>(
            "Lit", src::kLitVertex, src::kLitFragment, Shader::kGeometryQueue, B::Opaque, true, C::Back,
            std::vector<Shader::Property>{Vec("_BaseColor", white, 0), Vec("_SecondaryColor", white, 1),
                                          Vec("_SpecColor", white, 2), Tex("_MainTex"),
                                          Float("_Smoothness", 0.8f), Float("_Rim", 0.45f),
                                          Float("_Emission", 0.0f)}));
        // Only the base colour is per instance here. The list is built separately because the loop
        // below adds numbered properties to it.
        std::vector<Shader::Property> glass{Vec("_BaseColor", {0.86f, 0.93f, 1.0f, 0.07f}, 0),
                                            Float("_MeshHeight", 1.0f),
                                            Float("_MarkerHeight", 0.03f),
                                            Float("_HorizontalLimit", 0.38f),
                                            Float("_DepthLimit", 0.0f),
                                            Float("_InvertDepthLimit", 0.0f),
                                            Float("_Highlight", 1.0f)};
        // Adds _Color1 and _Position1 up to _Color5 and _Position5, ten properties on top of the
        // seven above.
        for (int n = 1; n <= 5; ++n) {
            glass.push_back(Vec("_Color" + std::to_string(n), glm::vec4(0.0f)));
            glass.push_back(Float("_Position" + std::to_string(n), -1000.0f));
        }
        shaders.push_back(std::make_unique<Shader>("Glass", src::kGlassVertex, src::kGlassFragment,
                                                   Shader::kTransparentQueue, B::Alpha, false, C::Back,
                                                   std::move(glass)));
        shaders.push_back(std::make_unique<Shader>(
            "Unlit", src::kUnlitVertex, src::kUnlitFragment, Shader::kGeometryQueue, B::Opaque, true, C::Off,
            std::vector<Shader::Property>{Vec("_BaseColor", white, 0), Tex("_MainTex")}));
        // Shares its sources with "Unlit" and differs in state: it sits in the transparent queue,
        // blends by alpha and does not write depth.
        shaders.push_back(std::make_unique<Shader>(
            "Sprite", src::kUnlitVertex, src::kUnlitFragment, Shader::kTransparentQueue, B::Alpha, false,
            C::Off, std::vector<Shader::Property>{Vec("_BaseColor", white, 0), Tex("_MainTex")}));
        shaders.push_back(std::make_unique<Shader>(
            "Text", src::kUnlitVertex, src::kTextFragment, Shader::kTransparentQueue, B::Alpha, false, C::Off,
            std::vector<Shader::Property>{Vec("_BaseColor", white, 0), Tex("_MainTex")}));
        shaders.push_back(std::make_unique<Shader>("Hidden/Depth", src::kDepthVertex, src::kDepthFragment,
                                                   Shader::kGeometryQueue, B::Opaque, true, C::Back,
                                                   std::vector<Shader::Property>{}));
    }
};

}  // namespace

// Compares names one by one, which is fine for six shaders but makes a kept pointer better than
// repeated calls. The match is exact and case-sensitive, and an unknown name gives null.
const Shader* Shader::Find(std::string_view name) {
    static const Library library;
    for (const auto& s : library.shaders)
        if (s->name() == name) return s.get();
    return nullptr;
}

// Looking up a name also registers it, so even a misspelt name gets a valid id, one that no shader
// property uses.
int Shader::PropertyToID(std::string_view name) {
    auto& t = Names();
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) return it->second;
    // The id is the table size before the name is added: the first name gets 0, the second 1.
    int id = static_cast<int>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(std::string(name), id);
    return id;
}

// An id out of range gives an empty string. The reference points into the table, so copy the
// string before interning a new name, which may move the entries.
const std::string& Shader::PropertyName(int id) {
    static const std::string none;
    auto& t = Names();
    return (id >= 0 && id < static_cast<int>(t.names.size())) ? t.names[static_cast<std::size_t>(id)] : none;
}

Shader::Shader(std::string name, const char* vertexSource, const char* fragmentSource, int renderQueue,
               Blend blend, bool zWrite, Cull cull, std::vector<Property> properties)
    : name_(std::move(name)),
      vertexSource_(vertexSource),
      fragmentSource_(fragmentSource),
      renderQueue_(renderQueue),
      blend_(blend),
      zWrite_(zWrite),
      cull_(cull),
      properties_(std::move(properties)) {
    for (auto& p : properties_) {
        p.id = PropertyToID(p.name);
        if (p.instanceSlot >= 0) instancedIds_.push_back(p.id);
        // Stays at its initial value for a shader with no property in slot 0, such as
        // "Hidden/Depth".
        if (p.instanceSlot == 0) alphaSlot_ = 0;
    }
    // Sorted by id, so a position in this list is not an instance slot.
    std::sort(instancedIds_.begin(), instancedIds_.end());
}

const Shader::Property* Shader::FindProperty(int id) const {
    for (const auto& p : properties_)
        if (p.id == id) return &p;
    return nullptr;
}

}  // namespace engine
