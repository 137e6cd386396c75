// Counting the heap allocations of the whole process while a count is open.
//
// A plain build replaces malloc and its kin, which operator new uses too; a
// sanitizer build, whose runtime owns malloc, installs the sanitizer's
// allocation hook instead. Either way every allocation, from any thread and
// any library, is seen.
#pragma once

class AllocationCount {
public:
    AllocationCount();
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    // Allocations made since this count was opened.
    long allocations() const;
};
