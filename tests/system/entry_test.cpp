// The DLL entry: what each reason registers with the host.
#include "host/platform.h"
#include "system/harness.h"

namespace {

class EntryTest : public SystemTest {};

TEST_F(EntryTest, AttachRegistersAndDetachUnregistersBoth) {
    // Reason 1 is process attach and 0, below, is process detach; calls() empties the trace
    // between them.
    EXPECT_EQ(DllMain(nullptr, 1, nullptr), 1);
    EXPECT_TRUE(callsMatch(calls(), {"scriptRegister", "keyboardHandlerRegister"}));
    EXPECT_EQ(DllMain(nullptr, 0, nullptr), 1);
    EXPECT_TRUE(callsMatch(calls(), {"scriptUnregister", "keyboardHandlerUnregister"}));
}

TEST_F(EntryTest, ThreadNotificationsChangeNothing) {
    // 2 and 3 are thread attach and detach; 7 is no defined reason. The result is still 1.
    for (DWORD reason : {2u, 3u, 7u}) {
        EXPECT_EQ(DllMain(nullptr, reason, nullptr), 1) << reason;
        EXPECT_TRUE(calls().empty()) << reason;
    }
}

}  // namespace
