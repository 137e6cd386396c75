// The script's context on Windows: a fiber, as the real hook runs scripts.
// The host's thread becomes a fiber itself on the first create, and both
// sides switch with SwitchToFiber.
#include "sim/platform/fiber.h"

#include <cstddef>
#include <cstdlib>
#include <windows.h>

namespace sim::fiber {
namespace {

constexpr SIZE_T STACK_BYTES = 8u << 20;

struct Context {
    void* host = nullptr;
    void* script = nullptr;
    void (*entry)() = nullptr;
    bool inScript = false;
    bool returned = false;
};

Context context;

// A fiber whose routine returns ends its thread, the host's; so once the
// script's entry is done the fiber goes back to the host for good.
void WINAPI runEntry(void*) {
    context.entry();
    context.returned = true;
    for (;;) SwitchToFiber(context.host);
}

bool isRunnable() { return context.script != nullptr && !context.returned; }

}  // namespace

void create(void (*entry)()) {
    destroy();
    if (context.host == nullptr) {
        context.host = ConvertThreadToFiber(nullptr);
        if (context.host == nullptr) std::abort();
    }
    // The whole stack is reserved and committed as it grows, like the
    // thread's own, with a guard page below it.
    context.script = CreateFiberEx(0, STACK_BYTES, 0, runEntry, nullptr);
    if (context.script == nullptr) std::abort();
    context.entry = entry;
    context.returned = false;
}

void resume() {
    if (!isRunnable() || context.inScript) return;
    context.inScript = true;
    SwitchToFiber(context.script);
    context.inScript = false;
}

void yield() {
    if (!context.inScript) return;
    SwitchToFiber(context.host);
}

bool isInScript() { return context.inScript; }

void destroy() {
    if (context.script == nullptr || context.inScript) return;
    DeleteFiber(context.script);
    context.script = nullptr;
    context.entry = nullptr;
    context.returned = false;
}

}  // namespace sim::fiber
