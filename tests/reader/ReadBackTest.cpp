/*
 * Feeds sample replies to DecideReadBack together with a chosen level and checks the message and
 * the success flag. The reading is characters 16 and 17 of the reply, counted from 1, and it must
 * be the table's entry for the chosen level to succeed.
 */
#include <reader/CheckOutcome.h>
#include <reader/ThresholdTable.h>

#include <gtest/gtest.h>

#include <string>

#include "CheckTexts.h"
#include "support/NamedCase.h"

namespace {

using checktexts::ConfigReply;
using checktexts::kFailure;
using checktexts::Success;

struct ReadBackCase : testsupport::NamedCase {
    const char* chosenLevel;
    std::string reply;
    std::string message; // success where it is not the failure text
};

class ReadBackDecision : public ::testing::TestWithParam<ReadBackCase> {};

// A reading of 72 is the entry "72%" at level (72 - 64) / 2 = 4, so it succeeds when "4" was
// chosen and fails when "1" was, although it is in the table.
TEST_P(ReadBackDecision, ReportsTheLevelReadBackOnlyWhenItIsTheOneChosen) {
    const protocol::CheckOutcome outcome = protocol::DecideReadBack(
        GetParam().reply, protocol::BuildThresholdTable(), GetParam().chosenLevel);
    EXPECT_EQ(outcome.message, GetParam().message);
    // The expected flag follows from the message, so a row can't ask for a failure text together
    // with success.
    EXPECT_EQ(outcome.success, GetParam().message != kFailure);
}

// Where a reply can match, most rows choose the level it gives, so that the
// reading alone decides.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReadBackDecision,
    ::testing::Values(
        ReadBackCase{"SeventyTwoIsLevelFour", "4", ConfigReply("72"), Success("72%", 4)},
        ReadBackCase{"SixtyFourIsLevelZero", "0", ConfigReply("64"), Success("64%", 0)},
        ReadBackCase{"EightyTwoIsLevelNine", "9", ConfigReply("82"), Success("82%", 9)},
        ReadBackCase{"CharactersFromEighteenOnAreIgnored", "0", ConfigReply("64", "5 OK\r"),
                     Success("64%", 0)},
        ReadBackCase{"AnotherLevelThanChosen", "1", ConfigReply("72"), kFailure},
        ReadBackCase{"OddValue", "3", ConfigReply("65"), kFailure},
        ReadBackCase{"BelowTheTable", "3", ConfigReply("62"), kFailure},
        ReadBackCase{"AboveTheTable", "3", ConfigReply("84"), kFailure},
        ReadBackCase{"Zeros", "3", ConfigReply("00"), kFailure},
        // Seventeen characters: the CR stands at 17, leaving one digit.
        ReadBackCase{"SeventeenCharacters", "7", ConfigReply("7"), kFailure},
        ReadBackCase{"SixteenCharacters", "3", ConfigReply(""), kFailure},
        ReadBackCase{"Letters", "3", ConfigReply("AB"), kFailure},
        ReadBackCase{"Blanks", "3", ConfigReply("  "), kFailure}),
    testsupport::CaseName());

} // namespace
