// confetto-author render-glyphs: the interface's glyph pictures, made once at build time.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "apps/author/Commands.h"
#include "engine/core/Engine.h"
#include "engine/ui/UISystem.h"
#include "game/content/GlyphPictures.h"

namespace author {
namespace {

void RenderGlyphs(const std::string& out) {
    engine::Engine engine;
    std::string error;
    if (!engine::UISystem::Get().SaveGlyphs(out, &error)) throw CommandError(1, error);
    std::cout << "Wrote the interface's glyphs to " << out << "\n";
}

}  // namespace

void AddRenderGlyphsCommand(CLI::App& app, const GlobalOptions& /*globals*/) {
    auto out = std::make_shared<std::string>(game::GlyphPictures::DefaultPath());
    auto* cmd =
        app.add_subcommand("render-glyphs", "Render the interface's glyphs into one file the game loads");
    cmd->add_option("--out", *out, "The glyph file")->capture_default_str();
    cmd->callback([out] { RenderGlyphs(*out); });
}

}  // namespace author
