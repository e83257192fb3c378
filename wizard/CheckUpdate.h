#pragma once

#include <framework/PushButton.h>
#include <framework/Window.h>

#include <reader/SharedControls.h>

// The check window: Check starts a worker that reads the reader's threshold
// back, reports it and quits; Close quits at once.
class CheckUpdate : public framework::Window {
public:
    static constexpr const char* kClassName = shared::kCheckUpdate;

    void PushButton1_Action(framework::PushButton& control);
    void Check_Action(framework::PushButton& control);

protected:
    void Layout() override;
    void CreateControls() override;
    void AddMenuHandlers(framework::Window& window) override;

private:
    void CreateControls0();
};
