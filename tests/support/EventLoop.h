#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// Runs the event loop until `condition` holds or `deadline` passes; true if it
// held. The deadline only stops a broken run: nothing is timed by it.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds deadline = std::chrono::seconds(20));

// Runs the event loop for a while, for checking that something does NOT happen.
void RunEventsFor(std::chrono::milliseconds span);

// Watches for modal message boxes and answers each one: records its text and
// presses its button. Boxes are modal, so a test can't reach them otherwise.
class MessageBoxes {
public:
    MessageBoxes();
    ~MessageBoxes();
    const std::vector<std::string>& Texts() const;
    // What each box's label showed, and whether as plain text, in the same order.
    struct Shown {
        std::string text;
        bool plain = false;
    };
    const std::vector<Shown>& Displayed() const;
    // With true, leaves boxes up instead of answering them, until Hold(false).
    void Hold(bool hold);

private:
    struct Impl;
    Impl* m_impl;
};

} // namespace testsupport
