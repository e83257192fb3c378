#pragma once

#include <string>
#include <vector>

#include "SimulatedReaderOptions.h"

namespace simreader {

// The flags of dovrelle-simreader.
class CommandLine {
public:
    // Throws std::invalid_argument with a message fit for the user on a bad flag or value.
    explicit CommandLine(const std::vector<std::string>& arguments);

    const SimulatedReaderOptions& Options() const { return m_options; }
    bool HelpWanted() const { return m_help; }
    bool Verbose() const { return m_verbose; }

    static std::string Usage();

private:
    SimulatedReaderOptions m_options;
    bool m_help = false;
    bool m_verbose = false;
};

} // namespace simreader
