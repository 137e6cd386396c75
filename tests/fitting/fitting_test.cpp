// Fit Text and Fit Screen, the menu's two fitting settings, on the stand-in
// host with the game model answering: every frame's texts are read as the
// renderer reads them from the trace and measured with the model's own
// widths (the fonts' advances), on screens of 16:9, 21:9 and 5:4.
#include "menu/fitting.h"
#include "input/bindings.h"
#include "input/keyboard.h"
#include "pages/page_table.h"
#include "pages/search.h"
#include "plugin/frame_loop.h"
#include "scenarios/catalogue.h"
#include "scenarios/favourites.h"
#include "sim/fonts/glyph_advances.h"
#include "sim/host/host.h"
#include "sim/model/model.h"
#include "sim/render/render.h"
#include "sim/trace/trace.h"
#include "state/layout.h"
#include "state/system_state.h"
#include "support/system_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

namespace render = sim::render;

struct ScreenSize {
    const char* name;
    int width;
    int height;
};

constexpr ScreenSize WIDE = {"16:9", 1920, 1080};
constexpr ScreenSize ULTRAWIDE = {"21:9", 2560, 1080};
constexpr ScreenSize SQUARISH = {"5:4", 1280, 1024};
constexpr ScreenSize SCREENS[] = {WIDE, ULTRAWIDE, SQUARISH};
constexpr ScreenSize THREE_TWO = {"3:2", 1500, 1000};

// A text's extent across the screen, in fractions of its width.
struct Extent {
    double left;
    double right;
};

// How far a float place may stand from its exact value.
constexpr double SLACK = 1e-5;

class FittingTest : public support::SystemFixture {
protected:
    void SetUp() override {
        SystemFixture::SetUp();
        session("model on");
        menuState.showWelcome = false;
    }

    void TearDown() override {
        sim::model::setScreenSize(1280, 720);
        SystemFixture::TearDown();
    }

    static void useScreen(const ScreenSize& screen) {
        sim::model::setScreenSize(screen.width, screen.height);
    }

    // One frame pass on `menu` at row `row`, its drawing as the renderer
    // reads it.
    static std::vector<render::DrawCall> frameOn(MenuId menu, std::uint16_t row) {
        menuState.currentMenu = menu;
        menuState.currentOption = row;
        sim::takeTrace();
        runFramePass();
        render::Screen screen;
        render::feedFrame(screen, sim::takeTrace(), 0);
        return screen.calls;
    }

    static std::vector<std::string> traceOfFrameOn(MenuId menu, std::uint16_t row) {
        menuState.currentMenu = menu;
        menuState.currentOption = row;
        sim::takeTrace();
        runFramePass();
        return calls();
    }
};

double aspectOf(const ScreenSize& screen) {
    return static_cast<double>(screen.width) / screen.height;
}

// The text's extent by the model's widths for its font and scale.
Extent extentOf(const render::DrawCall& text, const ScreenSize& screen) {
    const render::TextStyle& s = text.style;
    const double width = sim::fonts::textWidthInEms(text.text, s.font) * s.scale *
                         sim::fonts::TEXT_EM_PER_SCALE / aspectOf(screen);
    if (s.centred || s.justification == render::Justification::Centre) {
        return {text.x - width / 2, text.x + width / 2};
    }
    if (s.justification == render::Justification::Right) return {s.wrapEnd - width, s.wrapEnd};
    return {text.x, text.x + width};
}

const render::DrawCall* banner(const std::vector<render::DrawCall>& calls) {
    for (const render::DrawCall& call : calls) {
        if (call.sprite == "interaction_bgd") return &call;
    }
    return nullptr;
}

Extent boxOf(const std::vector<render::DrawCall>& calls) {
    const render::DrawCall* b = banner(calls);
    return b == nullptr ? Extent{0, 0} : Extent{b->x - b->width / 2.0, b->x + b->width / 2.0};
}

struct ListCase {
    const char* name;
    MenuId menu;
    std::size_t rows;
};

constexpr ListCase LISTS[] = {
    {"All", MENU_ALL, ALL_SCENARIO_COUNT},
    {"Human", MENU_HUMAN, HUMAN_SCENARIO_COUNT},
    {"Animal", MENU_ANIMAL, ANIMAL_SCENARIO_COUNT},
};

// Every row of the three lists, the titles and the counter end inside the
// menu's box: each window of 14 rows in turn, on every screen, with options
// and titles centred or not, with Fit Screen off and on.
TEST_F(FittingTest, EveryRowTitleAndCounterEndsInsideTheBox) {
    menuSettings.fitText = true;
    std::size_t shrunk = 0, cut = 0;
    for (const bool fitScreen : {false, true}) {
        menuSettings.fitScreen = fitScreen;
        for (const ScreenSize& screen : SCREENS) {
            useScreen(screen);
            for (const bool centred : {false, true}) {
                menuState.centreOptions = menuState.centreTitle = centred;
                for (const ListCase& list : LISTS) {
                    std::vector<bool> seen(list.rows + 1, false);
                    frameOn(list.menu, 1);  // the counts of the page
                    for (std::size_t last = MAX_VISIBLE_ROWS;; last += MAX_VISIBLE_ROWS) {
                        const auto row = static_cast<std::uint16_t>(std::min(last, list.rows));
                        const std::vector<render::DrawCall> calls = frameOn(list.menu, row);
                        const Extent box = boxOf(calls);
                        for (const render::DrawCall& call : calls) {
                            if (call.kind != render::DrawKind::Text) continue;
                            SCOPED_TRACE(std::string(list.name) + " " + screen.name +
                                         (centred ? " centred" : "") +
                                         (fitScreen ? " Fit Screen" : "") + ": \"" + call.text +
                                         "\"");
                            const Extent text = extentOf(call, screen);
                            EXPECT_GE(text.left, box.left - SLACK);
                            EXPECT_LE(text.right, box.right + SLACK);
                            shrunk += call.style.scale < menuLayout.textScale;
                            cut += call.text.ends_with("...");
                        }
                        for (std::uint16_t r = row > MAX_VISIBLE_ROWS ? row - MAX_VISIBLE_ROWS + 1
                                                                      : 1;
                             r <= row; ++r) {
                            seen[r] = true;
                        }
                        if (row == list.rows) break;
                    }
                    EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), true),
                              static_cast<std::ptrdiff_t>(list.rows))
                        << list.name << ": every row drawn once";
                }
            }
        }
    }
    EXPECT_GT(shrunk, 0u) << "some names are drawn smaller";
    EXPECT_GT(cut, 0u) << "the longest names are cut";
}

// The pages that every switch of the menu's section adds end inside the box
// too: Results, whose rows are picks of All, Favourites, whose rows are
// copies of All's entries, the longest names here, and the main page with
// its search row and its link to Favourites.
TEST_F(FittingTest, ResultsFavouritesAndTheMainPageWithEverySwitchOnEndInsideTheBox) {
    menuSettings.fitText = menuSettings.fitScreen = true;
    menuSettings.search = menuSettings.favourites = true;
    std::vector<std::uint16_t> rows(ALL_SCENARIO_COUNT);
    std::iota(rows.begin(), rows.end(), std::uint16_t{0});
    std::stable_sort(rows.begin(), rows.end(), [](std::uint16_t a, std::uint16_t b) {
        return std::strlen(allScenarios.entries[a].label) >
               std::strlen(allScenarios.entries[b].label);
    });
    for (std::size_t i = 0; i < MAX_VISIBLE_ROWS; ++i) toggleFavourite(rows[i]);
    findScenarios("seat", 4, searchState.results);
    useScreen(ULTRAWIDE);
    std::size_t cut = 0;
    for (const bool centred : {false, true}) {
        menuState.centreOptions = menuState.centreTitle = centred;
        // Human and Animal first, so that a page taking their slots would
        // take their decisions too.
        for (const MenuId menu :
             {MENU_HUMAN, MENU_ANIMAL, MENU_RESULTS, MENU_FAVOURITES, MENU_MAIN}) {
            frameOn(menu, 1);  // the counts of the page
            const std::vector<render::DrawCall> calls = frameOn(menu, 1);
            const Extent box = boxOf(calls);
            std::size_t texts = 0;
            for (const render::DrawCall& call : calls) {
                if (call.kind != render::DrawKind::Text) continue;
                SCOPED_TRACE(std::string("page ") + std::to_string(menu) +
                             (centred ? " centred" : "") + ": \"" + call.text + "\"");
                const Extent text = extentOf(call, ULTRAWIDE);
                EXPECT_GE(text.left, box.left - SLACK);
                EXPECT_LE(text.right, box.right + SLACK);
                cut += call.text.ends_with("...");
                ++texts;
            }
            EXPECT_GT(texts, 2u) << "the page is drawn";
        }
    }
    EXPECT_GT(cut, 0u) << "the longest names are cut";
}

// A text that fits is drawn exactly as without Fit Text; the counter, right-
// justified, is the one text that is drawn otherwise on the Human page,
// whose labels all fit at 16:9.
TEST_F(FittingTest, TextsThatFitAreDrawnAsWithoutFitText) {
    useScreen(WIDE);
    frameOn(MENU_HUMAN, 1);
    const std::vector<std::string> plain = traceOfFrameOn(MENU_HUMAN, 1);
    menuSettings.fitText = true;
    frameOn(MENU_HUMAN, 1);
    std::vector<std::string> fitted = traceOfFrameOn(MENU_HUMAN, 1);
    const std::vector<std::string> extra = {"GET_ASPECT_RATIO 0", "SET_TEXT_JUSTIFICATION 2"};
    for (const std::string& line : extra) {
        const auto at = std::find(fitted.begin(), fitted.end(), line);
        ASSERT_NE(at, fitted.end()) << line;
        fitted.erase(at);
    }
    // The counter's wrap over the footer, right after its justification.
    const auto wrap = std::find_if(fitted.begin(), fitted.end(), [](const std::string& line) {
        return line.starts_with("SET_TEXT_WRAP") && line != "SET_TEXT_WRAP 0 1";
    });
    ASSERT_NE(wrap, fitted.end());
    fitted.erase(wrap);
    EXPECT_EQ(fitted, plain);
}

// A steady frame on All with Fit Text makes three calls more than without
// it (the aspect ratio, the counter's justification and wrap) and one
// SET_TEXT_SCALE per row drawn smaller; it asks no text's width.
TEST_F(FittingTest, ASteadyFrameOnAllAsksNoWidths) {
    useScreen(WIDE);
    frameOn(MENU_ALL, 1);
    const std::vector<std::string> plain = traceOfFrameOn(MENU_ALL, 1);
    menuSettings.fitText = true;
    const std::vector<std::string> first = traceOfFrameOn(MENU_ALL, 1);
    const std::vector<std::string> steady = traceOfFrameOn(MENU_ALL, 1);
    const auto widths = [](const std::vector<std::string>& lines) {
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("END_TEXT_COMMAND_GET_SCREEN_WIDTH_OF_DISPLAY_TEXT");
        });
    };
    EXPECT_GE(widths(first), 15) << "the title and the 14 rows measured once";
    EXPECT_EQ(widths(steady), 0);
    EXPECT_EQ(traceOfFrameOn(MENU_ALL, 1), steady);
    const auto smaller = std::count_if(steady.begin(), steady.end(), [](const std::string& line) {
        return line.starts_with("SET_TEXT_SCALE") && line != "SET_TEXT_SCALE 0.3 0.3" &&
               line != "SET_TEXT_SCALE 0.8 0.8";
    });
    EXPECT_GT(smaller, 0);
    EXPECT_EQ(steady.size(), plain.size() + 3 + static_cast<std::size_t>(smaller));
    EXPECT_EQ(plain.size(), 260u);
    EXPECT_EQ(steady.size(), 272u) << "the number the README gives";
}

// The widths are measured again when the screen changes its shape.
TEST_F(FittingTest, ANewAspectRatioMeasuresAgain) {
    menuSettings.fitText = true;
    useScreen(WIDE);
    traceOfFrameOn(MENU_ALL, 1);
    useScreen({"16:9 smaller", 1280, 720});
    const std::vector<std::string> sameShape = traceOfFrameOn(MENU_ALL, 1);
    useScreen(SQUARISH);
    const std::vector<std::string> newShape = traceOfFrameOn(MENU_ALL, 1);
    const auto widths = [](const std::vector<std::string>& lines) {
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.starts_with("BEGIN_TEXT_COMMAND_GET_SCREEN_WIDTH_OF_DISPLAY_TEXT");
        });
    };
    EXPECT_EQ(widths(sameShape), 0);
    EXPECT_GE(widths(newShape), 15);
}

// With Fit Screen the panel is as wide in pixels at 2560x1080 as at
// 1920x1080, and so is every place in it, on every page.
TEST_F(FittingTest, ThePanelIsAsWideInPixelsOnAWideScreen) {
    menuSettings.fitScreen = true;
    for (const Page& page : PAGES) {
        SCOPED_TRACE(page.title);
        std::vector<std::vector<double>> pixels;
        for (const ScreenSize& screen : {WIDE, ULTRAWIDE}) {
            useScreen(screen);
            frameOn(page.id, 1);
            const std::vector<render::DrawCall> calls = frameOn(page.id, 1);
            const Extent box = boxOf(calls);
            std::vector<double> places = {(box.right - box.left) * screen.width};
            for (const render::DrawCall& call : calls) {
                places.push_back((call.x - box.left) * screen.width);
                places.push_back(call.width * screen.width);
            }
            pixels.push_back(places);
        }
        ASSERT_EQ(pixels[0].size(), pixels[1].size());
        EXPECT_NEAR(pixels[0][0], menuLayout.menuWidth * 1920.0, 0.01);
        for (std::size_t i = 0; i < pixels[0].size(); ++i) {
            EXPECT_NEAR(pixels[0][i], pixels[1][i], 0.01) << "place " << i;
        }
    }
}

// The panel keeps inside the safe zone: at the left position its edge is
// the zone's, and moved right as far as "Menu Position" goes its right edge
// is inside the zone's, at most one step short of it.
TEST_F(FittingTest, ThePanelKeepsInsideTheSafeZoneAtBothLimits) {
    menuSettings.fitScreen = true;
    for (const ScreenSize& screen : SCREENS) {
        useScreen(screen);
        for (const char* size : {"0.9", "0.95", "1.0"}) {
            SCOPED_TRACE(std::string(screen.name) + ", safe zone " + size);
            session(std::string("safezone ") + size);
            const double edge = (1.0 - std::stod(size)) / 2.0;
            menuState.menuX = 0.0f;
            frameOn(MENU_SETTINGS, 3);
            Extent box = boxOf(frameOn(MENU_SETTINGS, 3));
            EXPECT_NEAR(box.left, edge, menuLayout.fitShiftStep);

            session("answer IS_CONTROL_PRESSED 2 190 = 1");
            for (int frame = 0; frame < 200; ++frame) frameOn(MENU_SETTINGS, 3);
            session("answer IS_CONTROL_PRESSED 2 190 = 0");
            box = boxOf(frameOn(MENU_SETTINGS, 3));
            EXPECT_LE(box.right, 1.0 - edge + SLACK);
            EXPECT_GT(box.right, 1.0 - edge - menuLayout.menuXStep - SLACK);
        }
    }
}

// At 16:9, with the safe zone's edge where the menu's left edge is without
// Fit Screen (its size 0.9), every page is drawn exactly as without it, at
// the left position and at the right limit.
TEST_F(FittingTest, AtSixteenNinthsInTheLayoutsSafeZoneTheFrameIsTodays) {
    useScreen(WIDE);
    session("safezone 0.9");
    for (const Page& page : PAGES) {
        for (const float menuX : {0.0f, 0.34f, menuLayout.menuXRightLimit}) {
            SCOPED_TRACE(std::string(page.title) + " at " + std::to_string(menuX));
            menuState.menuX = menuX;
            menuSettings.fitScreen = false;
            frameOn(page.id, 2);
            const std::vector<std::string> plain = traceOfFrameOn(page.id, 2);
            menuSettings.fitScreen = true;
            std::vector<std::string> fitted = traceOfFrameOn(page.id, 2);
            std::erase(fitted, "GET_ASPECT_RATIO 0");
            std::erase(fitted, "GET_SAFE_ZONE_SIZE");
            EXPECT_EQ(fitted, plain);
        }
    }
}

// A frame's drawing, one line a thing drawn, as the renderer reads it.
std::vector<std::string> drawing(const std::vector<render::DrawCall>& calls) {
    std::vector<std::string> lines;
    for (const render::DrawCall& c : calls) {
        const render::TextStyle& s = c.style;
        lines.push_back(
            std::to_string(static_cast<int>(c.kind)) + " " + c.sprite + " \"" + c.text + "\" " +
            std::to_string(c.x) + " " + std::to_string(c.y) + " " + std::to_string(c.width) + " " +
            std::to_string(s.scale) + " " + std::to_string(s.centred) + " " +
            std::to_string(static_cast<int>(s.justification)) + " " + std::to_string(s.wrapEnd));
    }
    return lines;
}

// A drawn page whose texts all fitted draws its next frames with no
// decision kept for them: each frame of the run, with what the earlier ones
// kept, draws what it draws with nothing kept, as its own rows switch its
// centrings, on a new screen shape and after another page.
TEST_F(FittingTest, APageDrawnAsIsDrawsWhatItDrawsWithNothingKept) {
    struct Frame {
        const char* what;
        ScreenSize screen;
        bool fitScreen;
        MenuId menu;
        std::uint16_t row;
        bool select;
    };
    const Frame frames[] = {
        {"the first", ULTRAWIDE, true, MENU_SETTINGS, 2, false},
        {"a steady one, drawn as is", ULTRAWIDE, true, MENU_SETTINGS, 2, false},
        {"Centre Options switched on", ULTRAWIDE, true, MENU_SETTINGS, 2, true},
        {"centred, steady", ULTRAWIDE, true, MENU_SETTINGS, 2, false},
        {"Centre Title switched off", ULTRAWIDE, true, MENU_SETTINGS, 1, true},
        {"the title not centred, steady", ULTRAWIDE, true, MENU_SETTINGS, 1, false},
        {"Centre Options switched off", ULTRAWIDE, true, MENU_SETTINGS, 2, true},
        {"the options not centred, steady", ULTRAWIDE, true, MENU_SETTINGS, 2, false},
        {"a narrower panel", SQUARISH, false, MENU_SETTINGS, 2, false},
        {"the main page", SQUARISH, false, MENU_MAIN, 1, false},
        {"the settings page again", SQUARISH, false, MENU_SETTINGS, 2, false},
        {"the main page, all of it as is", THREE_TWO, false, MENU_MAIN, 1, false},
        {"the main page, steady", THREE_TWO, false, MENU_MAIN, 1, false},
        {"the settings page, a row of it smaller", THREE_TWO, false, MENU_SETTINGS, 2, false},
    };
    menuSettings.fitText = true;
    auto before = std::make_unique<SystemState>();
    auto after = std::make_unique<SystemState>();
    std::size_t scaled = 0;
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.what);
        useScreen(frame.screen);
        menuSettings.fitScreen = frame.fitScreen;
        *before = systemState;
        if (frame.select) onKeyboardMessage(keyBindings.selectKey, 1, 0, 0, 0, 1, 1);
        const std::vector<std::string> kept = drawing(frameOn(frame.menu, frame.row));
        *after = systemState;
        systemState = *before;
        systemState.fitting = SYSTEM_STATE_AT_LOAD.fitting;
        if (frame.select) onKeyboardMessage(keyBindings.selectKey, 1, 0, 0, 0, 1, 1);
        const std::vector<render::DrawCall> freshCalls = frameOn(frame.menu, frame.row);
        EXPECT_EQ(kept, drawing(freshCalls));
        systemState = *after;
        scaled += static_cast<std::size_t>(
            std::count_if(freshCalls.begin(), freshCalls.end(), [](const render::DrawCall& c) {
                return c.kind == render::DrawKind::Text && c.style.scale != menuLayout.textScale &&
                       c.style.scale != menuLayout.largeTitleScale;
            }));
    }
    EXPECT_GT(scaled, 0u) << "some of the frames draw a text smaller";
}

}  // namespace
