// The script's context on POSIX: ucontext on a mapped stack with a guard
// page, so that a runaway recursion faults instead of overwriting memory.
//
// Under AddressSanitizer every switch is announced, so that it knows which
// stack is the current one, and made with the C library's swapcontext: the
// sanitizer's own stand-in for it, meant for switches it is not told of,
// would wipe the shadow of the suspended script's frames at each resume. A
// stack that is dropped while the script is suspended has its shadow
// cleared, since the frames still on it never return to unpoison their own.
// Before that, the script is resumed once to leave its context for good, as
// its end does: only then does the sanitizer free the script's fake stack
// (the frames it moves out of the stack to find uses after return), which
// would otherwise be lost at every unload.
#include "sim/host/sanitizer.h"
#include "sim/platform/fiber.h"

#include <cstddef>
#include <cstdlib>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#ifdef KORVANDEL_ASAN
#include <dlfcn.h>
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif

namespace sim::fiber {
namespace {

constexpr std::size_t STACK_BYTES = 8u << 20;

struct Context {
    ucontext_t host{};
    ucontext_t script{};
    void* mapping = nullptr;
    std::size_t mappingBytes = 0;
    void (*entry)() = nullptr;
    bool inScript = false;
    bool started = false;
    bool returned = false;
    bool dropping = false;  // the host resumes the script only for it to leave
    // The host's stack, as the sanitizer reports it at each switch into the script.
    const void* hostStack = nullptr;
    std::size_t hostStackBytes = 0;
};

Context context;

// Announces a switch to the stack `bottom`; `fakeStack` keeps the leaving
// side's fake frames, or is null when that side ends for good.
void startSwitch([[maybe_unused]] void** fakeStack, [[maybe_unused]] const void* bottom,
                 [[maybe_unused]] std::size_t bytes) {
#ifdef KORVANDEL_ASAN
    __sanitizer_start_switch_fiber(fakeStack, bottom, bytes);
#endif
}

// Completes a switch on the arriving side, and learns the stack it came from.
void finishSwitch([[maybe_unused]] void* fakeStack, [[maybe_unused]] const void** fromBottom,
                  [[maybe_unused]] std::size_t* fromBytes) {
#ifdef KORVANDEL_ASAN
    __sanitizer_finish_switch_fiber(fakeStack, fromBottom, fromBytes);
#endif
}

void switchContext(ucontext_t* from, ucontext_t* to) {
#ifdef KORVANDEL_ASAN
    using Swap = int (*)(ucontext_t*, const ucontext_t*);
    static const Swap librarySwap = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "swapcontext"));
    if (librarySwap == nullptr) std::abort();
    librarySwap(from, to);
#else
    swapcontext(from, to);
#endif
}

void runEntry() {
    finishSwitch(nullptr, &context.hostStack, &context.hostStackBytes);
    context.started = true;
    context.entry();
    context.returned = true;
    // Falling off the end switches to uc_link, the host; this stack is done.
    startSwitch(nullptr, context.hostStack, context.hostStackBytes);
}

bool isRunnable() { return context.mapping != nullptr && !context.returned; }

}  // namespace

void create(void (*entry)()) {
    destroy();
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    context.mappingBytes = STACK_BYTES + page;
    context.mapping = mmap(nullptr, context.mappingBytes, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (context.mapping == MAP_FAILED || mprotect(context.mapping, page, PROT_NONE) != 0 ||
        getcontext(&context.script) != 0) {
        std::abort();
    }
    context.script.uc_stack.ss_sp = static_cast<char*>(context.mapping) + page;
    context.script.uc_stack.ss_size = STACK_BYTES;
    context.script.uc_link = &context.host;
    context.entry = entry;
    context.started = false;
    context.returned = false;
    makecontext(&context.script, runEntry, 0);
}

void resume() {
    if (!isRunnable() || context.inScript) return;
    context.inScript = true;
    void* hostFakeStack = nullptr;
    startSwitch(&hostFakeStack, context.script.uc_stack.ss_sp, context.script.uc_stack.ss_size);
    switchContext(&context.host, &context.script);
    finishSwitch(hostFakeStack, nullptr, nullptr);
    context.inScript = false;
}

void yield() {
    if (!context.inScript) return;
    void* scriptFakeStack = nullptr;
    startSwitch(&scriptFakeStack, context.hostStack, context.hostStackBytes);
    switchContext(&context.script, &context.host);
    finishSwitch(scriptFakeStack, &context.hostStack, &context.hostStackBytes);
#ifdef KORVANDEL_ASAN
    if (context.dropping) {
        // Back to the host for good; the script's fake stack goes with it.
        startSwitch(nullptr, context.hostStack, context.hostStackBytes);
        switchContext(&context.script, &context.host);
    }
#endif
}

bool isInScript() { return context.inScript; }

void destroy() {
    if (context.mapping == nullptr || context.inScript) return;
#ifdef KORVANDEL_ASAN
    if (context.started && !context.returned) {
        context.dropping = true;
        resume();
        context.dropping = false;
    }
    __asan_unpoison_memory_region(context.mapping, context.mappingBytes);
#endif
    munmap(context.mapping, context.mappingBytes);
    context.mapping = nullptr;
    context.entry = nullptr;
    context.started = false;
    context.returned = false;
}

}  // namespace sim::fiber
