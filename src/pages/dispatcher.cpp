// The page dispatcher: the page table indexed by id, so that a frame finds
// its page in one step.
#include "menu/fitting.h"
#include "pages/page_table.h"
#include "pages/pages.h"

#include <array>

namespace {

constexpr MenuId highestPage() {
    MenuId highest = 0;
    for (const Page& page : PAGES) highest = page.id > highest ? page.id : highest;
    return highest;
}

constexpr std::size_t PAGE_ID_COUNT = highestPage() + 1;

// The row of each id, or null.
constexpr auto PAGE_BY_ID = [] {
    std::array<const Page*, PAGE_ID_COUNT> byId{};
    for (const Page& page : PAGES) byId[page.id] = &page;
    return byId;
}();

constexpr bool eachIdOnce() {
    std::array<bool, PAGE_ID_COUNT> seen{};
    for (const Page& page : PAGES) {
        if (page.id == MENU_CLOSED || seen[page.id]) return false;
        seen[page.id] = true;
    }
    return true;
}
static_assert(eachIdOnce(), "every page has an id of its own, and none is MENU_CLOSED");

constexpr bool isPageId(MenuId id) {
    for (const Page& page : PAGES) {
        if (page.id == id) return true;
    }
    return false;
}

constexpr bool linksLeadToPages() {
    for (const Page& page : PAGES) {
        for (std::size_t i = 0; i < linkCount(page); ++i) {
            if (!isPageId(page.links[i])) return false;
        }
    }
    return true;
}
static_assert(linksLeadToPages(), "every link leads to a page of the table");

constexpr bool actionsStandBeforeALink() {
    for (const Page& page : PAGES) {
        if (page.action.label == nullptr) continue;
        bool found = false;
        for (std::size_t i = 0; i < linkCount(page); ++i)
            found |= page.links[i] == page.action.before;
        if (!found) return false;
    }
    return true;
}
static_assert(actionsStandBeforeALink(), "a page's action row stands before one of its links");

// A drawn page's rows, its own and its links to pages always shown, by id.
constexpr auto DRAWN_ROWS = [] {
    std::array<std::uint16_t, PAGE_ID_COUNT> rows{};
    for (const Page& page : PAGES) {
        rows[page.id] = page.ownRows;
        for (std::size_t i = 0; i < linkCount(page); ++i) {
            if (PAGE_BY_ID[page.links[i]]->switchedOnBy == nullptr) ++rows[page.id];
        }
    }
    return rows;
}();

// The settings that switch on the pages a drawn page links to, by id; a
// null ends each list.
constexpr auto LINK_SWITCHES = [] {
    std::array<std::array<bool MenuSettings::*, MAX_PAGE_LINKS + 1>, PAGE_ID_COUNT> switches{};
    for (const Page& page : PAGES) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < linkCount(page); ++i) {
            bool MenuSettings::*shownBy = PAGE_BY_ID[page.links[i]]->switchedOnBy;
            if (shownBy != nullptr) switches[page.id][count++] = shownBy;
        }
    }
    return switches;
}();

// The label of a link to each page, in table order, made at compile time
// from its title.
constexpr auto LINK_LABELS = [] {
    std::array<LinkLabel, std::size(PAGES)> labels{};
    for (std::size_t i = 0; i < std::size(PAGES); ++i) labels[i] = linkLabel(PAGES[i].title);
    return labels;
}();

// A drawn page's link as its row draws it: the label, the page it leads to
// and the setting that shows it (null: always shown).
struct LinkRow {
    const char* label;
    bool MenuSettings::*shownBy;
    MenuId target;  // MENU_CLOSED past the page's links
};

// Each page's links, by id, looked up at compile time so that a frame reads
// each link's row in one step.
constexpr auto LINK_ROWS = [] {
    std::array<std::array<LinkRow, MAX_PAGE_LINKS>, PAGE_ID_COUNT> rows{};
    for (const Page& page : PAGES) {
        for (std::size_t i = 0; i < linkCount(page); ++i) {
            const Page* linked = PAGE_BY_ID[page.links[i]];
            rows[page.id][i] = {LINK_LABELS[linked - PAGES].text, linked->switchedOnBy, linked->id};
        }
    }
    return rows;
}();

// The most rows a page draws of its own: every row and link, with every
// setting on, or a list page's empty row (a list page's rows are its list's).
constexpr std::size_t mostDrawnRows(const Page& page) {
    return page.ownRows + linkCount(page) + (page.action.label != nullptr ? 1 : 0) +
           (page.emptyRow != nullptr ? 1 : 0);
}

// Each page's text slots after the catalogue's.
constexpr auto PAGE_TEXT_SLOTS_BY_ID = [] {
    std::array<PageTextSlots, PAGE_ID_COUNT> slots{};
    std::size_t next = PAGE_TEXT_SLOTS;
    for (const Page& page : PAGES) slots[page.id].title = static_cast<std::uint16_t>(next++);
    for (const Page& page : PAGES) {
        slots[page.id].rows = static_cast<std::uint16_t>(next);
        next += mostDrawnRows(page);
    }
    return slots;
}();

constexpr std::size_t pageTextSlotsEnd() {
    std::size_t end = PAGE_TEXT_SLOTS + std::size(PAGES);
    for (const Page& page : PAGES) end += mostDrawnRows(page);
    return end;
}
static_assert(pageTextSlotsEnd() <= TEXT_WIDTH_SLOTS,
              "a text slot for every row of the catalogue and of the pages");

}  // namespace

const Page* findPage(MenuId id) { return id < PAGE_BY_ID.size() ? PAGE_BY_ID[id] : nullptr; }

void drawCurrentPage() {
    const Page* page = findPage(menuState.currentMenu);
    if (page == nullptr) return;
    const bool fitted = isMenuFitted();
    const bool centred = menuState.centreOptions;
    const bool titleCentred = menuState.centreTitle;
    if (fitted) {
        fitting.pageSlots = PAGE_TEXT_SLOTS_BY_ID[page->id];
        beginPageFitting(page->id);
    }
    if (page->draw != nullptr) {
        page->draw(*page);
        if (fitted) endPageFitting(page->id, centred, titleCentred);
    } else if (page->picks != nullptr) {
        drawPickedListPage(*page);
    } else {
        drawListPage(*page);
    }
}

namespace {

bool isActionShown(const PageAction& action) {
    return action.shown != nullptr && menuSettings.*action.shown;
}

}  // namespace

// A list page's count is its list's length or how many it picks, or its one
// row while empty.
std::uint16_t pageRowCount(MenuId id) {
    const Page* page = findPage(id);
    if (page == nullptr) return 0;
    if (page->list != nullptr) {
        const std::size_t length = page->picks != nullptr ? page->picks->count : page->list->length;
        return static_cast<std::uint16_t>(length == 0 && page->emptyRow != nullptr ? 1 : length);
    }
    std::uint16_t rows = DRAWN_ROWS[id] + (isActionShown(page->action) ? 1 : 0);
    for (const auto* shownBy = LINK_SWITCHES[id].data(); *shownBy != nullptr; ++shownBy) {
        rows = static_cast<std::uint16_t>(rows + (menuSettings.**shownBy ? 1 : 0));
    }
    return rows;
}

bool isListPage(MenuId id) {
    const Page* page = findPage(id);
    return page != nullptr && page->list != nullptr;
}

bool isSaveDue(MenuId left, MenuId now) {
    if (now == left) return false;
    if (now == MENU_CLOSED) return true;
    const Page* page = findPage(left);
    return page != nullptr && page->savedOnLeave;
}

void addPageLinks(const Page& page) {
    const MenuId actionBefore = isActionShown(page.action) ? page.action.before : MENU_CLOSED;
    // The links and the action row change no setting, so they share one place.
    const RowPlace place = rowPlace(false);
    for (const LinkRow& link : LINK_ROWS[page.id]) {
        if (link.target == MENU_CLOSED) return;
        if (link.target == actionBefore) {
            addRowAt(page.action.label, page.action.action, NO_LINK, place);
        }
        if (link.shownBy == nullptr || menuSettings.*link.shownBy) {
            addRowAt(link.label, noAction, link.target, place);
        }
    }
}
