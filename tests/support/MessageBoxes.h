#pragma once

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Answers each modal message box shown while it lives: records its text and
// presses its button. Boxes are modal, so a test can't reach them otherwise.
class MessageBoxes {
public:
    MessageBoxes();
    ~MessageBoxes();
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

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
    class Answerer;
    std::unique_ptr<Answerer> m_answerer;
};

} // namespace testsupport
