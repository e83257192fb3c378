// The real worker against the simulated reader on a pseudo-terminal:
//  1. what the process costs while the worker waits on a silent reader;
//  2. how soon the worker sends the next frame once a reply's CR has arrived;
//  3. a whole update and check on a line paced like 9600 baud 7E1, against the
//     time its bytes alone take on such a line.

#include <app/Startup.h>
#include <framework/Application.h>
#include <framework/Instance.h>
#include <framework/PopupMenu.h>
#include <framework/PushButton.h>
#include <framework/System.h>
#include <framework/Thread.h>
#include <framework/testing/SerialPorts.h>
#include <reader/CommandFrame.h>
#include <simreader/Replies.h>
#include <simreader/SimulatedReader.h>
#include <wizard/CheckUpdate.h>
#include <wizard/Execute.h>
#include <wizard/SelectPort.h>

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "BenchUtil.h"
#include "WizardSteps.h"
#include "support/MessageBoxes.h"

using framework::Instance;
using framework::PushButton;
using framework::Task;
using simreader::SimulatedReader;

namespace {

struct Plan {
    int idleSeconds = 10;
    int updates = 120; // two timed exchanges each
};

struct Results {
    double idleCpuShare = 0;
    double idleWall = 0;
    std::vector<double> pickupMs;
    std::size_t pacedFirstFrame = 0;
};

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

        // 3. One update and its check on a paced line; the check quits the utility.
        SimulatedReaderOptions paced;
        paced.pace = true;
        m_reader.SetOptions(paced);
        m_boxes = std::make_unique<testsupport::MessageBoxes>(); // answers the check's report
        m_results.pacedFirstFrame = m_reader.Frames().size();
        co_await bench::ShowAndPressUpdate();
        co_await framework::YieldUntil(bench::WorkerDone);
        Instance<CheckUpdate>()->Get<PushButton>("Check")->Push();
        // Stay, and with us the box watcher, until the check's report has been answered.
        co_await framework::YieldUntil([] { return framework::QuitRequested(); });
    }

private:
    using SimulatedReaderOptions = simreader::SimulatedReaderOptions;
    SimulatedReader& m_reader;
    Plan m_plan;
    Results& m_results;
    std::unique_ptr<testsupport::MessageBoxes> m_boxes;
};

} // namespace

int main(int argc, char** argv) {
    Plan plan;
    if (argc > 1) {
        plan.idleSeconds = std::atoi(argv[1]);
    }
    if (argc > 2) {
        plan.updates = std::atoi(argv[2]);
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApp(argc, argv);
    SimulatedReader reader;
    reader.Start();
    framework::Initialise();
    MakeClassesKnown();
    framework::testing::UseSerialPorts({{"ttyUSB0", reader.SlavePath()}});
    StartUtility();

    Results results;
    std::make_shared<Driver>(reader, plan, results)->Run();
    framework::RunEventLoop();
    ShutDownUtilityParts();
    framework::Shutdown();

    char value[160];
    std::snprintf(value, sizeof value, "%.3f %% of a core over %.1f s", results.idleCpuShare,
                  results.idleWall);
    bench::Row("worker waiting on a silent reader", value, "<= 1 %", results.idleCpuShare <= 1.0);

    auto pickup = bench::Summarise(results.pickupMs);
    std::snprintf(value, sizeof value, "median %.3f ms, p99 %.3f ms (n=%zu)", pickup.median,
                  pickup.p99, results.pickupMs.size());
    bench::Row("reply CR to next frame's first byte", value, "median <= 1 ms",
               pickup.median <= 1.0);

    auto frames = reader.Frames();
    std::size_t p = results.pacedFirstFrame;
    bool complete = frames.size() == p + 4 && frames.back().replyCrWritten.has_value();
    if (complete) {
        // At the reader's end of the line: from the end of the first byte it
        // received to the end of the last reply byte it sent, plus the first
        // byte's own time.
        double wall = bench::Milliseconds(*frames.back().replyCrWritten -
                                          frames[p].firstByteArrival + SimulatedReader::kCharTime);
        int threshold = reader.Threshold();
        std::size_t bytes = protocol::SetThreshFrame(frames[p].argument).size() +
                            protocol::ChecksumFrame().size() + protocol::ResetFrame().size() +
                            protocol::GetConfigFrame().size() +
                            simreader::StandardReply("SETTHRESH", threshold).size() +
                            simreader::StandardReply("CHECKSUM", threshold).size() +
                            simreader::StandardReply("GETCONFIG", threshold).size();
        double wire = double(bytes) * bench::Milliseconds(SimulatedReader::kCharTime);
        std::snprintf(value, sizeof value, "%.3f (%.1f ms for %.1f ms of %zu bytes)", wall / wire,
                      wall, wire, bytes);
        bench::Row("paced update and check, wall / wire", value, "<= 1.05", wall / wire <= 1.05);
    } else {
        bench::Row("paced update and check, wall / wire", "incomplete run", "<= 1.05", false);
    }
    return complete ? 0 : 1;
}
