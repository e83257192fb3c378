#pragma once

#include <framework/Application.h>

// The application object. It adds nothing to the framework's application.
class App : public framework::Application {
public:
    static constexpr const char* kClassName = "App";
};
