// The codec of trace lines and session texts: what the writers write, the
// readers read back, value for value.
#include "sim/trace/codec.h"

#include "host/native_list.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace codec = sim::codec;

// Gathers the tokens of a line that must be well formed. With `comments` false, which is the
// default, a # is an ordinary byte, as in a trace line.
std::vector<codec::Token> split(std::string_view line, bool comments = false) {
    codec::Tokenizer tokenizer(line, comments);
    std::vector<codec::Token> tokens;
    // next() returns false both at the end of the line and at a malformed token, so only the empty
    // error() checked after the loop tells the two apart. That check does not stop the test, and
    // the tokens read so far are still returned.
    for (codec::Token token; tokenizer.next(token);) tokens.push_back(token);
    EXPECT_EQ(tokenizer.error(), "") << line;
    return tokens;
}

TEST(Codec, TextsRoundTripWithEveryEscape) {
    const std::string longText(1000, 'x');
    // Quote, backslash and newline have short escapes. Other control bytes, 0x7F and bytes from
    // 0x80 up are written one by one as \xNN in upper case, so a tab becomes \x09 and the two
    // UTF-8 bytes of an accented e become \xC3\xA9. The long text has no expected spelling and is
    // checked only by reading it back.
    const std::pair<std::string, const char*> cases[] = {
        {"SELECT", R"("SELECT")"},
        {"", R"("")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"C:\\dir\\", R"("C:\\dir\\")"},
        {"two\nlines", R"("two\nlines")"},
        {"\x01\t\x1F\x7F", R"("\x01\x09\x1F\x7F")"},
        {"caf\xC3\xA9", R"("caf\xC3\xA9")"},
        {"a # b  c", R"("a # b  c")"},
        {longText, nullptr},
    };
    for (const auto& [text, written] : cases) {
        codec::LineBuffer line;
        codec::writeText(line, text.c_str());
        if (written != nullptr) {
            EXPECT_EQ(line.view(), written);
        }
        // Comments are on here to show that a # between quotes is text: "a # b  c" must stay one
        // token with both of its blanks.
        const std::vector<codec::Token> tokens = split(line.view(), true);
        ASSERT_EQ(tokens.size(), 1u) << line.view();
        EXPECT_TRUE(tokens[0].quoted);
        // raw keeps the surrounding quotes and the escapes as written; decodeText takes that form
        // and undoes both.
        EXPECT_EQ(tokens[0].raw, line.view());
        EXPECT_EQ(codec::decodeText(tokens[0].raw), text);
    }
}

// Only the quotes separate a null pointer from the four-letter text, so a reader has to look at
// `quoted` before it compares raw with NULL_WORD.
TEST(Codec, NullIsAWordAndTheQuotedNullAText) {
    codec::LineBuffer line;
    codec::writeText(line, nullptr);
    line.push(' ');
    codec::writeText(line, "null");
    EXPECT_EQ(line.view(), "null \"null\"");
    const std::vector<codec::Token> tokens = split(line.view());
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_FALSE(tokens[0].quoted);
    EXPECT_EQ(tokens[0].raw, codec::NULL_WORD);
    EXPECT_TRUE(tokens[1].quoted);
    EXPECT_EQ(codec::decodeText(tokens[1].raw), "null");
}

TEST(Codec, IntegersRoundTripAsTheir32BitPattern) {
    const std::int32_t cases[] = {0,
                                  1,
                                  -1,
                                  -2,
                                  206,
                                  999,
                                  1000,
                                  65535,
                                  -999,
                                  std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max()};
    for (const std::int32_t value : cases) {
        codec::LineBuffer line;
        codec::writeInt(line, value);
        EXPECT_EQ(line.view(), std::to_string(value));
        // readInt32Bits gives the unsigned pattern, 0xFFFFFFFF for -1, while readNumber keeps the
        // sign and gives -1.0. A double holds each 32-bit integer exactly, so plain equality is
        // enough.
        EXPECT_EQ(codec::readInt32Bits(line.view()), static_cast<std::uint32_t>(value)) << value;
        EXPECT_EQ(codec::readNumber(line.view()), static_cast<double>(value)) << value;
    }
    // The unsigned and hexadecimal spellings of a session read as the same pattern.
    EXPECT_EQ(codec::readInt32Bits("4294967295"), 0xFFFFFFFFu);
    EXPECT_EQ(codec::readInt32Bits("0x80000000"), 0x80000000u);
    // The accepted decimals run from -2147483648 to 4294967295, the signed and unsigned ranges
    // joined. This value and the next lie one step outside either end.
    EXPECT_EQ(codec::readInt32Bits("4294967296"), std::nullopt);
    EXPECT_EQ(codec::readInt32Bits("-2147483649"), std::nullopt);
    EXPECT_EQ(codec::readInt32Bits("-0x1"), std::nullopt);
    EXPECT_EQ(codec::readInt32Bits("12ms"), std::nullopt);
    // The whole word has to be a number: a prefix without digits, a stray letter or a trailing
    // blank makes it nullopt, not a shorter number.
    for (const char* word : {"0x", "0xG", "0x1G", "0x1 "}) {
        EXPECT_EQ(codec::readInt32Bits(word), std::nullopt) << word;
    }

    codec::LineBuffer frame;
    codec::writeUnsigned(frame, 18446744073709551615ULL);
    EXPECT_EQ(frame.view(), "18446744073709551615");
}

TEST(Codec, FloatsRoundTripInTheShortestText) {
    // Shortest means the fewest digits that still read back as the same float. 0x3E99999B is one
    // step above the float nearest 0.3, so "0.3" would read back as its neighbour and the longer
    // 0.30000004 is needed.
    const std::pair<float, const char*> cases[] = {
        {0.16f, "0.16"},
        {0.1765f, "0.1765"},
        {std::bit_cast<float>(0x3E99999BU), "0.30000004"},
        {1.0f, "1"},
        {-0.5f, "-0.5"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1e10f, "1e+10"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {-std::numeric_limits<float>::min(), "-1.1754944e-38"},
    };
    // One cache serves all the cases, so it meets both 0.0f and -0.0f. They compare equal but have
    // different texts, and a lookup by == could mix them up.
    codec::FloatTexts cache;
    for (const auto& [value, written] : cases) {
        codec::LineBuffer line;
        codec::writeFloat(line, value);
        EXPECT_EQ(line.view(), written);
        const auto read = codec::readFloat(line.view());
        ASSERT_TRUE(read) << written;
        // The bits are compared because -0.0f == 0.0f would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*read), std::bit_cast<std::uint32_t>(value))
            << written;
        // readNumber gives the double nearest the text, which for 0.16 is not the value of the
        // float 0.16f, so it is narrowed before the comparison.
        EXPECT_FLOAT_EQ(static_cast<float>(*codec::readNumber(line.view())), value) << written;

        codec::LineBuffer cached;
        for (int pass = 0; pass < 2; ++pass) {
            // Without this the second pass would append to the first and give "0.160.16". That
            // pass asks the cache for a float it has just been given.
            cached.clear();
            // The order is fixed: room() reserves space for a number, put() writes the text there,
            // and commit() takes what put() returns and makes the text part of the line.
            cached.commit(cache.put(cached.room(codec::NUMBER_ROOM), value));
            EXPECT_EQ(cached.view(), written) << "pass " << pass;
        }
    }
    // A point needs digits on both sides and an exponent needs digits after the e. Hexadecimal,
    // the words inf and nan, a decimal comma and values beyond the float range, such as 1e99, are
    // refused.
    for (const char* word : {"1.", ".5", "1e", "0x10", "1e99", "inf", "nan", "1,5"}) {
        EXPECT_EQ(codec::readFloat(word), std::nullopt) << word;
    }
}

// More floats than the cache has slots, twice over, so that slots are
// taken over: each text must still be its own float's.
TEST(Codec, TheFloatCacheNeverGivesAnotherFloatsText) {
    codec::FloatTexts cache;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::uint32_t step = 0; step < 5000; ++step) {
            // Stepping the bit pattern gives 5000 different floats. The last one is 0x3C000000 +
            // 4999 * 977 = 0x3C4A8637, so all are positive and lie between 0.0078125 and 0.015625.
            const float value = std::bit_cast<float>(0x3C000000U + step * 977U);
            codec::LineBuffer direct;
            codec::writeFloat(direct, value);
            codec::LineBuffer cached;
            cached.commit(cache.put(cached.room(codec::NUMBER_ROOM), value));
            ASSERT_EQ(cached.view(), direct.view()) << pass << " " << step;
        }
    }
}

TEST(Codec, HashesRoundTripAsSixteenHexadecimalDigits) {
    for (const std::uint64_t value :
         {0ULL, 1ULL, 0xFFFFFFFFULL, 0xFFFFFFFFFFFFFFFFULL, 0x0123456789ABCDEFULL}) {
        codec::LineBuffer line;
        codec::writeHex64(line, value);
        // Two characters of prefix and sixteen digits, with leading zeros kept, so even 0 takes 18
        // characters.
        EXPECT_EQ(line.size(), 18u);
        EXPECT_EQ(codec::readHex64(line.view()), value) << line.view();
        EXPECT_EQ(codec::readInteger(line.view())->magnitude, value) << line.view();
    }
    codec::LineBuffer line;
    codec::writeHex64(line, 0xABCULL);
    EXPECT_EQ(line.view(), "0x0000000000000ABC");
    // In order: fifteen digits, seventeen digits, no prefix, and a G among the digits. Unlike
    // readInteger, readHex64 insists on the exact width.
    for (const char* word :
         {"0x123456789ABCDEF", "0x0123456789ABCDEF0", "0123456789ABCDEF", "0x0123456789ABCDEG"}) {
        EXPECT_EQ(codec::readHex64(word), std::nullopt) << word;
    }
}

TEST(Codec, EveryNativeRoundTripsByHashAndByName) {
    // The loop variable must stay a reference: the row check below subtracts the table's start
    // from its address, which a copy would break. That check also needs the hashes in the table to
    // be unique, since two rows with one hash could not both be found.
    for (const native::Signature& signature : native::NATIVES) {
        for (const bool names : {false, true}) {
            codec::LineBuffer line;
            codec::writeNative(line, signature.hash, names);
            EXPECT_EQ(line.view().starts_with("0x"), !names) << line.view();
            if (names) {
                EXPECT_EQ(line.view(), signature.name);
            }
            const std::vector<codec::Token> tokens = split(line.view());
            ASSERT_EQ(tokens.size(), 1u);
            EXPECT_FALSE(tokens[0].quoted);
            // readNative is not told which spelling it gets; it accepts the hash and the name
            // alike.
            EXPECT_EQ(codec::readNative(tokens[0].raw), signature.hash) << line.view();
        }
        EXPECT_EQ(codec::nativeRow(signature.hash).value(),
                  static_cast<std::size_t>(&signature - native::NATIVES.data()));
    }
    // A hash the table does not know is written as a hash even with names.
    codec::LineBuffer unknown;
    codec::writeNative(unknown, 0x0123456789ABCDEFULL, true);
    EXPECT_EQ(unknown.view(), "0x0123456789ABCDEF");
    EXPECT_EQ(codec::readNative(unknown.view()), 0x0123456789ABCDEFULL);
    EXPECT_EQ(codec::nativeRow(0x0123456789ABCDEFULL), std::nullopt);
    // 0x000000000BADC15E falls on PLAYER_PED_ID's slot of the table that
    // finds natives; 65536 hashes in a row fall on every slot, taken or not.
    EXPECT_EQ(codec::nativeRow(0x000000000BADC15EULL), std::nullopt);
    for (std::uint64_t hash = 0; hash < 0x10000; ++hash) {
        const auto row = codec::nativeRow(hash);
        // A row may be returned only if its own hash matches; landing on a taken slot is not
        // enough. The test for an empty row comes first so that *row is never read without a
        // value.
        ASSERT_TRUE(!row || native::NATIVES[*row].hash == hash) << hash;
    }
    EXPECT_EQ(codec::readNative("DRAW_RECTANGLE"), std::nullopt);
    EXPECT_EQ(codec::readNative("draw_rect"), std::nullopt);
}

TEST(Codec, AWrittenLineSplitsBackIntoItsValues) {
    // The writers add no separator, so the caller pushes one blank between values. Leaving one out
    // would run two words together, or put a quote inside a word, which the tokenizer refuses.
    codec::LineBuffer line;
    codec::writeUnsigned(line, 12);
    line.push(' ');
    codec::writeNative(line, native::signature(native::Id::DRAW_SPRITE).hash, true);
    for (const char* text : {"CommonMenu", "a \"b\""}) {
        line.push(' ');
        codec::writeText(line, text);
    }
    line.push(' ');
    codec::writeFloat(line, 0.16f);
    line.push(' ');
    codec::writeInt(line, -1);
    line.push(' ');
    codec::writeText(line, nullptr);
    EXPECT_EQ(line.view(), R"(12 DRAW_SPRITE "CommonMenu" "a \"b\"" 0.16 -1 null)");

    const std::vector<codec::Token> tokens = split(line.view());
    ASSERT_EQ(tokens.size(), 7u);
    EXPECT_EQ(codec::readInteger(tokens[0].raw)->magnitude, 12u);
    EXPECT_EQ(codec::readNative(tokens[1].raw), native::signature(native::Id::DRAW_SPRITE).hash);
    EXPECT_EQ(codec::decodeText(tokens[2].raw), "CommonMenu");
    EXPECT_EQ(codec::decodeText(tokens[3].raw), "a \"b\"");
    EXPECT_EQ(codec::readFloat(tokens[4].raw), 0.16f);
    EXPECT_EQ(codec::readInt32Bits(tokens[5].raw), 0xFFFFFFFFu);
    EXPECT_EQ(tokens[6].raw, codec::NULL_WORD);
}

TEST(Codec, CommentsEndASessionLineButNotATraceLine) {
    EXPECT_EQ(split("frame 2 # two", true).size(), 2u);
    // A # ends the line even when it touches a word, which leaves the tokens frame and 2. In a
    // trace line, a#b below stays one word.
    EXPECT_EQ(split("frame 2#two", true).size(), 2u);
    EXPECT_EQ(split("answer X \"#\" = 1 # end", true).size(), 5u);
    EXPECT_EQ(split("1 X a#b", false).size(), 3u);
    EXPECT_TRUE(split("   # only a comment", true).empty());
    // Tabs and carriage returns count as blanks, so a line that ends in \r\n yields no extra
    // token.
    EXPECT_TRUE(split(" \t\r", false).empty());
}

TEST(Codec, TheTokenizerNamesWhatIsMalformed) {
    // In the second case the backslash escapes the last quote, so the text is still open at the
    // end of the line. \x00 is refused although it has two digits; writeText takes a C string,
    // which could not carry a zero byte.
    const std::pair<const char*, const char*> cases[] = {
        {R"("open)", "not closed"},
        {R"("open\")", "not closed"},
        {R"("a\qb")", "unknown escape \\q"},
        {R"("\x4g")", "exactly two hexadecimal digits"},
        {R"("\x4")", "exactly two hexadecimal digits"},
        {R"("\x00")", "\\x00"},
        {R"("a"b)", "followed by a blank"},
        {R"(a"b")", "quote inside a word"},
    };
    for (const auto& [line, complaint] : cases) {
        codec::Tokenizer tokenizer(line, true);
        codec::Token token;
        // The first call already fails: a"b" is refused as a whole, and the a before the quote is
        // not handed out as a token.
        EXPECT_FALSE(tokenizer.next(token)) << line;
        EXPECT_NE(tokenizer.error().find(complaint), std::string::npos)
            << line << "\n  said: " << tokenizer.error();
    }
}

// A text knows four escapes, \" \\ \n and \xNN; a backslash before any
// other byte is malformed.
TEST(Codec, TheTokenizerTakesNoEscapeButTheFour) {
    for (int byte = 1; byte < 256; ++byte) {
        // Where char is signed, bytes from 128 up turn negative here. The message is expected to
        // repeat the byte unchanged, so it is built from the same char.
        const char escape = static_cast<char>(byte);
        if (escape == '"' || escape == '\\' || escape == 'n' || escape == 'x') continue;
        const std::string line = std::string("\"a\\") + escape + "b\"";
        codec::Tokenizer tokenizer(line, true);
        codec::Token token;
        EXPECT_FALSE(tokenizer.next(token)) << "byte " << byte;
        EXPECT_EQ(tokenizer.error(), std::string("unknown escape \\") + escape + " in a text")
            << "byte " << byte;
    }
}

TEST(Codec, ALineBufferKeepsWhatFollowsTheDroppedFront) {
    codec::LineBuffer buffer;
    for (int line = 0; line < 100; ++line) buffer.append("0123456789\n");
    // Each line is 11 bytes, so 1089 of the 1100 go and exactly the last line stays.
    buffer.dropFront(11 * 99);
    buffer.append("tail");
    EXPECT_EQ(buffer.view(), "0123456789\ntail");
    // The length counts from the front that is left, not from the bytes dropped earlier, so 11
    // keeps the line and cuts "tail".
    buffer.truncate(11);
    EXPECT_EQ(buffer.view(), "0123456789\n");
    // Dropping more than the 11 bytes held empties the buffer.
    buffer.dropFront(100);
    EXPECT_TRUE(buffer.empty());
}

}  // namespace
