// The real worker against the simulated reader on a pseudo-terminal:
//  1. what the process costs while the worker waits on a silent reader;
//  2. how soon the worker sends the next frame once a reply's CR has arrived;
//  3. a whole update and check on a line paced like 9600 baud 7E1, against a
//     plain program that sends the same frames to the same reader, by turns;
//     each also against the time its bytes alone take on such a line.

#include <framework/Application.h>
#include <framework/Instance.h>
#include <framework/PopupMenu.h>
#include <framework/PushButton.h>
#include <framework/Thread.h>
#include <reader/CommandFrame.h>
#include <simreader/Replies.h>
#include <simreader/SimulatedReader.h>
#include <wizard/CheckUpdate.h>
#include <wizard/Execute.h>
#include <wizard/SelectPort.h>

#include <QApplication>
#include <QTimer>

#include <array>
#include <cstdio>
#include <cstdlib>

#include "BenchUtil.h"
#include "PlainPort.h"
#include "WizardSteps.h"
#include "support/MessageBoxes.h"

using framework::Instance;
using framework::PushButton;
using framework::Task;
using simreader::SimulatedReader;
using simreader::SimulatedReaderOptions;

namespace {

struct Plan {
    int idleSeconds = 10;
    int updates = 120; // two timed exchanges each
    int pacedPairs = 11;
};

struct Results {
    double idleCpuShare = 0;
    double idleWall = 0;
    std::vector<double> pickupMs;
};

SimulatedReaderOptions PacedLine() {
    SimulatedReaderOptions paced;
    paced.pace = true;
    return paced;
}

// Where a paced update and check begins in what the reader has recorded.
struct PacedStart {
    std::size_t frame = 0;
    std::size_t reply = 0;
};

PacedStart NextPaced(const SimulatedReader& reader) {
    return {reader.Frames().size(), reader.RepliesWritten()};
}

class Driver : public framework::Thread {
public:
    Driver(SimulatedReader& reader, Plan plan, Results& results)
        : m_reader(reader), m_plan(plan), m_results(results) {}

protected:
    Task Event_Run() override {
        Instance<SelectPort>()->Get<framework::PopupMenu>("ComPorts")->SetListIndex(0);

        // 1. The reader stays silent; the worker waits for the SETTHRESH reply.
        SimulatedReaderOptions silent;
        silent.silent = true;
        m_reader.SetOptions(silent);
        co_await bench::ShowAndPressUpdate();
        co_await framework::YieldUntil([this] { return m_reader.Frames().size() == 1; });
        double cpu = bench::CpuSeconds();
        auto start = bench::Clock::now();
        bool elapsed = false;
        QTimer::singleShot(m_plan.idleSeconds * 1000, [&elapsed] { elapsed = true; });
        co_await framework::YieldUntil([&elapsed] { return elapsed; });
        m_results.idleWall = std::chrono::duration<double>(bench::Clock::now() - start).count();
        m_results.idleCpuShare = (bench::CpuSeconds() - cpu) / m_results.idleWall * 100.0;
        m_reader.SetOptions({});
        m_reader.Send("OK\r");
        co_await framework::YieldUntil(bench::WorkerDone);

        // 2. Updates back to back on an unpaced line.
        std::size_t first = m_reader.Frames().size();
        for (int i = 0; i < m_plan.updates; ++i) {
            co_await bench::ShowAndPressUpdate();
            co_await framework::YieldUntil(bench::WorkerDone);
        }
        auto frames = m_reader.Frames();
        for (std::size_t k = first; k + 1 < frames.size(); ++k) {
            if (frames[k].replyCrWritten && frames[k].command != "CHECKSUM") {
                m_results.pickupMs.push_back(bench::Milliseconds(frames[k + 1].firstByteArrival -
                                                                 *frames[k].replyCrWritten));
            }
        }
        for (std::size_t k = first; k + 1 < frames.size(); ++k) {
            if (frames[k].command == "CHECKSUM" && frames[k].replyCrWritten) {
                m_results.pickupMs.push_back(bench::Milliseconds(frames[k + 1].firstByteArrival -
                                                                 *frames[k].replyCrWritten));
            }
        }
        framework::Quit(0);
    }

private:
    SimulatedReader& m_reader;
    Plan m_plan;
    Results& m_results;
};

// One update on an unpaced line, so that what it shows has been shown before;
// then one update and its check on a paced line. The check quits the utility.
class PacedDriver : public framework::Thread {
public:
    PacedDriver(SimulatedReader& reader, PacedStart& start) : m_reader(reader), m_start(start) {}

protected:
    Task Event_Run() override {
        Instance<SelectPort>()->Get<framework::PopupMenu>("ComPorts")->SetListIndex(0);
        m_reader.SetOptions({});
        co_await bench::ShowAndPressUpdate();
        co_await framework::YieldUntil(bench::WorkerDone);
        m_reader.SetOptions(PacedLine());
        testsupport::MessageBoxes boxes; // answers the check's report
        m_start = NextPaced(m_reader);
        co_await bench::ShowAndPressUpdate();
        co_await framework::YieldUntil(bench::WorkerDone);
        // A user presses Check long after RESET has gone. On a pseudo-terminal
        // the check's flush on opening drops what the reader has not read yet.
        auto resetRead = [this] {
            return m_reader.ReceivedBytes().ends_with(protocol::ResetFrame());
        };
        if (!resetRead()) {
            co_await bench::YieldUntilReader(resetRead);
        }
        Instance<CheckUpdate>()->Get<PushButton>("Check")->Push();
        // Stay, and with us the box watcher, until the check's report has been answered.
        co_await framework::YieldUntil([] { return framework::QuitRequested(); });
    }

private:
    SimulatedReader& m_reader;
    PacedStart& m_start;
};

// What the utility's update and check send, sent by a plain program: the
// update's session opens the port, sends SETTHRESH and CHECKSUM, each followed
// by reading its reply to the CR, then RESET, and closes; the check's session
// opens it again for GETCONFIG and its reply.
bool PlainUpdateAndCheck(const std::string& device, const std::string& level) {
    {
        bench::PlainPort port(device);
        if (!port.Send(protocol::SetThreshFrame(level)) || !port.ReadReply() ||
            !port.Send(protocol::ChecksumFrame()) || !port.ReadReply() ||
            !port.Send(protocol::ResetFrame())) {
            return false;
        }
    }
    bench::PlainPort port(device);
    return port.Send(protocol::GetConfigFrame()) && port.ReadReply();
}

constexpr std::array<const char*, 4> kUpdateAndCheck = {"SETTHRESH", "CHECKSUM", "RESET",
                                                        "GETCONFIG"};

struct PacedRun {
    double wallMs = -1;
    double wireMs = 0;
};

// The update and check that the reader recorded from `start` on, timed at the
// reader's end of the line: from the start of the first byte it received to the
// end of the last reply byte it sent.
PacedRun TimePaced(const SimulatedReader& reader, PacedStart start) {
    PacedRun paced;
    // The host may have read the last CR before the reader has noted it.
    if (!reader.WaitForReplies(start.reply + 3, std::chrono::seconds(20))) {
        return paced;
    }
    auto frames = reader.Frames();
    const std::size_t first = start.frame;
    if (frames.size() != first + kUpdateAndCheck.size() || !frames.back().replyCrWritten) {
        return paced;
    }
    for (std::size_t k = 0; k < kUpdateAndCheck.size(); ++k) {
        if (frames[first + k].command != kUpdateAndCheck[k]) {
            return paced;
        }
    }
    // The reader counts a byte as arrived at the end of its character time, so
    // the first byte's own time is added.
    paced.wallMs = bench::Milliseconds(*frames.back().replyCrWritten -
                                       frames[first].firstByteArrival + SimulatedReader::kCharTime);
    // Every byte both ways, one after another: the host sends only once a reply
    // is in, and RESET has none.
    int threshold = reader.Threshold();
    std::size_t bytes = protocol::SetThreshFrame(frames[first].argument).size() +
                        protocol::ChecksumFrame().size() + protocol::ResetFrame().size() +
                        protocol::GetConfigFrame().size() +
                        simreader::StandardReply("SETTHRESH", threshold).size() +
                        simreader::StandardReply("CHECKSUM", threshold).size() +
                        simreader::StandardReply("GETCONFIG", threshold).size();
    paced.wireMs = double(bytes) * bench::Milliseconds(SimulatedReader::kCharTime);
    return paced;
}

struct PacedSeries {
    std::vector<PacedRun> utility;
    std::vector<PacedRun> plain;
};

// The utility and the plain program by turns, each going first every other
// time, so that a change in the machine's load meets both.
PacedSeries ComparePaced(SimulatedReader& reader, int pairs) {
    PacedSeries series;
    std::string level;
    for (const auto& frame : reader.Frames()) {
        if (frame.command == "SETTHRESH") {
            level = frame.argument; // the level the utility sends
        }
    }
    auto utility = [&reader] {
        PacedStart start;
        bench::RunUtility(reader, std::make_shared<PacedDriver>(reader, start));
        return TimePaced(reader, start);
    };
    auto plain = [&reader, &level] {
        reader.SetOptions(PacedLine());
        PacedStart start = NextPaced(reader);
        return PlainUpdateAndCheck(reader.SlavePath(), level) ? TimePaced(reader, start)
                                                              : PacedRun{};
    };
    for (int i = 0; i < pairs; ++i) {
        if (i % 2 == 0) {
            series.utility.push_back(utility());
            series.plain.push_back(plain());
        } else {
            series.plain.push_back(plain());
            series.utility.push_back(utility());
        }
        if (series.utility.back().wallMs < 0 || series.plain.back().wallMs < 0) {
            break;
        }
    }
    return series;
}

// False when the run did not complete.
bool PrintPacedRow(const PacedSeries& series, int pairs) {
    const char* name = "paced update and check, wall / plain host";
    if (pairs <= 0 || series.utility.size() != std::size_t(pairs) ||
        series.plain.size() != std::size_t(pairs) || series.utility.back().wallMs < 0 ||
        series.plain.back().wallMs < 0) {
        bench::Row(name, "incomplete run", "<= 1.02x", false);
        return false;
    }
    std::vector<double> utilityMs;
    std::vector<double> plainMs;
    for (std::size_t i = 0; i < series.utility.size(); ++i) {
        utilityMs.push_back(series.utility[i].wallMs);
        plainMs.push_back(series.plain[i].wallMs);
    }
    double ratio = bench::MedianOfRatios(utilityMs, plainMs);
    double utility = bench::Summarise(utilityMs).median;
    double plain = bench::Summarise(plainMs).median;
    const PacedRun& wire = series.utility.front();
    char value[200];
    std::snprintf(value, sizeof value, "%.3fx (%.1f vs %.1f ms, n=%d); wall / wire %.3f vs %.3f",
                  ratio, utility, plain, pairs, utility / wire.wireMs, plain / wire.wireMs);
    bench::Row(name, value, "<= 1.02x", ratio <= 1.02);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Plan plan;
    if (argc > 1) {
        plan.idleSeconds = std::atoi(argv[1]);
    }
    if (argc > 2) {
        plan.updates = std::atoi(argv[2]);
    }
    if (argc > 3) {
        plan.pacedPairs = std::atoi(argv[3]);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    SimulatedReader reader;
    reader.Start();

    Results results;
    bench::RunUtility(reader, std::make_shared<Driver>(reader, plan, results));
    PacedSeries paced = ComparePaced(reader, plan.pacedPairs);

    char value[160];
    std::snprintf(value, sizeof value, "%.3f %% of a core over %.1f s", results.idleCpuShare,
                  results.idleWall);
    bench::Row("worker waiting on a silent reader", value, "<= 1 %", results.idleCpuShare <= 1.0);

    auto pickup = bench::Summarise(results.pickupMs);
    std::snprintf(value, sizeof value, "median %.3f ms, p99 %.3f ms (n=%zu)", pickup.median,
                  pickup.p99, results.pickupMs.size());
    bench::Row("reply CR to next frame's first byte", value, "median <= 1 ms",
               pickup.median <= 1.0);

    return PrintPacedRow(paced, plan.pacedPairs) ? 0 : 1;
}
