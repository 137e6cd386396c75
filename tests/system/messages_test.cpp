// On-screen messages and the bounded composition of their texts.
#include "messages/messages.h"
#include "system/harness.h"

#include <cstring>
#include <string>

namespace {

class MessagesTest : public SystemTest {};

struct FormatCase {
    const char* name;
    std::size_t capacity;
    const char* format;
    const char* text;
    const char* expected;  // none: nothing written
};

const FormatCase FORMAT_CASES[] = {
    {"fits", 32, "Game Version: %s", "1.0.3411.0", "Game Version: 1.0.3411.0"},
    {"17 characters fit exactly", 32, "Game Version: %s", "12345678901234567",
     "Game Version: 12345678901234567"},
    {"18 characters are cut to 31", 32, "Game Version: %s", "123456789012345678",
     "Game Version: 12345678901234567"},
    {"a long text is cut", 32, "Game Version: %s",
     "1.0.3411.0-a-very-long-build-description-of-the-game", "Game Version: 1.0.3411.0-a-very"},
    {"null text is empty", 32, "Game Version: %s", nullptr, "Game Version: "},
    {"empty text", 32, "Game Version: %s", "", "Game Version: "},
    {"the longest scenario name", 256, "Playing scenario: ~b~%s",
     "PROP_HUMAN_SEAT_BUS_STOP_WAIT_MALE_LEFT_ELBOW_ON_KNEE",
     "Playing scenario: ~b~PROP_HUMAN_SEAT_BUS_STOP_WAIT_MALE_LEFT_ELBOW_ON_KNEE"},
    {"a format longer than the buffer", 8, "Game Version: %s", "1", "Game Ve"},
    {"a text is not read as a format", 32, "Game Version: %s", "%s%n%x", "Game Version: %s%n%x"},
    {"capacity 1", 1, "Game Version: %s", "1", ""},
    {"capacity 0 writes nothing, not even the end", 0, "Game Version: %s", "1", nullptr},
    {"the words after the mark", 64, "Started: %s (an animation)", "SMOKING",
     "Started: SMOKING (an animation)"},
    {"the words after the mark are cut", 20, "Started: %s (an animation)", "SMOKING",
     "Started: SMOKING (a"},
    {"only the first mark takes the text", 32, "%s and %s", "one", "one and %s"},
    {"a format without a mark", 32, "No mark here", "ignored", "No mark here"},
    {"a lone % is kept", 32, "100% of %s", "it", "100% of it"},
};

TEST_F(MessagesTest, FormatMessageIsBoundedAndAlwaysTerminated) {
    for (const FormatCase& c : FORMAT_CASES) {
        SCOPED_TRACE(c.name);
        char buffer[300];
        std::memset(buffer, 'X', sizeof buffer);
        const std::size_t length = formatMessage(buffer, c.capacity, c.format, c.text);
        if (c.expected != nullptr) {
            EXPECT_STREQ(buffer, c.expected);
            EXPECT_EQ(length, std::strlen(c.expected));
        } else {
            EXPECT_EQ(length, 0u);
        }
        for (std::size_t i = c.capacity; i < sizeof buffer; ++i) {
            ASSERT_EQ(buffer[i], 'X') << "byte " << i << " written beyond the capacity";
        }
    }
}

TEST_F(MessagesTest, FormatMessageWithNoRoomWritesNothing) {
    char buffer[4] = {'X', 'X', 'X', 'X'};
    EXPECT_EQ(formatMessage(buffer, 0, "Game Version: %s", "1"), 0u);
    EXPECT_EQ(std::string(buffer, sizeof buffer), "XXXX");
}

TEST_F(MessagesTest, EachMessageIsItsThreeNatives) {
    showSubtitle("~r~Error: ~s~You are not using any Scenario");
    EXPECT_TRUE(callsMatch(
        calls(),
        {
            "BEGIN_TEXT_COMMAND_PRINT \"STRING\"",
            "ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"~r~Error: ~s~You are not using any "
            "Scenario\"",
            "END_TEXT_COMMAND_PRINT 3000 1",
        }));
    showWelcomeMessage();
    EXPECT_TRUE(
        callsMatch(calls(), {
                                "BEGIN_TEXT_COMMAND_THEFEED_POST \"STRING\"",
                                "ADD_TEXT_COMPONENT_SUBSTRING_KEYBOARD_DISPLAY \"Welcome to "
                                "~b~Korvandel~s~.~n~~c~Version 2.1\"",
                                "END_TEXT_COMMAND_THEFEED_POST_TICKER 1 1",
                            }));
    showVersionMessage("Game Version: 1.0");
    EXPECT_TRUE(
        callsMatch(calls(), {
                                "BEGIN_TEXT_COMMAND_THEFEED_POST \"STRING\"",
                                "ADD_TEXT_COMPONENT_SUBSTRING_PLAYER_NAME \"Game Version: 1.0\"",
                                "END_TEXT_COMMAND_THEFEED_POST_TICKER_FORCED 0 1",
                            }));
}

}  // namespace
