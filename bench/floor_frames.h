// The floor of the frame benchmarks, written at build time by
// korvandel-floor-record: per page, the native calls of one of its frames
// as straight-line code, with nothing of the menu around them.
#pragma once

#include <cstddef>
#include <cstring>

struct FloorFrame {
    const char* page;  // a name from PAGE_CASES
    void (*run)();
    std::size_t calls;
};

extern const FloorFrame FLOOR_FRAMES[];
extern const std::size_t FLOOR_FRAME_COUNT;

// The floor of the page of that name, or nullptr.
inline const FloorFrame* floorFrame(const char* page) {
    for (std::size_t i = 0; i < FLOOR_FRAME_COUNT; ++i) {
        if (std::strcmp(FLOOR_FRAMES[i].page, page) == 0) return &FLOOR_FRAMES[i];
    }
    return nullptr;
}
