/*
 * Keeps the event names a control was constructed with and the handler bound to each, and runs
 * those handlers behind a catch-all. Settings go one at a time to the subclass's Apply, so a
 * refused one throws with the earlier ones already in force. A handler can be bound just for a
 * name in the list.
 */
#include "Control.h"

#include <algorithm>

#include "Application.h"

namespace framework {

Control::Control(std::vector<std::string> events) : m_events(std::move(events)) {}

Control::~Control() = default;

void Control::ApplySettings(const Settings& settings) {
    for (const auto& setting : settings) {
        if (!Apply(setting)) {
            throw SettingError("control " + m_name + " has no setting " + setting.name);
        }
    }
}

bool Control::HasEvent(const std::string& event) const {
    return std::find(m_events.begin(), m_events.end(), event) != m_events.end();
}

void Control::SetHandler(const std::string& event, Handler handler) {
    if (!HasEvent(event)) {
        throw SettingError("control " + m_name + " has no event " + event);
    }
    // Binding an event again replaces its handler; a run already under way keeps the old one.
    m_handlers[event] = std::make_shared<const Handler>(std::move(handler));
}

void Control::Raise(const std::string& event, const std::vector<int>& arguments) {
    auto it = m_handlers.find(event);
    if (it == m_handlers.end() || !m_live) {
        return;
    }
    // Held here, since the handler may close the window and with it this control.
    std::shared_ptr<const Handler> handler = it->second;
    try {
        (*handler)(arguments);
    } catch (...) {
        ReportUnhandledException(std::current_exception());
    }
}

} // namespace framework
