/*
 * A slider control that raises ValueChanged when its value changes, by hand or by code.
 */
#pragma once

#include "RectControl.h"

namespace framework {

class Slider : public RectControl {
public:
    Slider();

    int Value() const;
    void SetValue(int value);

protected:
    void Attach(Window& window) override;
    bool Apply(const Setting& setting) override;
};

} // namespace framework
