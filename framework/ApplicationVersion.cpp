/*
 * Answers the application's four version getters from one shared optional, which holds the numbers
 * last given to SetReportedVersion or, when empty, lets the build's constants through; it is read
 * afresh on each call, so a change shows at once.
 */
#include "Application.h"
#include "BuildVersion.h"
#include "ReportedVersion.h"

namespace framework {

namespace {

constexpr VersionNumbers kBuilt = {kMajorVersion, kMinorVersion, kBugVersion, kNonReleaseVersion};

std::optional<VersionNumbers>& InPlaceOfBuilt() {
    static std::optional<VersionNumbers> numbers;
    return numbers;
}

VersionNumbers Reported() { return InPlaceOfBuilt().value_or(kBuilt); }

} // namespace

int Application::MajorVersion() const { return Reported().major; }
int Application::MinorVersion() const { return Reported().minor; }
int Application::BugVersion() const { return Reported().bug; }
int Application::NonReleaseVersion() const { return Reported().nonRelease; }

void SetReportedVersion(std::optional<VersionNumbers> numbers) { InPlaceOfBuilt() = numbers; }

} // namespace framework
