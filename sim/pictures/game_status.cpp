// The game's status for a picture, read from the game model and the answers.
#include "sim/pictures/game_status.h"

#include "sim/host/host.h"
#include "sim/model/model.h"
#include "src/host/native_list.h"

namespace sim {

render::GameStatus gameStatus() {
    render::GameStatus status;
    if (model::enabled()) status.caption = model::caption();
    if (const auto keyboard = model::keyboard(); keyboard && model::enabled()) {
        status.keyboard = render::KeyboardBox{keyboard->title, keyboard->text};
    }
    const auto pause = answeredBits(native::signature(native::Id::IS_PAUSE_MENU_ACTIVE).hash, {});
    status.pauseMenu = pause.value_or(0) != 0;
    return status;
}

}  // namespace sim
