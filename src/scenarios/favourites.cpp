// The favourites, their marks and their keys in the settings file.
#include "scenarios/favourites.h"

#include "host/platform.h"
#include "input/bindings.h"
#include "scenarios/catalogue.h"
#include "state/system_state.h"

#include <cstddef>
#include <cstring>

namespace {

Favourites& favourites() { return systemState.favourites; }

void append(std::uint16_t allRow, bool inFile) {
    Favourites& f = favourites();
    const std::size_t at = f.list.length++;
    f.rows[at] = allRow;
    f.entries[at] = allScenarios.entries[allRow];
    f.inFile[at] = inFile;
    f.marked[allRow] = true;
}

// Keeps the order of the others.
void removeAt(std::size_t at) {
    Favourites& f = favourites();
    f.marked[f.rows[at]] = false;
    if (f.inFile[at] && f.droppedCount < FAVOURITES_CAPACITY)
        f.dropped[f.droppedCount++] = f.rows[at];
    for (std::size_t i = at + 1; i < f.list.length; ++i) {
        f.rows[i - 1] = f.rows[i];
        f.entries[i - 1] = f.entries[i];
        f.inFile[i - 1] = f.inFile[i];
    }
    --f.list.length;
}

const char* nameOf(std::uint16_t allRow) { return allScenarios.entries[allRow].scenarioName; }

// Room for every key of a full section of the catalogue's longest names,
// and for a few the section holds besides.
constexpr DWORD SECTION_KEYS_BUFFER_SIZE = 8192;

}  // namespace

FavouriteChange toggleFavourite(std::uint16_t allRow) {
    Favourites& f = favourites();
    if (f.marked[allRow]) {
        std::size_t at = 0;
        while (f.rows[at] != allRow) ++at;
        removeAt(at);
        return FavouriteChange::TakenOut;
    }
    if (f.list.length == FAVOURITES_CAPACITY) return FavouriteChange::Full;
    // A name taken out and added again before a save is written anew, at
    // the end of the section, after its old key is deleted.
    append(allRow, false);
    return FavouriteChange::Added;
}

// A list the buffer cut short ends with two NULs at size - 2, and its last
// key may be cut: that key is skipped too.
void loadFavourites() {
    if (!menuSettings.favourites) return;
    char keys[SECTION_KEYS_BUFFER_SIZE];
    const DWORD length =
        GetPrivateProfileStringA(FAVOURITES_SECTION, nullptr, "", keys, sizeof keys, SETTINGS_FILE);
    const bool cut = length + 2 == sizeof keys;
    for (DWORD at = 0; at < length && keys[at] != '\0';) {
        const char* key = keys + at;
        at += static_cast<DWORD>(std::strlen(key)) + 1;
        if (cut && at >= length) break;
        if (favourites().list.length == FAVOURITES_CAPACITY) break;
        const int row = findAllRow(key);
        if (row < 0 || isFavourite(static_cast<std::uint16_t>(row))) continue;
        append(static_cast<std::uint16_t>(row), true);
    }
}

bool saveFavourites() {
    if (!menuSettings.favourites) return true;
    Favourites& f = favourites();
    bool saved = true;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < f.droppedCount; ++i) {
        if (WritePrivateProfileStringA(FAVOURITES_SECTION, nameOf(f.dropped[i]), nullptr,
                                       SETTINGS_FILE) == 0) {
            f.dropped[kept++] = f.dropped[i];
            saved = false;
        }
    }
    f.droppedCount = static_cast<std::uint16_t>(kept);
    // An added name whose old key could not be deleted waits for it, so
    // that its key is not written in the old one's place.
    for (std::size_t i = 0; i < f.list.length; ++i) {
        if (f.inFile[i]) continue;
        bool waits = false;
        for (std::size_t d = 0; d < f.droppedCount; ++d) waits = waits || f.dropped[d] == f.rows[i];
        if (waits) continue;
        if (WritePrivateProfileStringA(FAVOURITES_SECTION, nameOf(f.rows[i]), FAVOURITE_VALUE,
                                       SETTINGS_FILE) == 0) {
            saved = false;
        } else {
            f.inFile[i] = true;
        }
    }
    return saved;
}
