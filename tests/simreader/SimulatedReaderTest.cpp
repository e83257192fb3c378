/*
 * Tests the simulated reader from the host's side of the line: frames go in through a HostPort on
 * the reader's slave path, and what comes back is compared with the reader's own record of frames,
 * replies and times. The fixture starts the reader first and then opens the port. Where a test
 * must show that nothing more was sent, it waits for the reader to have acted, sends a marker
 * through the same line and reads up to it, so no test has to wait out a silence. Timing checks on
 * replies are lower bounds or orderings, which a slow machine can't break.
 */
#include <time.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include <simreader/SimulatedReader.h>

#include "HostPort.h"
#include "support/NamedCase.h"

namespace {

using simreader::SimulatedReader;
using simreader::SimulatedReaderOptions;
using namespace std::chrono_literals;

constexpr auto kDeadline =
    std::chrono::duration_cast<std::chrono::milliseconds>(HostPort::kDeadline);

// Command and argument run together with no separator, between a two-byte opening and a two-byte
// ending: the 9 letters of GETCONFIG make a frame of 13 bytes.
std::string Frame(std::string_view command, std::string_view argument = {}) {
    std::string frame = "\x12\x1B";
    frame.append(command).append(argument);
    // Pushed apart from the 'E' because in one literal, "\x12E", the E would be read as a third
    // hex digit of the escape.
    frame.push_back('\x12');
    frame.push_back('E');
    return frame;
}

const std::string kGetConfig = Frame("GETCONFIG");
const std::string kChecksum = Frame("CHECKSUM");

// Counts the CPU time of all threads in the process, so work on a background thread shows up too;
// sleeping adds nothing.
std::chrono::nanoseconds ProcessCpuTime() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

class SimulatedReaderTest : public ::testing::Test {
protected:
    // The reader must be started before its slave path is asked for and opened. Options are fixed
    // here, before the first byte, unless a test calls SetOptions later.
    void Start(SimulatedReaderOptions options = {}) {
        m_reader = std::make_unique<SimulatedReader>(std::move(options));
        m_reader->Start();
        m_host = std::make_unique<HostPort>(m_reader->SlavePath());
    }

    // Returns at the first CR, so it suits replies with a single CR at their end. If none comes,
    // the result is whatever arrived by the deadline, perhaps empty.
    std::string Ask(const std::string& frame) {
        m_host->Write(frame);
        return m_host->ReadThrough();
    }

    std::unique_ptr<SimulatedReader> m_reader;
    // Declared after m_reader so that it is destroyed first: the host lets go of the port while
    // the reader still exists.
    std::unique_ptr<HostPort> m_host;
};

TEST_F(SimulatedReaderTest, GetConfigCarriesThresholdSetByLevel) {
    SimulatedReaderOptions options;
    options.initialThreshold = 72;
    Start(options);
    const std::string powerUp = Ask(kGetConfig);
    EXPECT_EQ(powerUp.substr(15, 2), "72");
    EXPECT_EQ(powerUp.back(), '\r');

    // Each level adds two to a base of 64: level 3 gives 64 + 2 * 3 = 70, and level 9 gives 82.
    const struct {
        char level;
        int threshold;
        const char* digits;
    } cases[] = {{'0', 64, "64"}, {'3', 70, "70"}, {'9', 82, "82"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const std::string ack = Ask(Frame("SETTHRESH", std::string(1, c.level)));
        ASSERT_FALSE(ack.empty());
        EXPECT_EQ(ack.back(), '\r');
        EXPECT_EQ(m_reader->Threshold(), c.threshold);

        const std::string config = Ask(kGetConfig);
        // The digits sit at positions 15 and 16 and the CR needs one more, hence 18; substr would
        // throw on a reply shorter than 15.
        ASSERT_GE(config.size(), 18u);
        EXPECT_EQ(config.substr(15, 2), c.digits);
        EXPECT_EQ(config.back(), '\r');
        EXPECT_EQ(config.size(), powerUp.size()) << "the layout must not move with the value";
    }
}

TEST_F(SimulatedReaderTest, ResetIsObeyedSilentlyAndKeepsThreshold) {
    Start();
    Ask(Frame("SETTHRESH", "5"));
    const std::string expected = Ask(kChecksum);

    m_host->Write(Frame("RESET"));
    // Anything RESET sent would arrive ahead of this reply.
    EXPECT_EQ(Ask(kChecksum), expected);
    // The four frames are SETTHRESH, CHECKSUM, RESET and CHECKSUM, so RESET has index 2. The
    // threshold of 74 is level 5: 64 + 2 * 5.
    ASSERT_TRUE(m_reader->WaitForFrames(4, kDeadline));
    EXPECT_EQ(m_reader->Frames()[2].command, "RESET");
    EXPECT_EQ(Ask(kGetConfig).substr(15, 2), "74");
}

TEST_F(SimulatedReaderTest, RecordsAllBytesAndResynchronisesAfterNoise) {
    Start();
    // The explicit length of 8 keeps the leading zero byte, at which a C string would end. The
    // noise holds a lone opening byte, a lone ESC and a GETCON cut short by the opening of the
    // CHECKSUM frame, which must still be recognised.
    const std::string noise = std::string("\x00\xFF\x12junk\x1B", 8) + "\x12\x1BGETCON";
    const std::string unknown = Frame("BOGUS");
    const std::string badLevel = Frame("SETTHRESH", "12");
    const std::string sent = noise + kChecksum + unknown + badLevel + Frame("SETTHRESH", "4");

    // The noise is 16 bytes long, so cutting at 11 splits the stream just after the G of GETCON
    // and the reader has to carry its state from one write to the next.
    const auto written = m_host->Write(sent.substr(0, 11));
    m_host->Write(sent.substr(11));
    // Both replies must be out before the marker is sent, or reading up to the marker could miss
    // one.
    ASSERT_TRUE(m_reader->WaitForReplies(2, kDeadline));
    m_reader->Send("#");
    const std::string replies = m_host->ReadThrough('#');
    EXPECT_EQ(std::count(replies.begin(), replies.end(), '\r'), 2) << "noise must get no reply";

    ASSERT_TRUE(m_reader->WaitForBytes(sent.size(), kDeadline));
    EXPECT_EQ(m_reader->ReceivedBytes(), sent);
    const auto frames = m_reader->Frames();
    // Neither the unknown command nor the two-digit level is recorded as a frame, though their
    // bytes are in ReceivedBytes.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].command, "CHECKSUM");
    EXPECT_EQ(frames[0].argument, "");
    EXPECT_EQ(frames[1].command, "SETTHRESH");
    EXPECT_EQ(frames[1].argument, "4");
    EXPECT_EQ(m_reader->Threshold(), 72);

    // The times must run in order: write begun, first byte in, reply's CR out, last read by the
    // host. That last read brought the marker, which was sent after both CRs.
    for (const auto& frame : frames) {
        EXPECT_GE(frame.firstByteArrival, written);
        ASSERT_TRUE(frame.replyCrWritten.has_value());
        EXPECT_GE(*frame.replyCrWritten, frame.firstByteArrival);
        EXPECT_LE(*frame.replyCrWritten, m_host->LastArrival());
    }
}

// Cuts come from a number of parts or from offsets. Three parts make two pauses. With one part,
// the offsets {16, 1, 16, 999} also make two: the repeated 16 counts once and 999, past the end,
// not at all.
struct SplitCase : testsupport::NamedCase {
    std::size_t parts;
    std::vector<std::size_t> offsets;
    int pauses; // how many pauses the cuts make
};

class SplitReplyTest : public SimulatedReaderTest,
                       public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitReplyTest, ArrivesWholeAfterThePauses) {
    constexpr auto kPause = 40ms;
    Start();
    // Asked for before splitting is switched on, to give the uncut reply that the split one must
    // equal.
    const std::string whole = Ask(kGetConfig);

    SimulatedReaderOptions split;
    split.splitParts = GetParam().parts;
    split.splitOffsets = GetParam().offsets;
    split.splitDelay = kPause;
    m_reader->SetOptions(split);
    const auto asked = m_host->Write(kGetConfig);
    EXPECT_EQ(m_host->ReadThrough(), whole);
    // Two pauses of 40 ms make at least 80 ms. There is no upper bound, as a loaded machine may
    // take longer.
    EXPECT_GE(m_host->LastArrival() - asked, GetParam().pauses * kPause);
}

INSTANTIATE_TEST_SUITE_P(Cuts, SplitReplyTest,
                         ::testing::Values(SplitCase{"ThreeParts", 3, {}, 2},
                                           // Offsets out of order, repeated and past the end.
                                           SplitCase{"AtOffsets", 1, {16, 1, 16, 999}, 2},
                                           SplitCase{"CrAlone", 1, {23}, 1}),
                         testsupport::CaseName());

TEST_F(SimulatedReaderTest, PacingTakesACharacterTimeEachWay) {
    SimulatedReaderOptions options;
    options.pace = true;
    Start(options);
    const auto asked = m_host->Write(kGetConfig);
    const std::string reply = m_host->ReadThrough();
    ASSERT_EQ(reply.back(), '\r');

    // Even onto an idle line a byte takes its character time: the frame's first byte lands one
    // character after it was written, its last byte 12 after that, the reply's CR n after that.
    const auto frames = m_reader->Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_GE(frames[0].firstByteArrival - asked, SimulatedReader::kCharTime);
    const auto characters = static_cast<int>(kGetConfig.size() + reply.size());
    // The total covers both directions: with the 13-byte frame and, say, a 20-byte reply it would
    // be at least 33 * 0.9 = 29.7 ms.
    EXPECT_GE(m_host->LastArrival() - asked, characters * 900us);
}

TEST_F(SimulatedReaderTest, SilentReaderActsButNeverReplies) {
    SimulatedReaderOptions options;
    options.silent = true;
    Start(options);
    m_host->Write(kGetConfig + Frame("SETTHRESH", "5"));
    // Waits for frames, since a silent reader gives no reply to wait for.
    ASSERT_TRUE(m_reader->WaitForFrames(2, kDeadline));
    EXPECT_EQ(m_reader->Threshold(), 74);

    // Anything the reader said would arrive ahead of the marker.
    m_reader->Send("#");
    EXPECT_EQ(m_host->ReadThrough('#'), "#");
    EXPECT_EQ(m_reader->RepliesWritten(), 0u);
}

// What the reader should send for GETCONFIG under these options, without the marker that the test
// adds.
struct OddReplyCase : testsupport::NamedCase {
    SimulatedReaderOptions options;
    std::string expected;
};

class OddReplyTest : public SimulatedReaderTest,
                     public ::testing::WithParamInterface<OddReplyCase> {};

TEST_P(OddReplyTest, IsSentVerbatim) {
    Start(GetParam().options);
    m_host->Write(kGetConfig);
    ASSERT_TRUE(m_reader->WaitForReplies(1, kDeadline));
    // A marker sent after the reply shows where the reply ends, CR or not.
    m_reader->Send("#");
    EXPECT_EQ(m_host->ReadThrough('#'), GetParam().expected + "#");
}

SimulatedReaderOptions WithOverride(std::string reply) {
    SimulatedReaderOptions options;
    options.replies["GETCONFIG"] = std::move(reply);
    return options;
}

SimulatedReaderOptions WithGarbage(bool endsWithCr) {
    SimulatedReaderOptions options;
    options.garbage = true;
    options.garbageEndsWithCr = endsWithCr;
    return options;
}

// The explicit length of 4 keeps the bytes from the zero onwards, which a plain literal would
// lose. The reply with an inner CR is why the test reads up to a marker and not up to the first
// CR.
INSTANTIATE_TEST_SUITE_P(
    Replies, OddReplyTest,
    ::testing::Values(OddReplyCase{"OverrideWithoutCr", WithOverride(std::string("AB\0\xFF", 4)),
                                   std::string("AB\0\xFF", 4)},
                      OddReplyCase{"OverrideWithInnerCr", WithOverride("CFG\r72\r"), "CFG\r72\r"},
                      OddReplyCase{"Garbage", WithGarbage(false), simreader::kDefaultGarbage},
                      OddReplyCase{"GarbageThenCr", WithGarbage(true),
                                   simreader::kDefaultGarbage + "\r"}),
    testsupport::CaseName());

TEST_F(SimulatedReaderTest, HangsUpAfterNthFrameLeavingItUnanswered) {
    SimulatedReaderOptions options;
    options.hangUpAfterFrames = 2;
    Start(options);
    EXPECT_EQ(Ask(kGetConfig).back(), '\r');
    m_host->Write(kChecksum);
    EXPECT_TRUE(m_host->WaitForHangUp());
    EXPECT_TRUE(m_reader->HungUp());
    // The second frame is recorded before the line drops, but its reply is never written: two
    // frames, one reply.
    EXPECT_EQ(m_reader->Frames().size(), 2u);
    EXPECT_EQ(m_reader->RepliesWritten(), 1u);
}

TEST_F(SimulatedReaderTest, HangsUpOnDemand) {
    Start();
    m_reader->HangUp();
    EXPECT_TRUE(m_host->WaitForHangUp());
}

TEST_F(SimulatedReaderTest, ServesHostThatReopensReleasedPort) {
    SimulatedReaderOptions options;
    options.holdSlave = false;
    Start(options);
    const std::string first = Ask(kGetConfig);
    m_host->Close();
    // The reader must have noticed the close before the port is opened again, so that the second
    // opening is a separate one.
    ASSERT_TRUE(m_reader->WaitForPortCloses(1, kDeadline));

    m_host = std::make_unique<HostPort>(m_reader->SlavePath());
    EXPECT_EQ(Ask(kGetConfig), first);
}

TEST_F(SimulatedReaderTest, SleepsWhileIdle) {
    // A released port polls as hung up once the host has closed it: the case that could spin.
    SimulatedReaderOptions options;
    options.holdSlave = false;
    Start(options);
    m_host->Close();
    ASSERT_TRUE(m_reader->WaitForPortCloses(1, kDeadline));

    const auto cpuBefore = ProcessCpuTime();
    const auto wallBefore = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(300ms); // the span measured, not a wait for anything
    const auto wall = std::chrono::steady_clock::now() - wallBefore;
    // Over a sleep of 300 ms the whole process may use less than 150 ms of CPU; a spinning thread
    // would use about all of it.
    EXPECT_LT(ProcessCpuTime() - cpuBefore, wall / 2);
}

} // namespace
