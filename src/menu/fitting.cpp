// Fit Text's widths and cuts, and Fit Screen's places.
//
// The arithmetic is done in 32-bit floats in the order written, so that
// every position the game receives is the same on every build.
#include "menu/fitting.h"

#include "host/natives.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr const char* ELLIPSIS = "...";
constexpr std::size_t ELLIPSIS_LENGTH = 3;

float measureText(const char* text, int font, float scale) {
    native::setTextFont(font);
    native::setTextScale(scale, scale);
    native::beginTextWidth("STRING");
    native::addTextComponentString(text);
    return native::endTextWidth();
}

// The most bytes that, with the ellipsis, fit `room` at the smallest scale:
// from the share of the whole text that fits, then one byte less at a time.
std::uint8_t cutLength(const char* text, std::uint16_t slot, float width, int font, float scale,
                       float room) {
    const std::size_t length = std::strlen(text);
    const float widthAtFloor = width * (menuLayout.minTextScale / scale);
    const auto share = static_cast<std::size_t>(static_cast<float>(length) * room / widthAtFloor);
    std::size_t kept = share > ELLIPSIS_LENGTH ? share - ELLIPSIS_LENGTH : 0;
    if (kept >= length) kept = length - 1;
    while (kept > 0 &&
           measureText(cutLabel(text, kept, slot), font, menuLayout.minTextScale) > room) {
        --kept;
    }
    return static_cast<std::uint8_t>(kept);
}

template <std::uint16_t FIRST, std::size_t N>
constexpr std::array<std::uint16_t, N> textSlotsFrom() {
    std::array<std::uint16_t, N> slots{};
    for (std::size_t i = 0; i < N; ++i) slots[i] = static_cast<std::uint16_t>(FIRST + i);
    return slots;
}
constexpr auto HUMAN_SLOTS = textSlotsFrom<HUMAN_TEXT_SLOTS, HUMAN_SCENARIO_COUNT>();
constexpr auto ANIMAL_SLOTS = textSlotsFrom<ANIMAL_TEXT_SLOTS, ANIMAL_SCENARIO_COUNT>();

// Kept to whole steps of fitShiftStep: at 16:9 with the safe zone at the
// layout's own margin, the shift is exactly 0.
float steppedShift(float shift) {
    return std::nearbyint(shift / menuLayout.fitShiftStep) * menuLayout.fitShiftStep;
}

// The layout fitted to a screen of `aspectRatio`, inside a safe zone of
// `safeZone`: as wide in pixels as on 16:9, its left edge at the safe zone's
// at menuX 0, and no further right than the safe zone's right edge.
HorizontalLayout fittedHorizontal(float aspectRatio, float safeZone) {
    constexpr MenuLayout l = menuLayout;
    const float k =
        aspectRatio > 0.0f && std::isfinite(aspectRatio) ? l.layoutAspectRatio / aspectRatio : 1.0f;
    const float zone = std::fmin(std::fmax(safeZone, l.minSafeZoneSize), l.maxSafeZoneSize);
    const float edge = (1.0f - zone) * 0.5f;
    const float leftEdge = l.menuCentreX - l.menuWidth * 0.5f;
    const float rightEdge = l.menuCentreX + l.menuWidth * 0.5f;
    float shift = steppedShift(edge - leftEdge * k);
    const float rightLimit =
        l.menuXRightLimit +
        steppedShift(((1.0f - edge) - rightEdge * k - shift) - l.menuXRightLimit);
    // A menu moved further right on another screen is drawn at the limit.
    if (menuState.menuX > rightLimit) shift -= menuState.menuX - rightLimit;
    return {
        .menuCentreX = l.menuCentreX * k + shift,
        .menuWidth = l.menuWidth * k,
        .titleX = l.titleX * k + shift,
        .counterX = l.counterX * k + shift,
        .arrowsX = l.arrowsX * k + shift,
        .arrowsWidth = l.arrowsWidth * k,
        .rowTextX = l.rowTextX * k + shift,
        .valueX = l.valueX * k + shift,
        .boxWidth = l.boxWidth * k,
        .markWidth = l.markWidth * k,
        .textMargin = l.textMargin * k,
        .menuXRightLimit = rightLimit,
    };
}

// The rooms' kinds: a row's by rowRooms' indices, then a title's by
// centring; a decision's key is the rooms' count and its kind.
constexpr std::uint32_t ROOM_KINDS = 8;

void fitRooms(const HorizontalLayout& h) {
    const float right = h.menuCentreX + h.menuWidth * 0.5f - h.textMargin;
    const float beforeValue = h.valueX - h.boxWidth * 0.5f - h.textMargin;
    const float centred = (h.menuWidth * 0.5f - h.textMargin) * 2.0f;
    const float rooms[6] = {right - h.rowTextX,       centred,
                            beforeValue - h.rowTextX, (beforeValue - h.menuCentreX) * 2.0f,
                            right - h.titleX,         centred};
    TextRoom* all[6] = {&fitting.rowRooms[0][0], &fitting.rowRooms[0][1], &fitting.rowRooms[1][0],
                        &fitting.rowRooms[1][1], &fitting.titleRooms[0],  &fitting.titleRooms[1]};
    for (std::uint32_t kind = 0; kind < 6; ++kind) {
        *all[kind] = {rooms[kind], menuSettings.fitText ? fitting.rooms * ROOM_KINDS + kind : 0};
    }
}

}  // namespace

const char* cutLabel(const char* text, std::size_t length, std::uint16_t slot) {
    char* cut = fitting.cutLabels[slot];
    std::memcpy(cut, text, length);
    std::memcpy(cut + length, ELLIPSIS, ELLIPSIS_LENGTH + 1);
    return cut;
}

const std::uint16_t* listTextSlots(const ScenarioList& list) {
    if (list.entries == humanScenarios.entries) return HUMAN_SLOTS.data();
    if (list.entries == animalScenarios.entries) return ANIMAL_SLOTS.data();
    return list.allRows;
}

// Places and rooms change only with what they were fitted to.
void fitMenuToScreen() {
    const float aspectRatio = native::aspectRatio();
    const float safeZone = menuSettings.fitScreen ? native::safeZoneSize() : 0.0f;
    if (aspectRatio == fitting.aspectRatio && safeZone == fitting.safeZoneSize &&
        menuState.menuX == fitting.menuX) {
        return;
    }
    if (aspectRatio != fitting.aspectRatio && ++fitting.generation == 0) fitting.generation = 1;
    fitting.aspectRatio = aspectRatio;
    fitting.safeZoneSize = safeZone;
    fitting.menuX = menuState.menuX;
    fitting.horizontal =
        menuSettings.fitScreen ? fittedHorizontal(aspectRatio, safeZone) : LAYOUT_HORIZONTAL;
    if (++fitting.rooms == 0) fitting.rooms = 1;
    const HorizontalLayout& h = fitting.horizontal;
    fitRooms(h);
    const float x = menuState.menuX + h.menuCentreX;
    fitting.counterWrap[0] = x - h.menuWidth * 0.5f + h.textMargin;
    fitting.counterWrap[1] = x + h.menuWidth * 0.5f - h.textMargin;
}

void beginPageFitting(MenuId page) {
    const bool centred = menuState.centreOptions;
    const bool titleCentred = menuState.centreTitle;
    std::memcpy(fitting.frameRowRooms, fitting.rowRooms, sizeof fitting.rowRooms);
    std::memcpy(fitting.frameTitleRooms, fitting.titleRooms, sizeof fitting.titleRooms);
    if (page == fitting.asIsPage && fitting.rooms == fitting.asIsRooms &&
        centred == fitting.asIsCentred && titleCentred == fitting.asIsTitleCentred) {
        fitting.frameRowRooms[0][centred].key = 0;
        fitting.frameRowRooms[1][centred].key = 0;
        fitting.frameTitleRooms[titleCentred].key = 0;
    }
    fitting.allAsIs = true;
}

void endPageFitting(MenuId page, bool centred, bool titleCentred) {
    if (!fitting.allAsIs || centred != menuState.centreOptions || !menuSettings.fitText) return;
    fitting.asIsPage = page;
    fitting.asIsRooms = fitting.rooms;
    fitting.asIsCentred = centred;
    fitting.asIsTitleCentred = titleCentred;
}

FittedText fitNewText(const char* text, std::uint16_t slot, int font, float scale, float room,
                      std::uint32_t key) {
    MeasuredText& kept = fitting.measured[slot];
    if (kept.generation != fitting.generation) {
        kept.width = measureText(text, font, scale);
        kept.generation = fitting.generation;
    }
    kept.decidedFor = key;
    kept.scale = 0.0f;
    std::uint8_t cut = 0;
    if (kept.width > room) {
        kept.scale = scale * (room / kept.width);
        if (kept.scale < menuLayout.minTextScale) {
            kept.scale = menuLayout.minTextScale;
            cut = cutLength(text, slot, kept.width, font, scale, room);
        }
    }
    kept.drawn = cut == 0 ? text : cutLabel(text, cut, slot);
    return {kept.drawn, kept.scale};
}
