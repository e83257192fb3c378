/*
 * Compares the explanation shown in the StaticText1 label of four windows with a literal copy,
 * byte for byte. Each row of kTextCases names a window, its expected text and figures counted
 * separately. Once the text equals the literal, the remaining checks in effect test the literal
 * itself, so an error made in both places can still show. A reworded text needs its literal,
 * length and carriage return count changed together.
 */
#include <framework/StaticText.h>

#include <algorithm>
#include <string>

#include "UtilityFixture.h"
#include "support/NamedCase.h"

using framework::StaticText;

namespace {

// Written out in full here, not built by our own text code: paragraphs end in
// "\r\r", lines in "\r", and nothing ends the last one.
const char* const kWelcome =
    "Welcome!\r\r"
    "This utility will adjust the sensitivity of the Ravensmoor RMR 100 that you use with "
    "Orvessa. If you've found that the scanner tends to pick up complete erasers or extremely "
    "small stray marks, you'll want to reduce the sensitivity. If the reader isn't able to read "
    "pencil or timing marks, you'll want to increase the sensitivity.\r\r"
    "If you haven't already done so...\r\r"
    "1. Install your Ravensmoor scanner drivers. Instructions are in the manual.\r\r"
    "2. Plug in the Ravensmoor USB cable.\r\r"
    "3. Plug in the Ravensmoor power cable.\r\r"
    "4. Click Next.\r\r"
    "If you make mistakes, you'll need to restart the program.";

// The blank before "\r\r" after "this screen." is part of the expected text; trimming it breaks
// both the comparison and the length.
const char* const kPortInstructions =
    "From the drop-down menu at the bottom of this window, select the scanner's port.\r\r"
    "On Macs, look for the selection that begins with \"USBSerial.\"\r\r"
    "On PCs, click Device Manager; then click port. Note the COM number next to \"USB Serial\". "
    "Alternatively you can try the highest COM port available in the drop-down menu at the "
    "bottom of this screen. \r\r"
    "Adjust the sensitivity as needed. Zero is the least sensitive, nine the greatest. Each time "
    "you use this program, sensitivity will be displayed as three regardless of the Ravensmoor "
    "actual sensitivity setting.\r\r"
    "If you make mistakes, the scanner may become confused. Close this utility, unplug the "
    "scanner's USB and power cables. Then try again.";

// Unlike the other texts, this one also breaks lines inside a sentence, with a single "\r" after
// "come on ".
const char* const kUpdateExplanation = "You are now ready to update the Ravensmoor RMR 100.\r"
                                       "\r"
                                       "When you update, listen to the scanner.\r"
                                       "The motor should come on \r"
                                       "for a second or so.\r"
                                       "\r"
                                       "Click Update.";

const char* const kCheckExplanation =
    "If you heard the scanner motor turn on for a second or so, it is likely updated.\r\r"
    "To know for sure, click Check.";

struct TextCase : testsupport::NamedCase {
    const char* window;
    const char* expected;
    // Counted apart from the literal, so a slip in typing it shows too; 0 where
    // no length is fixed.
    std::size_t length;
    // Signed, like the result of std::count it is compared with.
    long carriageReturns;
};

// For CheckExplanation the length adds up as 80 characters, two carriage returns and 30
// characters, which makes 112. Welcome has 0, so its size isn't compared.
const TextCase kTextCases[] = {
    {"Welcome", "Dovrelle", kWelcome, 0, 14},
    {"PortInstructions", "SelectPort", kPortInstructions, 689, 8},
    {"UpdateExplanation", "Execute", kUpdateExplanation, 153, 6},
    {"CheckExplanation", "CheckUpdate", kCheckExplanation, 112, 2},
};

class WindowTextsTest : public UtilityTest, public ::testing::WithParamInterface<TextCase> {};

} // namespace

TEST_P(WindowTextsTest, ExplanationIsShownByteForByte) {
    const TextCase& c = GetParam();
    const std::string text =
        framework::WindowInstance(c.window)->Get<StaticText>("StaticText1")->Text();

    EXPECT_EQ(text, c.expected);
    if (c.length > 0) {
        EXPECT_EQ(text.size(), c.length);
    }
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), c.carriageReturns);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    // Has to stop the test here, because front() and back() are undefined on an empty string.
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.front(), '\r');
    EXPECT_NE(text.back(), '\r');
    EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char ch) {
        // Where char is signed, a byte such as 0xE9 is -23 and would pass as less than 0x80
        // without the cast.
        return static_cast<unsigned char>(ch) < 0x80;
    })) << "plain ASCII only";
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowTextsTest, ::testing::ValuesIn(kTextCases),
                         testsupport::CaseName());
