#pragma once

#include <vector>

#include <framework/PushButton.h>
#include <framework/Serial.h>
#include <framework/Window.h>

#include <reader/SharedControls.h>

// The update window: Update starts a worker that sends the chosen level. It
// also holds what every worker works through: the serial control, the reply
// mailbox, the reply log and the invisible action word.
class Execute : public framework::Window {
public:
    static constexpr const char* kClassName = shared::kExecute;

    void Serial1_DataAvailable(framework::Serial& control);
    void Serial1_Error(framework::Serial& control);
    void Serial1_LineStateChanged(framework::Serial& control, const std::vector<int>& lines);
    void PushButton1_Action(framework::PushButton& control);
    void Update_Action(framework::PushButton& control);

protected:
    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers(framework::Window& window) override;

private:
    void CreateControls0();
};
