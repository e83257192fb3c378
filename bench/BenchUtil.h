#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// CPU time of the calling thread alone: what the event loop's thread spends,
// without the simulated reader's thread beside it.
inline double ThreadCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 if unknown.
inline double StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stod(line.substr(field.size() + 1)) * 1024.0;
        }
    }
    return 0;
}

// Starts the peak resident memory afresh from what is resident now.
inline bool ResetPeakResident() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return bool(refs);
}

inline double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Summary {
    double median = 0;
    double p99 = 0;
    double min = 0;
    double max = 0;
};

inline Summary Summarise(std::vector<double> values) {
    Summary s;
    if (values.empty()) {
        return s;
    }
    std::sort(values.begin(), values.end());
    auto at = [&](double q) {
        return values[std::min(values.size() - 1, size_t(q * double(values.size())))];
    };
    s.median = at(0.5);
    s.p99 = at(0.99);
    s.min = values.front();
    s.max = values.back();
    return s;
}

// The median of `over[i] / under[i]`, each pair measured back to back: unlike
// a ratio of two medians it holds up when the machine's load changes during the
// run. 0 when a pair is missing or a divisor is not positive.
inline double MedianOfRatios(const std::vector<double>& over, const std::vector<double>& under) {
    if (over.empty() || over.size() != under.size()) {
        return 0;
    }
    std::vector<double> ratios;
    for (std::size_t i = 0; i < over.size(); ++i) {
        if (under[i] <= 0) {
            return 0;
        }
        ratios.push_back(over[i] / under[i]);
    }
    return Summarise(ratios).median;
}

// One row of the table every benchmark prints.
inline void Row(const char* name, const char* value, const char* goal, bool met) {
    std::printf("| %-44s | %-34s | %-16s | %-4s |\n", name, value, goal, met ? "met" : "NOT met");
    std::fflush(stdout);
}

} // namespace bench
