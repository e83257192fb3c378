/*
 * Wraps a horizontal QSlider as a control. Attach creates the widget and stores it in the handle,
 * from which the other methods fetch it; Apply maps designer settings onto it, and a changed value
 * comes back as ValueChanged.
 */
#include "Slider.h"

#include <QSlider>

#include "qt/WidgetHandle.h"

namespace framework {

namespace {
QSlider* SliderOf(const WidgetHandle& handle) {
    return static_cast<QSlider*>(handle.widget.data());
}
} // namespace

Slider::Slider() : RectControl({"ValueChanged"}) {}

void Slider::Attach(Window& window) {
    auto* slider = new QSlider(Qt::Horizontal, ContentOf(window));
    slider->setObjectName(QString::fromUtf8(Name()));
    slider->show();
    QObject::connect(slider, &QSlider::valueChanged, slider, [this] { Raise("ValueChanged"); });
    m_handle->widget = slider;
}

// Reads as 0 while there is no widget.
int Slider::Value() const { return SliderOf(*m_handle) ? SliderOf(*m_handle)->value() : 0; }

void Slider::SetValue(int value) {
    if (QSlider* slider = SliderOf(*m_handle)) {
        slider->setValue(value);
    }
}

bool Slider::Apply(const Setting& s) {
    QSlider* slider = SliderOf(*m_handle);
    if (s.name == "Minimum") {
        slider->setMinimum(AsInt(s));
    } else if (s.name == "Maximum") {
        slider->setMaximum(AsInt(s));
    } else if (s.name == "Value") {
        // Qt clamps to the current range, so Minimum and Maximum need to come earlier: under Qt's
        // default maximum of 99, a 150 becomes 99 even if Maximum 200 follows.
        slider->setValue(AsInt(s));
    } else if (s.name == "LineStep") {
        slider->setSingleStep(AsInt(s));
    } else if (s.name == "PageStep") {
        slider->setPageStep(AsInt(s));
    } else if (s.name == "LiveScroll") {
        slider->setTracking(AsBool(s));
    } else {
        return RectControl::Apply(s);
    }
    return true;
}

} // namespace framework
