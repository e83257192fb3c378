// dovrelle-simreader: a simulated mark reader for trying the host by hand or from scripts.

#include <signal.h>

#include <cstdio>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "SimulatedReader.h"

namespace {

// `logged` is the caller's running count of frames printed, so each call prints only the new ones.
// Frames() returns a copy, which the serving thread can't change during the loop.
void LogNewFrames(const simreader::SimulatedReader& reader, std::size_t& logged) {
    const auto frames = reader.Frames();
    for (; logged < frames.size(); ++logged) {
        std::cerr << "frame " << logged + 1 << ": " << frames[logged].command << " "
                  << frames[logged].argument << " (threshold " << reader.Threshold() << ")\n";
    }
}

} // namespace

int main(int argc, char** argv) {
    try {
        const simreader::CommandLine commandLine(std::vector<std::string>(argv + 1, argv + argc));
        if (commandLine.HelpWanted()) {
            std::cout << simreader::CommandLine::Usage();
            return 0;
        }

        // Blocked before the serving thread starts so it inherits the mask and the signals
        // reach only the sigtimedwait below.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

        simreader::SimulatedReader reader(commandLine.Options());
        reader.Start();
        // Flushed by endl, so a script reading this through a pipe gets the path before the
        // program settles down to wait.
        std::cout << reader.SlavePath() << std::endl;

        if (commandLine.Verbose()) {
            std::size_t logged = 0;
            const timespec logInterval{0, 100'000'000};
            // The wait doubles as the log timer: it gives -1 when 100 ms pass without a signal and
            // the signal's number, which ends the loop, when one arrives.
            while (sigtimedwait(&stopSignals, nullptr, &logInterval) < 0) {
                LogNewFrames(reader, logged);
            }
        } else {
            int signal = 0;
            sigwait(&stopSignals, &signal);
        }
        reader.Stop();
        return 0;
    } catch (const std::invalid_argument& error) {
        // Caught ahead of std::exception, its base class, so that bad arguments exit with 2 and
        // other failures with 1.
        std::cerr << "dovrelle-simreader: " << error.what() << "\nTry --help.\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "dovrelle-simreader: " << error.what() << "\n";
        return 1;
    }
}
