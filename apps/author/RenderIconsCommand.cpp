// confetto-author render-icons: the item icons of the catalogue, as PNG files.
#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>
#include <string>

#include "apps/author/Commands.h"
#include "apps/author/ProgressBar.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/GraphicsContext.h"
#include "game/content/ContentLibrary.h"
#include "game/content/IconRenderer.h"
#include "game/content/ItemIcons.h"

namespace author {
namespace {

struct IconOptions {
    std::string out = game::ItemIcons::DefaultDir();
    int size = game::ItemIcons::kSize;
};

// The steps run in a fixed order: engine, graphics context, catalogue, then drawing. Each failure
// leaves through CommandError, with code 1 when graphics, content or output fail and 2 when the
// size is out of range.
void RenderIcons(const GlobalOptions& globals, const IconOptions& options) {
    engine::EngineOptions engineOptions;
    engineOptions.seed = 1;
    engineOptions.logToConsole = true;
    engine::Engine engine(engineOptions);
    std::string error;
    // The context is held in a local until the function returns, so it is still there while
    // RenderAll draws.
    auto gl = engine::GraphicsContext::Create(engine::GraphicsContext::Mode::Offscreen, options.size,
                                              options.size, "confetto-author", &error);
    if (!gl) throw CommandError(1, "cannot render icons without graphics: " + error);
    engine::Screen::state().graphicsAvailable = true;
    auto& library = game::ContentLibrary::Get();
    if (!library.LoadCatalogue(globals.contentDir, error)) throw CommandError(1, error);
    if (options.size < 16 || options.size > 2048) throw CommandError(2, "--size must be between 16 and 2048");
    const auto& set = library.levelSet();
    // Five kinds of item get an icon, and their sum is what the progress bar counts up to.
    const int total = static_cast<int>(set.jars.size() + set.caps.size() + set.candies.size() +
                                       set.podiums.size() + library.catalogue().backgrounds.size());
    ProgressBar bar("Rendering icons", total);
    bool ok = true;
    // RenderAll reports a failed write through ok. The callback drops its second argument because
    // the bar was given its total above.
    const int written = game::IconRenderer::RenderAll(library, options.out, options.size, ok,
                                                      [&bar](int done, int) { bar.Update(done); });
    if (!ok) throw CommandError(1, "could not write every icon into '" + options.out + "'");
    std::cout << "Wrote " << written << " icons to " << options.out << "\n";
}

}  // namespace

void AddRenderIconsCommand(CLI::App& app, const GlobalOptions& globals) {
    // CLI11 writes parsed values into these fields and runs the callback after this function has
    // returned. The callback's copy of the shared pointer keeps the fields alive, while globals is
    // held by reference and must outlive the parsing.
    auto options = std::make_shared<IconOptions>();
    auto* cmd =
        app.add_subcommand("render-icons", "Render an icon of every jar, lid, candy, podium and background");
    cmd->add_option("--out", options->out, "Folder the PNG files go to")->capture_default_str();
    cmd->add_option("--size", options->size, "Icon width and height in pixels")->capture_default_str();
    cmd->callback([&globals, options] { RenderIcons(globals, *options); });
}

}  // namespace author
