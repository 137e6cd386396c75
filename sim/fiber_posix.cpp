// The script's context on POSIX: ucontext on a mapped stack with a guard
// page, so that a runaway recursion faults instead of overwriting memory.
#include "fiber.h"

#include <cstddef>
#include <cstdlib>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

namespace sim::fiber {
namespace {

constexpr std::size_t STACK_BYTES = 8u << 20;

// The one script context of the process. A null mapping means there is no script stack; inScript
// tells which of the two contexts is running.
struct Context {
    ucontext_t host{};
    ucontext_t script{};
    void* mapping = nullptr;
    std::size_t mappingBytes = 0;
    void (*entry)() = nullptr;
    bool inScript = false;
    bool returned = false;
};

Context context;

void runEntry() {
    context.entry();
    // Set while still on the script's stack, so that isRunnable() refuses to resume a context
    // whose entry has ended.
    context.returned = true;
    // Falling off the end switches to uc_link, the host.
}

bool isRunnable() { return context.mapping != nullptr && !context.returned; }

}  // namespace

void create(void (*entry)()) {
    destroy();
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // One page more than the stack for the guard. With 4096-byte pages that is 8388608 + 4096 =
    // 8392704 bytes. The stack grows downwards, so the guard takes the lowest page.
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
    context.returned = false;
    makecontext(&context.script, runEntry, 0);
}

void resume() {
    if (!isRunnable() || context.inScript) return;
    context.inScript = true;
    // Comes back here either from yield() or through uc_link once the entry has returned, so
    // inScript is cleared on both paths.
    swapcontext(&context.host, &context.script);
    context.inScript = false;
}

void yield() {
    if (!context.inScript) return;
    swapcontext(&context.script, &context.host);
}

bool isInScript() { return context.inScript; }

void destroy() {
    // Inside the script the running code stands on this very mapping, so the request is ignored
    // and the host must repeat it after the switch back.
    if (context.mapping == nullptr || context.inScript) return;
    munmap(context.mapping, context.mappingBytes);
    context.mapping = nullptr;
    context.entry = nullptr;
    context.returned = false;
}

}  // namespace sim::fiber
