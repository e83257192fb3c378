#pragma once

#include <string>

#include "RectControl.h"

namespace framework {

class PushButton : public RectControl {
public:
    PushButton();

    void SetCaption(const std::string& caption);
    const std::string& Caption() const { return m_caption; }
    // As if the user had clicked it.
    void Push();

protected:
    void Attach(Window& window) override;
    bool Apply(const Setting& setting) override;

private:
    std::string m_caption;
};

} // namespace framework
