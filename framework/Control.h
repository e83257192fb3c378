#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Object.h"
#include "Settings.h"

namespace framework {

class Window;

// A control on a window, known there by its name. Its events are raised to the
// handler that the window bound to them by the event's name.
class Control : public Object {
public:
    using Handler = std::function<void(const std::vector<int>& arguments)>;

    ~Control() override;

    const std::string& Name() const { return m_name; }
    bool IsLive() const override { return m_live; }

    // Designer settings, applied in order.
    void ApplySettings(const Settings& settings);

    void SetHandler(const std::string& event, Handler handler);
    bool HasEvent(const std::string& event) const;

protected:
    explicit Control(std::vector<std::string> events);

    // Creates the control's platform objects on its window.
    virtual void Attach(Window& window) = 0;
    // Takes one setting; false for a name this kind of control doesn't have.
    virtual bool Apply(const Setting& setting) = 0;

    // Runs the bound handler; an exception from it is reported, not let loose in
    // the toolkit's call stack.
    void Raise(const std::string& event, const std::vector<int>& arguments = {});

private:
    friend class Window;

    std::string m_name;
    bool m_live = true;
    std::vector<std::string> m_events;
    // Shared, so that raising an event holds its handler without copying it.
    std::map<std::string, std::shared_ptr<const Handler>> m_handlers;
};

} // namespace framework
