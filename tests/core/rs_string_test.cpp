/*
 * Checks the string class and the messages formatted with it: who owns the characters, what counts
 * as empty, and how format finds the room it needs. Texts are read back through text(), which
 * gives an empty text rather than null for a string without characters. The message tests go
 * through the same formatting, since throwMessage fills in a message's arguments before throwing.
 */
#include "core/rs_string.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "core/messages.h"
#include "tests/support/test_support.h"

namespace {

struct SourceCase {
    const char* name;
    const char* source;
};

// A null source is taken as no text, with the same result as "".
class EmptySource : public testing::TestWithParam<SourceCase> {};

TEST_P(EmptySource, IsTheEmptyText) {
    RsString text(GetParam().source);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_STREQ(text.text(), "");
    EXPECT_EQ(text.length(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sources, EmptySource,
                         testing::Values(SourceCase{"Null", nullptr}, SourceCase{"Empty", ""}),
                         CaseName());

TEST(RsString, ADefaultStringIsTheEmptyText) {
    EXPECT_TRUE(RsString().isEmpty());
}

// The addresses are compared while the source still lives; after the delete, a shared buffer would
// be read when it is already freed.
TEST(RsString, CopiesAreDeep) {
    auto* source = new RsString("model");
    RsString copy(*source);
    RsString assigned;
    assigned = *source;
    const char* sourceText = source->text();
    EXPECT_NE(copy.text(), sourceText);
    delete source;
    EXPECT_STREQ(copy.text(), "model");
    EXPECT_STREQ(assigned.text(), "model");
}

TEST(RsString, AssignmentFromTextReplacesTheOldText) {
    RsString text("first");
    text = "second";
    EXPECT_STREQ(text.text(), "second");
    text = "";
    EXPECT_TRUE(text.isEmpty());
    RsString& alias = text;
    alias = text;  // self-assignment keeps the text
    EXPECT_TRUE(alias.isEmpty());
    RsString self("same");
    // The source points into the string's own storage, so the new text has to be copied before the
    // old storage is released.
    self = self.text();
    EXPECT_STREQ(self.text(), "same");
}

// Emptiness follows the characters and not the size reserved, so writing through the buffer
// changes the answer. The strcpy writes five bytes, the zero included: the four asked for do not
// count the terminator.
TEST(RsString, EmptinessLooksAtTheFirstCharacter) {
    RsString text;
    char* buffer = text.reserve(4);
    buffer[0] = '\0';
    EXPECT_TRUE(text.isEmpty());
    std::strcpy(buffer, "abcd");
    EXPECT_FALSE(text.isEmpty());
    EXPECT_STREQ(text.text(), "abcd");
}

struct FormatCase {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; each row can so pass
    // its own number and types of arguments to format.
    RsString (*build)();
    const char* expected;
};

// Each message with its arguments, and one of each argument shape.
const FormatCase kFormatCases[] = {
    {"one number", [] { return RsString::format(msg::kReadFailed.text, 64, 4u); },
     "failed reading 4 Byte from file"},
    {"two numbers", [] { return RsString::format(msg::kOffsetOutOfStream.text, 80, 37u, 36u); },
     "offset out of stream: no offset 37 in stream of size 36"},
    {"three numbers", [] { return RsString::format(msg::kOutsideBuffer.text, 64, 7u, 16u, 10u); },
     "going outside of buffer, unable to copy 7 bytes from 16 bytes position 10"},
    {"one text", [] { return RsString::format(msg::kNotValidQuelvorFormat.text, 32, "mdl"); },
     "not a valide Quelvor mdl format"},
    {"three texts",
     [] { return RsString::format(msg::kOpenFailed.text, 128, "a.mdl", "binary", "reading"); },
     "failed to open file a.mdl for binary reading"},
    {"largest number",
     [] { return RsString::format(msg::kArrayAllocationFailed.text, 64, 4294967295u); },
     "failed to alocate Array with 4294967295 elements"},
    {"grave accent", [] { return RsString::format(msg::kCannotSkip.text, 80, 5u, 12u); },
     "offset out of stream: can`t skip 5 byte from position 12"},
    {"initial size below 2", [] { return RsString::format("%u", 0, 123456u); }, "123456"},
};

class RsStringFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(RsStringFormat, BuildsTheWholeText) {
    EXPECT_STREQ(GetParam().build().text(), GetParam().expected);
}

// A test name may hold only letters, digits and underscores, so "one number" becomes one_number.
INSTANTIATE_TEST_SUITE_P(Messages, RsStringFormat, testing::ValuesIn(kFormatCases),
                         [](const testing::TestParamInfo<FormatCase>& row) {
                             std::string name = row.param.name;
                             for (char& c : name) {
                                 // The cast matters: isalnum is undefined for a negative char.
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

// The size given to format is a first guess and not a limit. The path alone has 1 + 300 + 4 = 305
// characters.
TEST(RsString, LongTextsGrowPastTheInitialSize) {
    std::string path = "/" + std::string(300, 'p') + ".mdl";
    RsString message = RsString::format(msg::kOpenFailed.text, msg::kOpenFailed.initialSize,
                                        path.c_str(), "binary", "writing");
    EXPECT_EQ(std::string(message.text()), "failed to open file " + path + " for binary writing");
    // Exactly at the first guess: 31 characters need 32 bytes with their zero.
    EXPECT_EQ(RsString::format("%s", 32, std::string(31, 'x').c_str()).length(), 31u);
    // One character more needs 33 bytes, so here the first guess is too small by one.
    EXPECT_EQ(RsString::format("%s", 32, std::string(32, 'x').c_str()).length(), 32u);
}

// A result of no characters counts as a failure. An empty argument alone does not: the words
// around it remain, with both of their spaces.
TEST(RsString, AnEmptyFormattingResultIsAnError) {
    EXPECT_THROWS_MESSAGE(RsString::format("%s", 32, ""), "failed to build String");
    EXPECT_THROWS_MESSAGE(throwMessage(msg::kNotValidFormat, ""), "not a valide  format");
}

// The old text must survive a failed request, so the new storage has to be obtained before the old
// is given up.
TEST(RsString, StorageFailureIsReportedAsAMessage) {
    RsString text("kept");
    EXPECT_THROWS_MESSAGE(text.reserve(0xFFFFFFFFu),
                          "failed to alocate 4294967295 Byte for String");
    EXPECT_STREQ(text.text(), "kept");
}

// The accent is the single byte B4 at index 3. In UTF-8 it would take two bytes and the length
// would be 45, not 44.
TEST(RsString, MessagesAreEightBitText) {
    const char* text = msg::kUnknownVertexCount.text;
    EXPECT_EQ(std::strlen(text), 44u);
    EXPECT_EQ(static_cast<unsigned char>(text[3]), 0xB4);
    EXPECT_EQ(std::string(text, 3), "can");
}

TEST(RsString, ThrownMessagesCarryTheirText) {
    EXPECT_THROWS_MESSAGE(throwMessage(msg::kSeekFailed), "seek failed");
    EXPECT_THROWS_MESSAGE(throwMessage(msg::kIndexOutOfBounds, 3u, 3u),
                          "Array index out of bounds: no index 3 in Array with 3 elements");
    // A message without text needs its own function, as formatting refuses an empty result.
    EXPECT_THROWS_MESSAGE(throwEmptyMessage(), "");
}

}  // namespace
