#include <reader/CommandFrame.h>
#include <reader/ThresholdTable.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

struct FrameCase {
    const char* name;
    std::string frame;
    std::string expected;
};

class FrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameTest, IsExactlyTheBytesTheReaderExpects) {
    EXPECT_EQ(GetParam().frame, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FrameTest,
    ::testing::Values(FrameCase{"GetConfig", protocol::GetConfigFrame(),
                                Bytes({0x12, 0x1B, 0x47, 0x45, 0x54, 0x43, 0x4F, 0x4E, 0x46, 0x49,
                                       0x47, 0x12, 0x45})},
                      FrameCase{"SetThreshLevel3", protocol::SetThreshFrame("3"),
                                Bytes({0x12, 0x1B, 0x53, 0x45, 0x54, 0x54, 0x48, 0x52, 0x45, 0x53,
                                       0x48, 0x33, 0x12, 0x45})},
                      FrameCase{"SetThreshLevel0", protocol::SetThreshFrame("0"),
                                Bytes({0x12, 0x1B, 0x53, 0x45, 0x54, 0x54, 0x48, 0x52, 0x45, 0x53,
                                       0x48, 0x30, 0x12, 0x45})},
                      FrameCase{"SetThreshLevel9", protocol::SetThreshFrame("9"),
                                Bytes({0x12, 0x1B, 0x53, 0x45, 0x54, 0x54, 0x48, 0x52, 0x45, 0x53,
                                       0x48, 0x39, 0x12, 0x45})},
                      FrameCase{"Checksum", protocol::ChecksumFrame(),
                                Bytes({0x12, 0x1B, 0x43, 0x48, 0x45, 0x43, 0x4B, 0x53, 0x55, 0x4D,
                                       0x12, 0x45})},
                      FrameCase{"Reset", protocol::ResetFrame(),
                                Bytes({0x12, 0x1B, 0x52, 0x45, 0x53, 0x45, 0x54, 0x12, 0x45})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ThresholdTableTest, HoldsSixtyFourPlusTwiceTheLevelWithAPercentSign) {
    const protocol::ThresholdTable expected = {"64%", "66%", "68%", "70%", "72%",
                                               "74%", "76%", "78%", "80%", "82%"};
    EXPECT_EQ(protocol::BuildThresholdTable(), expected);
}

// Characters 16 and 17 of a GETCONFIG reply carry the threshold.
std::string ConfigReply(const std::string& at16, const std::string& after = "\r") {
    return "RMR100 CONFIG T" + at16 + after;
}

struct ReadBackCase {
    const char* name;
    std::string reply;
    std::optional<protocol::ReadBack> expected;
};

class ReadBackTest : public ::testing::TestWithParam<ReadBackCase> {};

TEST_P(ReadBackTest, FindsTheLevelWhoseEntryTheReplyReports) {
    EXPECT_EQ(protocol::ReadBackLevel(GetParam().reply, protocol::BuildThresholdTable()),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, ReadBackTest,
    ::testing::Values(
        ReadBackCase{"SeventyTwoIsLevelFour", ConfigReply("72"), protocol::ReadBack{4, "72%"}},
        ReadBackCase{"SixtyFourIsLevelZero", ConfigReply("64"), protocol::ReadBack{0, "64%"}},
        ReadBackCase{"EightyTwoIsLevelNine", ConfigReply("82"), protocol::ReadBack{9, "82%"}},
        ReadBackCase{"OnlyPositionsSixteenAndSeventeenCount", ConfigReply("64", "5 OK\r"),
                     protocol::ReadBack{0, "64%"}},
        ReadBackCase{"OddValue", ConfigReply("65"), std::nullopt},
        ReadBackCase{"BelowTheTable", ConfigReply("62"), std::nullopt},
        ReadBackCase{"AboveTheTable", ConfigReply("84"), std::nullopt},
        ReadBackCase{"Zeros", ConfigReply("00"), std::nullopt},
        ReadBackCase{"Letters", ConfigReply("AB"), std::nullopt},
        ReadBackCase{"Blanks", ConfigReply("  "), std::nullopt},
        // Seventeen characters: the CR stands at 17, leaving one digit.
        ReadBackCase{"SeventeenCharacters", ConfigReply("7"), std::nullopt},
        ReadBackCase{"SixteenCharacters", ConfigReply("", "\r"), std::nullopt},
        ReadBackCase{"Empty", "", std::nullopt},
        // A byte the ASCII reading replaced is one character, so the digits stay in place.
        ReadBackCase{"ReplacedByteBeforeTheDigits",
                     "\xEF\xBF\xBD"
                     "MR100 CONFIG T72\r",
                     protocol::ReadBack{4, "72%"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
