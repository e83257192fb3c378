#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Control.h"

namespace framework {

struct WidgetHandle;

// A control that stands on the window at a rectangle, in window coordinates.
class RectControl : public Control {
public:
    ~RectControl() override;

    void SetEnabled(bool enabled);
    bool Enabled() const;
    void SetVisible(bool visible);
    bool Visible() const;

    struct Rect {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Rect&) const = default;
    };
    Rect Bounds() const;

protected:
    explicit RectControl(std::vector<std::string> events);

    // Settings every visible control has: the rectangle, locks, visibility,
    // enabling, help tag, and for controls with text the font.
    bool Apply(const Setting& setting) override;

    std::unique_ptr<WidgetHandle> m_handle;
};

} // namespace framework
