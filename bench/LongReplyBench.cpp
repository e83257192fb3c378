// A long reply that does not end in a carriage return, taken in by the update
// window's serial control and its data handler while the worker waits:
//  1. CPU of the event loop's thread to take in 2 and 4 MiB, against a plain
//     loop that reads the same pseudo-terminal, appends and tests the last byte;
//  2. after 4 MiB, the share of a core that a trickle of one byte a character
//     time (1.04 ms) costs, against the plain loop's for the same trickle;
//  3. peak resident memory growth per MiB, on the update and the check path,
//     each in a process of its own, against the plain loop's in another.

#include <framework/Application.h>
#include <framework/Instance.h>
#include <framework/PopupMenu.h>
#include <framework/PushButton.h>
#include <framework/Serial.h>
#include <framework/Thread.h>
#include <simreader/SimulatedReader.h>
#include <wizard/CheckUpdate.h>
#include <wizard/Execute.h>
#include <wizard/SelectPort.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "BenchUtil.h"
#include "PlainPort.h"
#include "WizardSteps.h"
#include "support/MessageBoxes.h"

using framework::Instance;
using framework::Task;
using simreader::SimulatedReader;
using simreader::SimulatedReaderOptions;

namespace {

constexpr std::size_t kMiB = std::size_t(1) << 20;
constexpr std::size_t kLong = 4 * kMiB;
constexpr int kRepeats = 7;
constexpr std::size_t kTrickleBytes = 500;

// Printable ASCII without a CR: each byte is one byte of the buffered text.
std::string LongText(std::size_t size) {
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>('!' + i % 90);
    }
    return text;
}

// The plain loop: read the pseudo-terminal, append, test the last byte for CR.
class PlainLoop {
public:
    explicit PlainLoop(SimulatedReader& reader) : m_reader(reader), m_port(reader.SlavePath()) {}

    // CPU seconds of this thread to take in `text`, or -1. The text is handed to
    // the reader by the caller's move, so its copy is no part of what is measured.
    double TakeIn(std::string text) {
        const std::size_t size = m_buffered.size() + text.size();
        double cpu = bench::ThreadCpuSeconds();
        m_reader.Send(std::move(text));
        bool complete = false;
        while (m_buffered.size() < size && !complete && m_port.ReadSome(m_buffered)) {
            complete = m_buffered.back() == '\r';
        }
        cpu = bench::ThreadCpuSeconds() - cpu;
        return m_buffered.size() == size ? cpu : -1;
    }

private:
    SimulatedReader& m_reader;
    bench::PlainPort m_port;
    std::string m_buffered;
};

SimulatedReaderOptions Silent(bool paced = false) {
    SimulatedReaderOptions options;
    options.silent = true;
    options.pace = paced;
    return options;
}

struct Share {
    double percent = -1;
    double seconds = 0;
};

// The share of a core that `cpu` seconds over the time since `start` make.
Share ShareSince(double cpu, bench::Clock::time_point start) {
    Share share;
    share.seconds = std::chrono::duration<double>(bench::Clock::now() - start).count();
    share.percent = cpu / share.seconds * 100.0;
    return share;
}

// The update window's serial control, looked up once before a wait: a look-up
// on every wake would charge the driver's own work to the utility.
std::shared_ptr<framework::Serial> Serial1() {
    return Instance<Execute>()->Get<framework::Serial>("Serial1").Lock();
}

std::size_t Buffered(const framework::Serial& serial) {
    return serial.LookAhead(framework::Encodings::ASCII).size();
}

struct Taken {
    double cpu = -1;
    Share trickle;
    double rss = 0; // bytes resident just before the text was sent
};

enum class Measure { Cpu, CpuAndTrickle, Memory };

// The reader has been sent a command and stays silent: the worker waits while
// `text` comes in; then a CR ends the reply.
Task TakeInLongReply(SimulatedReader& reader, std::string text, Measure measure, Taken& taken) {
    const std::size_t size = text.size();
    if (measure == Measure::Memory) {
        bench::ResetPeakResident();
        taken.rss = bench::StatusBytes("VmRSS");
    }
    std::shared_ptr<framework::Serial> serial = Serial1();
    double cpu = bench::ThreadCpuSeconds();
    reader.Send(std::move(text));
    co_await framework::YieldUntil([serial, size] { return Buffered(*serial) >= size; });
    taken.cpu = bench::ThreadCpuSeconds() - cpu;

    if (measure == Measure::CpuAndTrickle) {
        reader.SetOptions(Silent(true));
        cpu = bench::ThreadCpuSeconds();
        auto start = bench::Clock::now();
        reader.Send(std::string(kTrickleBytes, '.'));
        co_await framework::YieldUntil(
            [serial, size] { return Buffered(*serial) >= size + kTrickleBytes; });
        taken.trickle = ShareSince(bench::ThreadCpuSeconds() - cpu, start);
        reader.SetOptions(Silent());
    }

    reader.Send("\r");
}

// One update whose SETTHRESH reply is `text` and a CR.
Task UpdateWithLongReply(SimulatedReader& reader, std::string text, Measure measure, Taken& taken) {
    reader.SetOptions(Silent());
    std::size_t frames = reader.Frames().size();
    co_await bench::ShowAndPressUpdate();
    co_await bench::YieldUntilReader([&reader, frames] { return reader.Frames().size() > frames; });
    co_await TakeInLongReply(reader, std::move(text), measure, taken);
    co_await bench::YieldUntilReader(
        [&reader, frames] { return reader.Frames().size() > frames + 1; }); // CHECKSUM
    reader.Send("OK\r");
    co_await framework::YieldUntil(bench::WorkerDone);
}

struct CpuResults {
    std::vector<double> plain[2]; // 2 MiB, 4 MiB
    std::vector<double> program[2];
    // After each 4 MiB, by turns with the plain loop's.
    std::vector<Share> trickle;
    std::vector<Share> plainTrickle;
};

enum class Mode { Cpu, UpdateMemory, CheckMemory, PlainMemory };

class Driver : public framework::Thread {
public:
    Driver(SimulatedReader& reader, Mode mode, CpuResults& cpu, Taken& memory)
        : m_reader(reader), m_mode(mode), m_cpu(cpu), m_memory(memory) {}

protected:
    Task Event_Run() override {
        Instance<SelectPort>()->Get<framework::PopupMenu>("ComPorts")->SetListIndex(0);
        if (m_mode == Mode::UpdateMemory) {
            co_await UpdateWithLongReply(m_reader, LongText(kLong), Measure::Memory, m_memory);
        } else if (m_mode == Mode::CheckMemory) {
            co_await CheckWithLongReply();
        } else {
            co_await CompareWithPlainLoop();
        }
        framework::Quit(0);
    }

private:
    // Runs interleaved, so that a change in the machine's load meets both.
    Task CompareWithPlainLoop() {
        for (int repeat = 0; repeat < kRepeats; ++repeat) {
            for (int k = 0; k < 2; ++k) {
                std::size_t size = (k + 1) * 2 * kMiB;
                bool trickle = k == 1;
                {
                    PlainLoop plain(m_reader);
                    m_cpu.plain[k].push_back(plain.TakeIn(LongText(size)));
                    if (trickle) {
                        m_reader.SetOptions(Silent(true));
                        double cpu = bench::ThreadCpuSeconds();
                        auto start = bench::Clock::now();
                        Share share;
                        if (plain.TakeIn(std::string(kTrickleBytes, '.')) >= 0) {
                            share = ShareSince(bench::ThreadCpuSeconds() - cpu, start);
                        }
                        m_cpu.plainTrickle.push_back(share);
                        m_reader.SetOptions(Silent());
                    }
                }
                Taken taken;
                co_await UpdateWithLongReply(m_reader, LongText(size),
                                             trickle ? Measure::CpuAndTrickle : Measure::Cpu,
                                             taken);
                m_cpu.program[k].push_back(taken.cpu);
                if (trickle) {
                    m_cpu.trickle.push_back(taken.trickle);
                }
            }
        }
    }

    // An update as usual, then a check whose GETCONFIG reply is the long one.
    Task CheckWithLongReply() {
        m_reader.SetOptions({});
        co_await bench::ShowAndPressUpdate();
        co_await framework::YieldUntil(bench::WorkerDone);
        m_reader.SetOptions(Silent());
        testsupport::MessageBoxes boxes; // answers the check's report
        std::size_t frames = m_reader.Frames().size();
        Instance<CheckUpdate>()->Get<framework::PushButton>("Check")->Push();
        co_await bench::YieldUntilReader(
            [this, frames] { return m_reader.Frames().size() > frames; });
        co_await TakeInLongReply(m_reader, LongText(kLong), Measure::Memory, m_memory);
        // Stay, and with us the box watcher, until the check's report has been answered.
        co_await framework::YieldUntil([] { return framework::QuitRequested(); });
    }

    SimulatedReader& m_reader;
    Mode m_mode;
    CpuResults& m_cpu;
    Taken& m_memory;
};

double PlainLoopGrowth(SimulatedReader& reader) {
    std::string text = LongText(kLong);
    bench::ResetPeakResident();
    double rss = bench::StatusBytes("VmRSS");
    if (PlainLoop(reader).TakeIn(std::move(text)) < 0) {
        return -1;
    }
    return bench::StatusBytes("VmHWM") - rss;
}

// Runs this program again in a mode that measures memory; its growth in bytes.
double GrowthInFreshProcess(const char* mode) {
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) <= 0) {
        return -1;
    }
    std::string command = std::string(self) + " " + mode + " 2>/dev/null";
    FILE* child = ::popen(command.c_str(), "r");
    if (!child) {
        return -1;
    }
    double growth = -1;
    if (std::fscanf(child, "%lf", &growth) != 1) {
        growth = -1;
    }
    return ::pclose(child) == 0 ? growth : -1;
}

double Median(const std::vector<double>& values) { return bench::Summarise(values).median; }

void PrintCpuRows(const CpuResults& r) {
    double plain2 = Median(r.plain[0]);
    double plain4 = Median(r.plain[1]);
    double program2 = Median(r.program[0]);
    double program4 = Median(r.program[1]);
    bool measured = plain4 > 0 && program2 > 0 && program4 > 0;
    char value[160];
    double ratio = measured ? program4 / plain4 : 0;
    std::snprintf(value, sizeof value, "%.2fx (%.1f ms vs plain loop %.1f ms)", ratio,
                  program4 * 1e3, plain4 * 1e3);
    bench::Row("4 MiB reply without CR, CPU / plain loop", value, "<= 5x",
               measured && ratio <= 5.0);
    double doubling = measured ? program4 / program2 : 0;
    std::snprintf(value, sizeof value, "%.2f (%.1f / %.1f ms; plain loop %.2f)", doubling,
                  program4 * 1e3, program2 * 1e3, plain2 > 0 ? plain4 / plain2 : 0);
    bench::Row("reply without CR, CPU 4 MiB / 2 MiB", value, "<= 2.3", measured && doubling <= 2.3);
}

// The machine's load raises both shares alike, so the goal is their ratio.
void PrintTrickleRow(const CpuResults& r) {
    std::vector<double> program;
    std::vector<double> plain;
    std::vector<double> seconds;
    for (std::size_t i = 0; i < r.trickle.size() && i < r.plainTrickle.size(); ++i) {
        program.push_back(r.trickle[i].percent);
        plain.push_back(r.plainTrickle[i].percent);
        seconds.push_back(r.trickle[i].seconds);
    }
    bool measured = !program.empty() && r.trickle.size() == r.plainTrickle.size() &&
                    std::all_of(program.begin(), program.end(), [](double p) { return p >= 0; });
    double ratio = measured ? bench::MedianOfRatios(program, plain) : 0;
    char value[160];
    std::snprintf(value, sizeof value,
                  "%.2fx (%.2f %% vs plain loop %.2f %% of a core, n=%zu x %.1f s)", ratio,
                  Median(program), Median(plain), program.size(), Median(seconds));
    bench::Row("1 byte a char time after 4 MiB, CPU / plain", value, "<= 3x",
               measured && ratio > 0 && ratio <= 3.0);
}

void PrintMemoryRow(const char* name, double growth, double plain) {
    double perMiB = growth / 1e6 / double(kLong / kMiB);
    double plainPerMiB = plain / 1e6 / double(kLong / kMiB);
    char value[160];
    std::snprintf(value, sizeof value, "%.2f MB/MiB (plain loop %.2f MB/MiB)", perMiB, plainPerMiB);
    bench::Row(name, value, "<= 3 MB/MiB", growth > 0 && perMiB <= 3.0);
}

} // namespace

int main(int argc, char** argv) {
    std::string modeName = argc > 1 ? argv[1] : "cpu";
    Mode mode = modeName == "update-memory"  ? Mode::UpdateMemory
                : modeName == "check-memory" ? Mode::CheckMemory
                : modeName == "plain-memory" ? Mode::PlainMemory
                                             : Mode::Cpu;
    // The reader's thread and this one share a core: the reader fills the line
    // until it blocks, and each read then takes a full buffer. Otherwise how
    // the two threads happen to interleave decides how many reads a reply
    // takes, and that, not the bytes, sets the cost. Every thread started
    // from here on inherits the core.
    cpu_set_t core;
    CPU_ZERO(&core);
    CPU_SET(static_cast<unsigned>(sched_getcpu()), &core);
    sched_setaffinity(0, sizeof core, &core);
    // The framework makes the QApplication, as in the program itself.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    SimulatedReader reader;
    reader.Start();
    if (mode == Mode::PlainMemory) {
        std::printf("%.0f\n", PlainLoopGrowth(reader));
        return 0;
    }
    CpuResults cpu;
    Taken memory;
    bench::RunUtility(reader, std::make_shared<Driver>(reader, mode, cpu, memory));
    // The peak over the whole run since the text was sent: its arrival, its
    // delivery, the worker's use of it. A peak only grows, so shutting down
    // first changes nothing.
    double growth = bench::StatusBytes("VmHWM") - memory.rss;

    if (mode != Mode::Cpu) {
        std::printf("%.0f\n", growth);
        return memory.rss > 0 ? 0 : 1;
    }
    PrintCpuRows(cpu);
    PrintTrickleRow(cpu);
    double plain = GrowthInFreshProcess("plain-memory");
    PrintMemoryRow("peak memory growth, long reply on update",
                   GrowthInFreshProcess("update-memory"), plain);
    PrintMemoryRow("peak memory growth, long reply on check", GrowthInFreshProcess("check-memory"),
                   plain);
    return 0;
}
