#pragma once

#include <string>

#include "RectControl.h"

namespace framework {

// A label. Its text is kept exactly as set, and always shown as plain text:
// what arrives from the serial line is never read as markup.
class StaticText : public RectControl {
public:
    StaticText();

    void SetText(std::string text);
    // Adds to the end of the text; once the label shows all it can, the shown
    // text stays as it is and the addition costs only its own length.
    void AppendText(const std::string& more);
    const std::string& Text() const { return m_text; }
    // Redraws the label at the event loop's next pass, whatever else is pending.
    void Refresh(bool now);

protected:
    void Attach(Window& window) override;
    bool Apply(const Setting& setting) override;

private:
    void Show();

    std::string m_text;
    bool m_shownCut = false; // the label shows the text cut short
};

} // namespace framework
