/*
 * Keeps the name-to-template index in the current engine's registry, where owned and borrowed
 * templates are looked up alike, and trims the cache of assets made by loaders.
 */
#include "engine/core/Resources.h"

#include <map>

#include "engine/core/Template.h"

namespace engine {

const Template* Resources::AddTemplate(std::unique_ptr<Template> tmpl) {
    auto& s = State();
    const Template* raw = tmpl.get();
    s.templates[raw->name()] = raw;
    // A replaced template stays in this list, so pointers to it handed out earlier remain valid.
    s.owned.push_back(std::move(tmpl));
    return raw;
}

void Resources::RegisterTemplate(const Template* tmpl) {
    if (tmpl) State().templates[tmpl->name()] = tmpl;
}

const Template* Resources::LoadTemplate(std::string_view name) {
    auto& s = State();
    auto it = s.templates.find(name);
    return it == s.templates.end() ? nullptr : it->second;
}

int Resources::UnloadUnusedAssets() {
    // A use count of 1 means the cache holds the last pointer.
    return static_cast<int>(
        std::erase_if(State().loaded, [](const auto& entry) { return entry.second.use_count() == 1; }));
}

}  // namespace engine
