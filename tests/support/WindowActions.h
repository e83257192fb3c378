#pragma once

#include <string>

class QWidget;

// What a test does on the windows the user sees. Each failure to find what it
// reaches for is a test failure saying what was missing; the false returned
// lets the caller stop there.
namespace testsupport {

// The shown window of a class, or nullptr; two shown at once fail the test.
QWidget* ShownWindow(const std::string& className);
bool IsShown(const std::string& className);

// Clicks a push button of a shown window, as the user would. A missing window
// or button, or a disabled button, fails the test and returns false.
bool Click(const std::string& className, const std::string& button);

} // namespace testsupport
