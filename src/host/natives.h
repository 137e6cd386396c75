// Every native the system calls, one thin typed wrapper each.
//
// The hash of a native is written here and nowhere else. A wrapper passes
// its arguments in the game's order and copies out only the result its
// callers use.
#pragma once

#include "host/invoke.h"

namespace native {

// Controls.
inline bool isControlJustPressed(int group, int control) {
    return resultInt(invokeNative(0x580417101DDB492FULL, group, control)) != 0;
}
inline bool isControlJustReleased(int group, int control) {
    return resultInt(invokeNative(0x50F940259D3841E6ULL, group, control)) != 0;
}
inline bool isControlPressed(int group, int control) {
    return resultInt(invokeNative(0xF3A21BCD95725A4AULL, group, control)) != 0;
}
inline void disableControlAction(int group, int control, int disable) {
    invokeNative(0xFE99B66D079CF6BCULL, group, control, disable);
}
inline void claimMenuControl(int group, int control) {
    invokeNative(0xEDE476E5EE29EDB1ULL, group, control);
}
inline void finishControlClaims() { invokeNative(0xD46923FC481CA285ULL); }
inline void releaseMenuControls(int group) { invokeNative(0xA5FFE9B05F199DE7ULL, group); }

// The game's per-frame state while the menu is open.
inline bool isPauseMenuActive() { return resultInt(invokeNative(0xB0034A223497FFCBULL)) != 0; }
inline void menuFrameHudFlag(int value) { invokeNative(0x096EF57A0C999BBAULL, value); }
inline void menuFrameHudState(int a, int b, int c) {
    invokeNative(0x693A5C6D6734085BULL, a, b, c);
}

// Sound.
inline void playSoundFrontend(int soundId, const char* name, const char* soundSet, int flag) {
    invokeNative(0x67C540AA08E4A6F5ULL, soundId, name, soundSet, flag);
}

// Textures and shapes.
inline bool hasTextureDictLoaded(const char* dictionary) {
    return resultInt(invokeNative(0x0145F696AAAAD2E4ULL, dictionary)) != 0;
}
inline void requestTextureDict(const char* dictionary, int flag) {
    invokeNative(0xDFA2EF8E04127DD5ULL, dictionary, flag);
}
inline void drawSprite(const char* dictionary, const char* sprite, float x, float y, float width,
                       float height, float heading, int r, int g, int b, int a) {
    invokeNative(0xE7FFAE5EBF23D890ULL, dictionary, sprite, x, y, width, height, heading, r, g, b,
                 a);
}
inline void drawRect(float x, float y, float width, float height, int r, int g, int b, int a) {
    invokeNative(0x3A618A217E5154F0ULL, x, y, width, height, r, g, b, a);
}

// Text style for the next text drawn.
inline void setTextFont(int font) { invokeNative(0x66E0276CC5F6B9DAULL, font); }
inline void setTextScale(float a, float b) { invokeNative(0x07C837F9A01C34C9ULL, a, b); }
inline void setTextColour(int r, int g, int b, int a) {
    invokeNative(0xBE6B23FFA53FB442ULL, r, g, b, a);
}
inline void setTextWrap(float start, float end) { invokeNative(0x63145D9C883A1A70ULL, start, end); }
inline void setTextCentre(int centre) { invokeNative(0xC02F4DBFB51D988BULL, centre); }
inline void setTextDropShadow(int distance, int r, int g, int b, int a) {
    invokeNative(0x465C84BC39F1C351ULL, distance, r, g, b, a);
}
inline void setTextOutline(int a, int b, int c, int d, int e) {
    invokeNative(0x441603240D202FA6ULL, a, b, c, d, e);
}

// Composed texts: begun with a text label, filled with components, ended.
inline void beginTextDisplay(const char* label) { invokeNative(0x25FBB336DF1804CBULL, label); }
inline void addTextComponentString(const char* text) {
    invokeNative(0x6C188BE134E074AAULL, text);
}
inline void addTextComponentInteger(int value) { invokeNative(0x03B504CF259931BCULL, value); }
inline void addTextComponentFloat(float value, int decimals) {
    invokeNative(0xE7DCB5B874BCD96EULL, value, decimals);
}
inline void endTextDisplay(float x, float y) { invokeNative(0xCD015E5BB0D96A57ULL, x, y); }

// Messages.
inline void beginSubtitle(const char* label) { invokeNative(0xB87A37EEB7FAA67DULL, label); }
inline void endSubtitle(int durationMs, int immediately) {
    invokeNative(0x9D77056A530643F6ULL, durationMs, immediately);
}
inline void beginNotification(const char* label) { invokeNative(0x202709F4C58A0424ULL, label); }
inline void addNotificationText(const char* text) { invokeNative(0x5F68520888E69014ULL, text); }
inline void postNotificationTicker(int blink, int showInBrief) {
    invokeNative(0x2ED7843F8F801023ULL, blink, showInBrief);
}
inline void postNotificationMessage(int blink, int showInBrief) {
    invokeNative(0x44FA03975424A0EEULL, blink, showInBrief);
}

// The player's character and its tasks.
inline int playerCharacter() { return resultInt(invokeNative(0xD80958FC74E988A6ULL)); }
inline Coordinate entityPosition(int entity, int alive) {
    return resultCoordinate(invokeNative(0x3FEF770D40960D5AULL, entity, alive));
}
inline float entityHeading(int entity) {
    return resultFloat(invokeNative(0xE83D4F9BA2A38914ULL, entity));
}
inline bool entityExists(int entity) {
    return resultInt(invokeNative(0x7239B21A38F536BAULL, entity)) != 0;
}
inline bool isUsingAnyScenario(int character) {
    return resultInt(invokeNative(0x57AB4A3080F85143ULL, character)) != 0;
}
inline void clearTasks(int character) { invokeNative(0xE1EF3C1216AFF2CDULL, character); }
inline void startScenarioAtPosition(int character, const char* scenario, float x, float y, float z,
                                    float heading, int duration, int sittingScenario,
                                    int skipEntryAnimation) {
    invokeNative(0xFA4EFC79F69D4F07ULL, character, scenario, x, y, z, heading, duration,
                 sittingScenario, skipEntryAnimation);
}

// The game.
inline const char* gameVersionText() { return resultText(invokeNative(0xFCA9373EF340AC0AULL)); }

}  // namespace native
