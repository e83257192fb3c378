#pragma once

#include <string>

#include "RectControl.h"

namespace framework {

// A label. Its text is kept exactly as set, and always shown as plain text:
// what arrives from the serial line is never read as markup.
class StaticText : public RectControl {
public:
    StaticText();

    void SetText(const std::string& text);
    const std::string& Text() const { return m_text; }
    // Redraws the label at the event loop's next pass, whatever else is pending.
    void Refresh(bool now);

protected:
    void Attach(Window& window) override;
    bool Apply(const Setting& setting) override;

private:
    std::string m_text;
};

} // namespace framework
