/*
 * Checks how bytes typed at a terminal become PC key codes, where a character is one number and an
 * extended key is a 0 followed by a second number. Table rows pair bytes with expected codes, and
 * one parameterised test runs each row through fresh decoders twice, in a single read and byte by
 * byte, resolving what is pending at the end. The plain tests after the tables drive one decoder
 * through several calls, since they check what it remembers between reads and when the escape
 * delay matters. The last one covers reading that delay from its setting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_name.h"
#include "terminal/key_decoder.h"

namespace morvale {
namespace {

using Keys = std::vector<std::uint8_t>;

// Everything the bytes give once the escape delay has passed.
Keys decodeAll(std::string_view bytes) {
    KeyDecoder decoder;
    Keys keys;
    // Keys are appended, so a caller can gather the result of several reads in one vector.
    decodeKeys(decoder, bytes, keys);
    // A trailing Esc is held back by decodeKeys, so the row "\x1b" gets its 27 only through this
    // call.
    resolvePending(decoder, keys);
    return keys;
}

// The same bytes arriving one read at a time, none of them late.
Keys decodeByteByByte(std::string_view bytes) {
    KeyDecoder decoder;
    Keys keys;
    // The view covers a loop variable that is gone after the iteration, so the decoder has to keep
    // the state of an unfinished sequence itself. Pending input is resolved only after the last
    // byte; doing it inside the loop would turn the Esc of "\x1b[A" into a key of its own.
    for (char byte : bytes) decodeKeys(decoder, std::string_view(&byte, 1), keys);
    resolvePending(decoder, keys);
    return keys;
}

// The bytes are an owned string because some rows are joined at run time, which a view would
// outlive, and because the NUL row needs an explicit length.
struct Case {
    std::string bytes;
    Keys keys;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case. A
// failing row then prints legibly: "\x1b[A" comes out as "ESC [ A ".
void PrintTo(const Case& c, std::ostream* os) {
    for (const char byte : c.bytes) {
        // Where char is signed, 0xc3 would be -61 and print as ffffffc3; the cast makes it 195,
        // printed as \xc3.
        const auto b = static_cast<unsigned char>(byte);
        // Esc has to be tested first, as 27 would also match the range below 32.
        if (b == 27) {
            *os << "ESC ";
        } else if (b < 32 || b > 126) {
            *os << "\\x" << std::hex << static_cast<int>(b) << std::dec << ' ';
        } else {
            *os << b << ' ';
        }
    }
}

// Names must be unique within a suite, so one suite cannot list the same bytes twice. The overlong
// rows, whose bytes run into the thousands, are named by index instead.
std::string caseName(const ::testing::TestParamInfo<Case>& info) { return test::testName(info.param.bytes); }

// The empty fixture only carries the parameter; the suites instantiated below share its single
// test body, so a new group of keys needs rows and no code.
class Decodes : public ::testing::TestWithParam<Case> {};

TEST_P(Decodes, WholeAndSplitAcrossReads) {
    // Both forms must give the same keys, so the result may not depend on where a read happens to
    // end.
    EXPECT_EQ(decodeAll(GetParam().bytes), GetParam().keys);
    EXPECT_EQ(decodeByteByByte(GetParam().bytes), GetParam().keys);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(CursorAndEditingKeys, Decodes, ::testing::Values(
    Case{"\x1b[A", {0, 72}}, Case{"\x1bOA", {0, 72}}, Case{"\x1b[B", {0, 80}}, Case{"\x1bOB", {0, 80}},
    Case{"\x1b[D", {0, 75}}, Case{"\x1b[C", {0, 77}}, Case{"\x1bOD", {0, 75}}, Case{"\x1bOC", {0, 77}},
    Case{"\x1b[H", {0, 71}}, Case{"\x1bOH", {0, 71}}, Case{"\x1b[1~", {0, 71}}, Case{"\x1b[7~", {0, 71}},
    Case{"\x1b[F", {0, 79}}, Case{"\x1bOF", {0, 79}}, Case{"\x1b[4~", {0, 79}}, Case{"\x1b[8~", {0, 79}},
    Case{"\x1b[5~", {0, 73}}, Case{"\x1b[6~", {0, 81}}, Case{"\x1b[2~", {0, 82}}, Case{"\x1b[3~", {0, 83}},
    Case{"\x1b[Z", {0, 15}}), caseName);
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(FunctionKeys, Decodes,
                         ::testing::Values(Case{"\x1bOP", {0, 59}}, Case{"\x1bOQ", {0, 60}}, Case{"\x1bOR", {0, 61}},
                                           Case{"\x1bOS", {0, 62}}, Case{"\x1b[11~", {0, 59}},
                                           Case{"\x1b[12~", {0, 60}}, Case{"\x1b[13~", {0, 61}},
                                           Case{"\x1b[14~", {0, 62}}, Case{"\x1b[[A", {0, 59}},
                                           Case{"\x1b[[C", {0, 61}}, Case{"\x1b[[E", {0, 63}},
                                           Case{"\x1b[15~", {0, 63}}, Case{"\x1b[17~", {0, 64}},
                                           Case{"\x1b[18~", {0, 65}}, Case{"\x1b[19~", {0, 66}},
                                           Case{"\x1b[20~", {0, 67}}, Case{"\x1b[21~", {0, 68}},
                                           Case{"\x1b[23~", {0, 133}}, Case{"\x1b[24~", {0, 134}}),
                         caseName);
// clang-format on

// Shift leaves the cursor keys alone, as on the PC; Ctrl and Alt give the
// PC's own codes, which the program ignores.
INSTANTIATE_TEST_SUITE_P(Modifiers, Decodes,
                         ::testing::Values(Case{"\x1b[1;2A", {0, 72}}, Case{"\x1b[1;5A", {0, 141}},
                                           Case{"\x1b[1;3B", {0, 160}}, Case{"\x1b[1;5D", {0, 115}},
                                           Case{"\x1b[1;5C", {0, 116}}, Case{"\x1b[5;5~", {0, 132}},
                                           Case{"\x1b[1;2P", {0, 84}}, Case{"\x1bO2P", {0, 84}},
                                           Case{"\x1b[15;5~", {0, 98}}, Case{"\x1b[24;3~", {0, 140}},
                                           Case{"\x1b[1;7H", {0, 151}}),
                         caseName);

// clang-format off
INSTANTIATE_TEST_SUITE_P(CharactersAndControls, Decodes, ::testing::Values(
    Case{"\r", {13}}, Case{"\n", {10}}, Case{"\x7f", {8}}, Case{"\b", {8}}, Case{"\t", {9}},
    Case{"\x01", {1}}, Case{"\x1a", {26}}, Case{std::string("\0", 1), {0, 3}},
    Case{"aZ~ 5", {'a', 'Z', '~', ' ', '5'}}, Case{"\x1bOM", {13}}, Case{"\x1bOk", {'+'}},
    Case{"\xc3\xa9", {130}}, Case{"\xe2\x94\x80", {196}}, Case{"\xc3\x9f", {225}}, Case{"\xc2\xa0", {255}},
    Case{"\xe2\x82\xac", {}}, Case{"\xe2\x98\xba", {}}, Case{"\xff", {}}, Case{"\xc3x", {'x'}}), caseName);
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(EscAndAlt, Decodes, ::testing::Values(
    Case{"\x1b", {27}}, Case{"\x1b\x1b", {27, 27}}, Case{"\x1b\x1b[B", {27, 0, 80}},
    Case{"\x1bx", {0, 45}}, Case{"\x1b" "A", {0, 30}}, Case{"\x1bO", {0, 24}}, Case{"\x1bP", {0, 25}},
    Case{"\x1b?", {}}, Case{"\x1b[", {}}), caseName);
// clang-format on

// Replies of the terminal and sequences nobody knows give nothing, and the
// key after them still arrives.
// clang-format off
INSTANTIATE_TEST_SUITE_P(RepliesAndUnknownSequences, Decodes, ::testing::Values(
    Case{"\x1b[12;40Rz", {'z'}}, Case{"\x1b[?1;2cz", {'z'}}, Case{"\x1b[>41;354;0cz", {'z'}},
    Case{"\x1b[?2026;2$yz", {'z'}}, Case{"\x1bP1$r0m\x1b\\z", {'z'}}, Case{"\x1bP>|tmux 3.3a\x1b\\z", {'z'}},
    Case{"\x1b]11;rgb:0000/0000/0000\az", {'z'}}, Case{"\x1b]10;rgb:ffff/ffff/ffff\x1b\\z", {'z'}},
    Case{"\x1b_Gi=1;OK\x1b\\z", {'z'}}, Case{"\x1b[200~z", {'z'}}, Case{"\x1b[201~z", {'z'}},
    Case{"\x1b[Iz", {'z'}}, Case{"\x1b[Oz", {'z'}}, Case{"\x1b[<0;10;5Mz", {'z'}}, Case{"\x1b[M !!z", {'z'}},
    Case{"\x1b[99~z", {'z'}}, Case{"\x1b[3Az", {'z'}}, Case{"\x1b[Ez", {'z'}}, Case{"\x1b[1;5;7Az", {'z'}},
    Case{"\x1b[1\x1b[A", {0, 72}}, Case{"\x1b[1;2Rz", {'z'}}), caseName);
// clang-format on

// Parameters with a sign or beyond any modifier give nothing either.
// clang-format off
INSTANTIATE_TEST_SUITE_P(ParametersOutOfRange, Decodes, ::testing::Values(
    Case{"\x1b[1;-2147483648Az", {'z'}}, Case{"\x1b[1;-1Az", {'z'}}, Case{"\x1b[-1;5Az", {'z'}},
    Case{"\x1b[+1;5Az", {'z'}}, Case{"\x1b[3;-2147483648~z", {'z'}}, Case{"\x1b[1;17Az", {'z'}},
    Case{"\x1b[1;0Az", {'z'}}, Case{"\x1b[1;99999999999Az", {'z'}}, Case{"\x1bO99999999999Pz", {'z'}},
    Case{"\x1bO17Pz", {'z'}}), caseName);
// clang-format on

// A sequence or string longer than its limit is thrown away up to its end,
// whether its bytes come in one read or one by one.
// clang-format off
INSTANTIATE_TEST_SUITE_P(OverlongSequences, Decodes, ::testing::Values(
    Case{"\x1b[" + std::string(62, '1') + "Az", {'z'}}, Case{"\x1b[" + std::string(200, ';') + "~z", {'z'}},
    Case{"\x1b[" + std::string(61, '0') + "1Az", {'z'}}, Case{"\x1b[" + std::string(70, '1') + "\x1b[A", {0, 72}},
    Case{"\x1bO" + std::string(62, '1') + "Pz", {'z'}}, Case{"\x1bO" + std::string(100, '0') + "2Pz", {'z'}},
    Case{"\x1b]" + std::string(4094, 'x') + "\az", {'z'}}, Case{"\x1b]" + std::string(9000, 'x') + "\x1b\\z", {'z'}},
    Case{"\x1b]" + std::string(4093, 'x') + "\x1b\\z", {'z'}},
    Case{"\x1bP" + std::string(5000, 'x') + "\x1b[Bz", {0, 80, 'z'}}),
    [](const ::testing::TestParamInfo<Case>& info) { return "Case" + std::to_string(info.index); });
// clang-format on

TEST(KeyDecoder, ALoneEscWaitsForTheDelayButASplitSequenceDoesNot) {
    KeyDecoder decoder;
    Keys keys;
    decodeKeys(decoder, "\x1b", keys);
    // An Esc alone may be the key or the start of a sequence, so no key is given yet and the
    // decoder reports that the delay applies.
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(awaitingEscapeDelay(decoder));
    decodeKeys(decoder, "[B", keys);  // the rest of Down in the next read
    // The extra parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(keys, (Keys{0, 80}));
    EXPECT_FALSE(awaitingEscapeDelay(decoder));

    decodeKeys(decoder, "\x1b", keys);
    // This settles the Esc as a key and leaves nothing pending, so the same "[B" that completed
    // Down above now arrives as two plain characters.
    resolvePending(decoder, keys);  // nothing followed: the Esc key
    decodeKeys(decoder, "[B", keys);
    EXPECT_EQ(keys, (Keys{0, 80, 27, '[', 'B'}));
}

TEST(KeyDecoder, AStartedSequenceOrReplyOutlastsTheDelay) {
    KeyDecoder decoder;
    Keys keys;
    decodeKeys(decoder, "\x1b[1;5", keys);
    // "\x1b[1;5" can no longer be a lone Esc, so there is nothing for the delay to decide.
    EXPECT_FALSE(awaitingEscapeDelay(decoder));
    // Resolving must leave the started sequence in place. If it were dropped here, the "A" of the
    // next read would arrive as 65 instead of completing Ctrl+Up, 0 and 141.
    resolvePending(decoder, keys);
    decodeKeys(decoder, "A", keys);
    EXPECT_EQ(keys, (Keys{0, 141}));

    decodeKeys(decoder, "\x1b]11;rgb:00", keys);
    // The same holds for a reply cut in half: its remainder up to "\x1b\\" must still be
    // swallowed, or its digits would show up as typed keys before the 'q'.
    resolvePending(decoder, keys);
    decodeKeys(decoder, "00/0000/0000\x1b\\q", keys);
    EXPECT_EQ(keys, (Keys{0, 141, 'q'}));
}

TEST(KeyDecoder, EscapeDelayComesFromTheVariableWhenItIsANumber) {
    // 25 is the default, used when the variable is not set.
    EXPECT_EQ(escapeDelayFrom(nullptr), 25);
    EXPECT_EQ(escapeDelayFrom("10"), 10);
    EXPECT_EQ(escapeDelayFrom("0"), 0);
    // The whole text has to be a number that is not negative: "10ms" gives the default, not 10.
    for (const char* bad : {"", "x", "-5", "10ms"}) EXPECT_EQ(escapeDelayFrom(bad), 25) << bad;
}

}  // namespace
}  // namespace morvale
