// The core's state, one of each kind per process.
#pragma once

namespace sim {

// Made on first use, so that it is there for any static initialiser; every
// native call asks for the host's and the trace's, so the check is one
// pointer.
template <typename State>
class Instance {
public:
    static State& get() {
        if (made_ == nullptr) [[unlikely]]
            make();
        return *made_;
    }

private:
    [[gnu::noinline]] static void make() {
        static State state;
        made_ = &state;
    }

    static inline State* made_ = nullptr;
};

}  // namespace sim
