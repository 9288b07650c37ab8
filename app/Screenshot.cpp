/*
 * Saves a frame as a PNG file, either from a renderer that already holds one or by drawing the
 * engine's state into a temporary offscreen renderer of the view's size. The second way ends in
 * the first, so both make the folder alike.
 */
#include "app/Screenshot.h"

#include <ostream>
#include <system_error>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"

namespace app {

bool Screenshot::Save(render::Renderer& renderer, const std::filesystem::path& path)
{
    const std::filesystem::path folder = path.parent_path();
    // A bare file name such as "shot.png" has an empty parent path, so there is no folder to make.
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            LOG_ERROR << "Screenshot not written: folder " << folder.string() << " could not be made ("
                      << error.message() << ")";
            return false;
        }
    }
    if (!renderer.SavePng(path)) {
        return false;
    }
    LOG_INFO << "Screenshot written to " << path.string();
    return true;
}

bool Screenshot::SaveFrame(engine::Engine& engine, const std::filesystem::path& path, std::ostream& err)
{
    const engine::View& view = engine.GetView();
    auto renderer = render::Renderer::Offscreen(view.ScreenWidth(), view.ScreenHeight());
    if (renderer) {
        renderer->Draw(engine);
    }
    // The null test must come first: Save takes a reference.
    if (!renderer || !Save(*renderer, path)) {
        err << "game: screenshot " << path.string() << " could not be written" << std::endl;
        return false;
    }
    return true;
}

}  // namespace app
