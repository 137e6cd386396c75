// The renderer's module: every frame fed to the screen as it ends, and a
// snapshot drawn from it with what the game shows of itself.
#include "sim/host/host.h"
#include "sim/pictures/game_status.h"
#include "sim/pictures/snapshots.h"
#include "sim/render/render.h"

namespace sim::pictures {

extern "C" void korvandel_snapshots_install(const SnapshotOptions* options) {
    static render::Screen screen;
    const int width = options->width;
    const int height = options->height;
    setFrameHook([](const std::vector<std::string>& lines, std::uint32_t tickNow) {
        render::feedFrame(screen, lines, tickNow);
        screen.game = gameStatus();
    });
    setSnapshots(options->folder, [width, height](const std::string& path, std::uint32_t tickNow) {
        std::string error;
        render::drawPng(screen, tickNow, path, width, height, &error);
        return error;
    });
}

}  // namespace sim::pictures
