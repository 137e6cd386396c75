// The allocation hook behind AllocationCount.
#include "allocation_counter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace {

// Allocation entry points report to noteAllocation, which adds to a process-wide total only while
// the flag is set. Constructing an AllocationCount zeroes the total and sets the flag; destroying
// it clears the flag. Both variables are shared between instances, so counts must not overlap: a
// second one would restart the first one's total, and its end would stop the counting for both.
std::atomic<bool> counting{false};
std::atomic<long> counted{0};

// Runs inside malloc itself, so it must not allocate, or it would call itself again.
void noteAllocation() {
    if (counting.load(std::memory_order_relaxed)) counted.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

#ifdef KORVANDEL_SANITIZED

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*,
                                                                          std::size_t),
                                                         void (*onFree)(const volatile void*));

namespace {

void onMalloc(const volatile void*, std::size_t) { noteAllocation(); }
void onFree(const volatile void*) {}

// Initialising this constant installs the hooks during static initialisation; its value is not
// read.
[[maybe_unused]] const int hooksInstalled =
    __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);

}  // namespace

#else

// glibc's own allocator under its second names, so that these can stand in
// for the public ones.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);

void* malloc(std::size_t size) noexcept {
    noteAllocation();
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    noteAllocation();
    return __libc_calloc(count, size);
}

// Counts one per call, even when the block is resized in place.
void* realloc(void* block, std::size_t size) noexcept {
    noteAllocation();
    return __libc_realloc(block, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    noteAllocation();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    noteAllocation();
    return __libc_memalign(alignment, size);
}

// Failure is reported by the return value, and *block is written only on success.
int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
    noteAllocation();
    void* result = __libc_memalign(alignment, size);
    if (result == nullptr) return ENOMEM;
    *block = result;
    return 0;
}

// Not counted, so a malloc and free pair adds 1.
void free(void* block) noexcept { __libc_free(block); }
}

#endif

AllocationCount::AllocationCount() {
    // Zeroed before counting starts, so that no allocation noted in between is lost.
    counted.store(0, std::memory_order_relaxed);
    counting.store(true, std::memory_order_seq_cst);
}

AllocationCount::~AllocationCount() { counting.store(false, std::memory_order_seq_cst); }

long AllocationCount::allocations() const { return counted.load(std::memory_order_relaxed); }
