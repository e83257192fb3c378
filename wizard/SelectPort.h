#pragma once

#include <framework/PopupMenu.h>
#include <framework/PushButton.h>
#include <framework/Slider.h>
#include <framework/StaticText.h>
#include <framework/Window.h>

#include <reader/SharedControls.h>

// The port and level window: the system's serial ports in a popup, the level
// on a slider, and both choices kept in the labels CurrentPort and SliderValue.
class SelectPort : public framework::Window {
public:
    static constexpr const char* kClassName = shared::kSelectPort;

    void ComPorts_Change(framework::PopupMenu& control);
    void Next2_Action(framework::PushButton& control);
    void PushButton1_Action(framework::PushButton& control);
    void Slider1_ValueChanged(framework::Slider& control);
    void SliderValue_Open(framework::StaticText& control);

protected:
    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers(framework::Window& window) override;
    void Event_Open() override;

private:
    void CreateControls0();
    void LoadPorts();
};
