// confetto-author render-glyphs: the glyph pictures of the interface and of 3D text, made once
// at build time.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "apps/author/Commands.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshFont.h"
#include "engine/ui/UISystem.h"
#include "game/content/GlyphPictures.h"

namespace author {
namespace {

// Writes two files, the second at a path derived from `out`. They are not written as a unit: if
// the 3D text step fails, the interface's file is already there. Each failure checked here becomes
// exit code 1.
void RenderGlyphs(const std::string& out) {
    engine::Engine engine;
    std::string error;
    if (!engine::UISystem::Get().SaveGlyphs(out, &error)) throw CommandError(1, error);
    std::cout << "Wrote the interface's glyphs to " << out << "\n";
    const auto font = engine::MeshFont::Default();
    if (!font) throw CommandError(1, "the 3D text font cannot be opened");
    font->RenderPrintable();
    const std::string mesh = game::GlyphPictures::MeshPath(out);
    if (!font->Save(mesh, &error)) throw CommandError(1, error);
    std::cout << "Wrote the 3D text's glyphs to " << mesh << "\n";
}

}  // namespace

void AddRenderGlyphsCommand(CLI::App& app, const GlobalOptions& /*globals*/) {
    // The string is shared with the callback because the option stores its value there during the
    // parse, after this function has returned. It starts as the default path, which the help then
    // shows.
    auto out = std::make_shared<std::string>(game::GlyphPictures::DefaultPath());
    auto* cmd = app.add_subcommand(
        "render-glyphs", "Render the glyphs of the interface and of 3D text into files the game loads");
    cmd->add_option("--out", *out, "The glyph file")->capture_default_str();
    cmd->callback([out] { RenderGlyphs(*out); });
}

}  // namespace author
