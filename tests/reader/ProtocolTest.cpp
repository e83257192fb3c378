/*
 * Checks the command frames and the threshold table that the protocol code builds against values
 * written out by hand. Each row calls its frame function as the suite's parameters are made, and
 * the one test body then compares two strings.
 */
#include <reader/CommandFrame.h>
#include <reader/ThresholdTable.h>

#include <gtest/gtest.h>

#include <string>

#include "support/NamedCase.h"

namespace {

// Appends the values one at a time, so a zero would be kept as a byte and not end the string.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

struct FrameCase : testsupport::NamedCase {
    std::string frame;
    std::string expected;
};

class FrameTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameTest, IsExactlyTheBytesTheReaderExpects) {
    EXPECT_EQ(GetParam().frame, GetParam().expected);
}

// Every frame starts with the same two bytes and ends with the same two. The three SetThresh rows
// differ in one byte, third from the end, which is the character passed in: "3" gives 0x33.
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
    testsupport::CaseName());

TEST(ThresholdTableTest, HoldsSixtyFourPlusTwiceTheLevelWithAPercentSign) {
    // The position in the table is the level: level 3 holds 64 + 2 * 3, so "70%".
    const protocol::ThresholdTable expected = {"64%", "66%", "68%", "70%", "72%",
                                               "74%", "76%", "78%", "80%", "82%"};
    EXPECT_EQ(protocol::BuildThresholdTable(), expected);
}

} // namespace
