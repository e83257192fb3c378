/*
 * Turns a display failure into one line of text and ends the process with it. Each platform that
 * was tried gives one reason, and the reasons are joined inside a single sentence, which goes to
 * standard error before the exit.
 */
#include "NoDisplay.h"

#include <cstdio>
#include <cstdlib>

namespace {

using Cause = framework::PlatformFailure::Cause;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Reason(const framework::PlatformFailure& failure) {
    const std::string display = "DISPLAY=" + Quoted(failure.display);
    switch (failure.cause) {
    case Cause::DisplayUnset:
        return "DISPLAY is not set";
    case Cause::DisplayEmpty:
        return "DISPLAY is empty";
    case Cause::NotADisplayName:
        return display + " is not a display name";
    case Cause::NoServer:
        return "no X server answers at " + display;
    case Cause::NoSuchScreen:
        return "the X server at " + display + " has no such screen";
    case Cause::AuthorisationRefused:
        return "the X server at " + display + " refused authorisation";
    case Cause::NoCompositor:
        // The same display field, shown here under Wayland's own variable.
        return "no Wayland compositor answers at WAYLAND_DISPLAY=" + Quoted(failure.display);
    case Cause::NotInstalled:
        return "Qt's platform plugin " + Quoted(failure.platform) + " is not installed";
    // Leaves the switch for the general wording below, as a value without a case would.
    case Cause::Unknown:
        break;
    }
    return "Qt's platform " + Quoted(failure.platform) + " could not be opened";
}

} // namespace

std::string NoDisplayLine(const framework::DisplayFailure& failure) {
    std::string reasons;
    for (const auto& platform : failure.tried) {
        // The separator goes before every reason but the first: two failures might read "DISPLAY
        // is not set; DISPLAY is empty".
        reasons += (reasons.empty() ? "" : "; ") + Reason(platform);
    }
    return "dovrelle: no display to open windows on (" + reasons +
           "); start it from a desktop session or under xvfb-run.";
}

void EndForWantOfADisplay(const framework::DisplayFailure& failure) {
    std::fprintf(stderr, "%s\n", NoDisplayLine(failure).c_str());
    // _Exit need not flush open streams, so the line is pushed out first.
    std::fflush(stderr);
    // Told from inside Qt's QApplication constructor, which would abort once
    // this returns: nothing is open yet, and static destructors must not run
    // over Qt's half-made state.
    std::_Exit(2);
}
