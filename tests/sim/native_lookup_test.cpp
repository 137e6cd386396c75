// The stand-in's lookup of natives: every native of the table by its hash
// and by its name, and nothing for any other hash or name, also for a hash
// that falls into a taken slot.
#include "sim/trace/native_lookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(NativeLookup, FindsEveryNativeByItsHashAndItsName) {
    for (const native::Signature& signature : native::NATIVES) {
        EXPECT_EQ(sim::findNative(signature.hash), &signature) << signature.name;
        EXPECT_EQ(sim::findNative(signature.name), &signature) << signature.name;
    }
}

TEST(NativeLookup, FindsNothingForAnyOtherHash) {
    // A hash of no native in the slot of the first one: only the hash's own
    // comparison can turn it away.
    const std::uint64_t taken = native::NATIVES[0].hash;
    const std::size_t slot = sim::detail::slotOf(taken, sim::detail::HASH_FACTOR);
    std::uint64_t sameSlot = taken + 1;
    while (sim::detail::slotOf(sameSlot, sim::detail::HASH_FACTOR) != slot) ++sameSlot;

    for (const std::uint64_t hash :
         {std::uint64_t{0}, std::uint64_t{0x0123456789ABCDEF}, sameSlot, ~std::uint64_t{0}}) {
        EXPECT_EQ(sim::findNative(hash), nullptr) << std::hex << hash;
    }
}

TEST(NativeLookup, FindsNothingForAnyOtherName) {
    const std::string name(native::NATIVES[0].name);
    for (const std::string& other : {std::string(), std::string("NO_SUCH_NATIVE"), name + " ",
                                     name.substr(0, name.size() - 1), std::string("draw_rect")}) {
        EXPECT_EQ(sim::findNative(other), nullptr) << other;
    }
}

}  // namespace
