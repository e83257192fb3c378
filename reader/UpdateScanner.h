#pragma once

#include <string>

#include <framework/Object.h>
#include <framework/Serial.h>
#include <framework/StaticText.h>
#include <framework/Thread.h>

#include "ThresholdTable.h"

// The worker that talks to the reader. It binds the update window's serial
// control to the chosen port, then sends the chosen level (the action word
// "Update") or reads the reader's threshold back and reports it ("Check").
class UpdateScanner : public framework::Thread {
public:
    static constexpr const char* kClassName = "UpdateScanner";

protected:
    framework::Task Event_Run() override;

private:
    // The update window's controls, found once and held for the run. The steps
    // below take it by value: a step is a coroutine, and its frame may outlive
    // the caller's locals that a reference would point into.
    struct Link {
        framework::Ref<framework::Serial> serial;
        framework::Ref<framework::StaticText> singleResponse;
        framework::Ref<framework::StaticText> response;
        framework::Ref<framework::StaticText> toDo;
    };

    // The level digit the user set on the port and level window.
    static std::string ChosenLevel();
    static framework::Task SendAndWait(Link link, std::string frame);
    static framework::Task UpdateSequence(Link link);
    static framework::Task CheckSequence(Link link, protocol::ThresholdTable table);
};
