// Every native the system calls, one thin typed wrapper each.
//
// A wrapper names its native in the table of natives (host/native_list.h),
// passes every parameter the game reads in the game's order, and copies out
// only the result its callers use.
#pragma once

#include "host/invoke.h"

namespace native {

// Controls.
inline bool isControlJustPressed(int group, int control) {
    return resultInt(invokeNative<Id::IS_CONTROL_JUST_PRESSED>(group, control)) != 0;
}
inline bool isControlJustReleased(int group, int control) {
    return resultInt(invokeNative<Id::IS_CONTROL_JUST_RELEASED>(group, control)) != 0;
}
inline bool isControlPressed(int group, int control) {
    return resultInt(invokeNative<Id::IS_CONTROL_PRESSED>(group, control)) != 0;
}
inline void disableControlAction(int group, int control, bool disableRelated) {
    invokeNative<Id::DISABLE_CONTROL_ACTION>(group, control, disableRelated);
}
inline void setInputExclusive(int group, int control) {
    invokeNative<Id::SET_INPUT_EXCLUSIVE>(group, control);
}
inline void enableAllControlActions(int group) {
    invokeNative<Id::ENABLE_ALL_CONTROL_ACTIONS>(group);
}

// The game's per-frame state while the menu is open.
inline bool isPauseMenuActive() { return resultInt(invokeNative<Id::IS_PAUSE_MENU_ACTIVE>()) != 0; }
inline void setRadarZoom(int zoomLevel) { invokeNative<Id::SET_RADAR_ZOOM>(zoomLevel); }
inline void setMobilePhonePosition(float x, float y, float z) {
    invokeNative<Id::SET_MOBILE_PHONE_POSITION>(x, y, z);
}
inline void hideHelpTextThisFrame() { invokeNative<Id::HIDE_HELP_TEXT_THIS_FRAME>(); }

// Sound.
inline void playSoundFrontend(int soundId, const char* name, const char* soundSet, bool flag) {
    // The sound's name goes before its set. Both are plain strings, so swapping them still
    // compiles.
    invokeNative<Id::PLAY_SOUND_FRONTEND>(soundId, name, soundSet, flag);
}

// Textures and shapes. The game reads trailing parameters the menu has no
// use for; they go as zero so that nothing left in a slot reaches it.
inline bool hasTextureDictLoaded(const char* dictionary) {
    return resultInt(invokeNative<Id::HAS_STREAMED_TEXTURE_DICT_LOADED>(dictionary)) != 0;
}
// Starts streaming and returns without waiting. ensureMenuTextures therefore asks
// hasTextureDictLoaded again each frame and repeats the request until the dictionary is in.
inline void requestTextureDict(const char* dictionary, bool flag) {
    invokeNative<Id::REQUEST_STREAMED_TEXTURE_DICT>(dictionary, flag);
}
inline void drawSprite(const char* dictionary, const char* sprite, float x, float y, float width,
                       float height, float heading, int r, int g, int b, int a) {
    invokeNative<Id::DRAW_SPRITE>(dictionary, sprite, x, y, width, height, heading, r, g, b, a,
                                  false, 0);
}
// x and y are the centre. The highlight for row 1 is centred at 0.035 + 0.1415 = 0.1765 with
// height 0.035, so it covers 0.159 to 0.194.
inline void drawRect(float x, float y, float width, float height, int r, int g, int b, int a) {
    invokeNative<Id::DRAW_RECT>(x, y, width, height, r, g, b, a, false);
}

// Text style for the next text drawn.
inline void setTextFont(int font) { invokeNative<Id::SET_TEXT_FONT>(font); }
inline void setTextScale(float a, float b) { invokeNative<Id::SET_TEXT_SCALE>(a, b); }
inline void setTextColour(int r, int g, int b, int a) {
    invokeNative<Id::SET_TEXT_COLOUR>(r, g, b, a);
}
inline void setTextWrap(float start, float end) { invokeNative<Id::SET_TEXT_WRAP>(start, end); }
inline void setTextCentre(bool centre) { invokeNative<Id::SET_TEXT_CENTRE>(centre); }
inline void setTextDropShadow(int distance, int r, int g, int b, int a) {
    invokeNative<Id::SET_TEXT_DROPSHADOW>(distance, r, g, b, a);
}
inline void setTextEdge(int a, int b, int c, int d, int e) {
    invokeNative<Id::SET_TEXT_EDGE>(a, b, c, d, e);
}
// 0 centred, 1 left, 2 right: right-justified text ends at the wrap's end.
inline void setTextJustification(int justification) {
    invokeNative<Id::SET_TEXT_JUSTIFICATION>(justification);
}

// Composed texts: begun with a text label, filled with components, ended.
inline void beginTextDisplay(const char* label) {
    invokeNative<Id::BEGIN_TEXT_COMMAND_DISPLAY_TEXT>(label);
}
inline void addTextComponentString(const char* text) {
    invokeNative<Id::ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME>(text);
}
// Components fill the label's placeholders in the order they are added. For "CM_ITEM_COUNT" the
// current row goes first, then the total: row 3 of 20 adds 3, then 20.
inline void addTextComponentInteger(int value) {
    invokeNative<Id::ADD_TEXT_COMPONENT_INTEGER>(value);
}
inline void addTextComponentFloat(float value, int decimals) {
    invokeNative<Id::ADD_TEXT_COMPONENT_FLOAT>(value, decimals);
}
// Draws the text begun by beginTextDisplay, so style and components must be set before this call.
inline void endTextDisplay(float x, float y) {
    invokeNative<Id::END_TEXT_COMMAND_DISPLAY_TEXT>(x, y, 0);
}

// A text's width as the current font and scale would draw it, as a fraction
// of the screen's width; begun with a text label and filled like a drawn one.
inline void beginTextWidth(const char* label) {
    invokeNative<Id::BEGIN_TEXT_COMMAND_GET_SCREEN_WIDTH_OF_DISPLAY_TEXT>(label);
}
inline float endTextWidth() {
    return resultFloat(invokeNative<Id::END_TEXT_COMMAND_GET_SCREEN_WIDTH_OF_DISPLAY_TEXT>(true));
}

// Messages.
inline void beginSubtitle(const char* label) { invokeNative<Id::BEGIN_TEXT_COMMAND_PRINT>(label); }
inline void endSubtitle(int durationMs, bool immediately) {
    invokeNative<Id::END_TEXT_COMMAND_PRINT>(durationMs, immediately);
}
// Opens a feed post, which stays unposted until one of the two post functions below ends it.
inline void beginNotification(const char* label) {
    invokeNative<Id::BEGIN_TEXT_COMMAND_THEFEED_POST>(label);
}
inline void addNotificationText(const char* text) {
    invokeNative<Id::ADD_TEXT_COMPONENT_SUBSTRING_KEYBOARD_DISPLAY>(text);
}
inline void postNotificationTicker(bool blink, bool showInBrief) {
    invokeNative<Id::END_TEXT_COMMAND_THEFEED_POST_TICKER>(blink, showInBrief);
}
// Differs from postNotificationTicker just in the native it ends with, the forced ticker.
inline void postNotificationMessage(bool blink, bool showInBrief) {
    invokeNative<Id::END_TEXT_COMMAND_THEFEED_POST_TICKER_FORCED>(blink, showInBrief);
}

// The player's character and its tasks.
inline int playerCharacter() { return resultInt(invokeNative<Id::PLAYER_PED_ID>()); }
inline Coordinate entityPosition(int entity, bool alive) {
    return resultCoordinate(invokeNative<Id::GET_ENTITY_COORDS>(entity, alive));
}
inline float entityHeading(int entity) {
    return resultFloat(invokeNative<Id::GET_ENTITY_HEADING>(entity));
}
// A script can still hold a handle after its entity is gone, so a stored handle needs this check
// before use.
inline bool entityExists(int entity) {
    return resultInt(invokeNative<Id::DOES_ENTITY_EXIST>(entity)) != 0;
}
inline bool isUsingAnyScenario(int character) {
    return resultInt(invokeNative<Id::IS_PED_USING_ANY_SCENARIO>(character)) != 0;
}
// Lets the character wind down its tasks rather than cutting them off at once.
inline void clearTasks(int character) { invokeNative<Id::CLEAR_PED_TASKS>(character); }
// The last two flags are both bools, so exchanging them compiles without a warning; keep them in
// the native's order.
inline void startScenarioAtPosition(int character, const char* scenario, float x, float y, float z,
                                    float heading, int duration, bool sittingScenario,
                                    bool skipEntryAnimation) {
    invokeNative<Id::TASK_START_SCENARIO_AT_POSITION>(
        character, scenario, x, y, z, heading, duration, sittingScenario, skipEntryAnimation);
}

// The screen: its width over its height, and the safe zone's size (1.0 the
// whole screen, 0.9 the smallest zone), which the game's own HUD keeps inside.
inline float aspectRatio() { return resultFloat(invokeNative<Id::GET_ASPECT_RATIO>(false)); }
inline float safeZoneSize() { return resultFloat(invokeNative<Id::GET_SAFE_ZONE_SIZE>()); }
// The game's on-screen keyboard. The three concatenated texts go empty.
inline void displayOnscreenKeyboard(int keyboardType, const char* titleLabel,
                                    const char* description, const char* startingText,
                                    int maxLength) {
    invokeNative<Id::DISPLAY_ONSCREEN_KEYBOARD>(keyboardType, titleLabel, description, startingText,
                                                "", "", "", maxLength);
}
inline int updateOnscreenKeyboard() {
    return resultInt(invokeNative<Id::UPDATE_ONSCREEN_KEYBOARD>());
}
// Null unless the update of the same frame answered done.
inline const char* onscreenKeyboardResult() {
    return resultText(invokeNative<Id::GET_ONSCREEN_KEYBOARD_RESULT>());
}

// The game.
inline const char* gameVersionText() { return resultText(invokeNative<Id::GET_ONLINE_VERSION>()); }

}  // namespace native
