// The natives the system calls, with the types the host decodes their
// arguments by and converts their answers to.
#include "host.h"

#include <algorithm>
#include <array>

namespace sim {
namespace {

using enum ResultType;

constexpr std::array NATIVES = {
    // Controls.
    NativeInfo{0x580417101DDB492FULL, "isControlJustPressed", "II", Int},
    NativeInfo{0x50F940259D3841E6ULL, "isControlJustReleased", "II", Int},
    NativeInfo{0xF3A21BCD95725A4AULL, "isControlPressed", "II", Int},
    NativeInfo{0xFE99B66D079CF6BCULL, "disableControlAction", "III", None},
    NativeInfo{0xEDE476E5EE29EDB1ULL, "claimMenuControl", "II", None},
    NativeInfo{0xD46923FC481CA285ULL, "finishControlClaims", "", None},
    NativeInfo{0xA5FFE9B05F199DE7ULL, "releaseMenuControls", "I", None},
    // The game's per-frame state.
    NativeInfo{0xB0034A223497FFCBULL, "isPauseMenuActive", "", Int},
    NativeInfo{0x096EF57A0C999BBAULL, "menuFrameHudFlag", "I", None},
    NativeInfo{0x693A5C6D6734085BULL, "menuFrameHudState", "III", None},
    // Sound.
    NativeInfo{0x67C540AA08E4A6F5ULL, "playSoundFrontend", "ISSI", None},
    // Textures and shapes.
    NativeInfo{0x0145F696AAAAD2E4ULL, "hasTextureDictLoaded", "S", Int},
    NativeInfo{0xDFA2EF8E04127DD5ULL, "requestTextureDict", "SI", None},
    NativeInfo{0xE7FFAE5EBF23D890ULL, "drawSprite", "SSFFFFFIIII", None},
    NativeInfo{0x3A618A217E5154F0ULL, "drawRect", "FFFFIIII", None},
    // Text style.
    NativeInfo{0x66E0276CC5F6B9DAULL, "setTextFont", "I", None},
    NativeInfo{0x07C837F9A01C34C9ULL, "setTextScale", "FF", None},
    NativeInfo{0xBE6B23FFA53FB442ULL, "setTextColour", "IIII", None},
    NativeInfo{0x63145D9C883A1A70ULL, "setTextWrap", "FF", None},
    NativeInfo{0xC02F4DBFB51D988BULL, "setTextCentre", "I", None},
    NativeInfo{0x465C84BC39F1C351ULL, "setTextDropShadow", "IIIII", None},
    NativeInfo{0x441603240D202FA6ULL, "setTextOutline", "IIIII", None},
    // Composed texts.
    NativeInfo{0x25FBB336DF1804CBULL, "beginTextDisplay", "S", None},
    NativeInfo{0x6C188BE134E074AAULL, "addTextComponentString", "S", None},
    NativeInfo{0x03B504CF259931BCULL, "addTextComponentInteger", "I", None},
    NativeInfo{0xE7DCB5B874BCD96EULL, "addTextComponentFloat", "FI", None},
    NativeInfo{0xCD015E5BB0D96A57ULL, "endTextDisplay", "FF", None},
    // Messages.
    NativeInfo{0xB87A37EEB7FAA67DULL, "beginSubtitle", "S", None},
    NativeInfo{0x9D77056A530643F6ULL, "endSubtitle", "II", None},
    NativeInfo{0x202709F4C58A0424ULL, "beginNotification", "S", None},
    NativeInfo{0x5F68520888E69014ULL, "addNotificationText", "S", None},
    NativeInfo{0x2ED7843F8F801023ULL, "postNotificationTicker", "II", None},
    NativeInfo{0x44FA03975424A0EEULL, "postNotificationMessage", "II", None},
    // The player's character and its tasks.
    NativeInfo{0xD80958FC74E988A6ULL, "playerCharacter", "", Int},
    NativeInfo{0x3FEF770D40960D5AULL, "entityPosition", "II", Coordinate},
    NativeInfo{0xE83D4F9BA2A38914ULL, "entityHeading", "I", Float},
    NativeInfo{0x7239B21A38F536BAULL, "entityExists", "I", Int},
    NativeInfo{0x57AB4A3080F85143ULL, "isUsingAnyScenario", "I", Int},
    NativeInfo{0xE1EF3C1216AFF2CDULL, "clearTasks", "I", None},
    NativeInfo{0xFA4EFC79F69D4F07ULL, "startScenarioAtPosition", "ISFFFFIII", None},
    // The game.
    NativeInfo{0xFCA9373EF340AC0AULL, "getGameVersionText", "", Text},
};

}  // namespace

std::span<const NativeInfo> nativeTable() { return NATIVES; }

const NativeInfo* findNative(std::uint64_t hash) {
    const auto found = std::find_if(NATIVES.begin(), NATIVES.end(),
                                    [hash](const NativeInfo& info) { return info.hash == hash; });
    return found == NATIVES.end() ? nullptr : &*found;
}

}  // namespace sim
