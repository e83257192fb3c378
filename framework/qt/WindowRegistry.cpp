#include "WindowRegistry.h"

#include <QCoreApplication>
#include <QEvent>

#include <stdexcept>

#include "../Application.h"
#include "../Instance.h"
#include "../Window.h"

namespace framework {

WindowRegistry& WindowRegistry::Instance() {
    // Never destroyed, like the application state: an exit() from inside the
    // event loop must not tear windows down under it.
    static auto* registry = new WindowRegistry;
    return *registry;
}

std::shared_ptr<Window> WindowRegistry::Live(std::type_index type) const {
    auto it = m_live.find(type);
    return it == m_live.end() ? nullptr : it->second;
}

std::shared_ptr<Window> WindowRegistry::Create(std::type_index type, const std::string& className,
                                               std::shared_ptr<Window> (*make)()) {
    if (!IsClassKnown(className)) {
        throw std::logic_error("class " + className + " was not made known at start-up");
    }
    if (m_canMake && !m_canMake(className)) {
        return nullptr;
    }
    auto window = make();
    // Registered before its events run, so code in them that refers to the
    // window's class finds this window instead of starting a second one.
    m_live[type] = window;
    try {
        window->Construct(className);
    } catch (...) {
        window->Retire();
        throw;
    }
    return window;
}

void WindowRegistry::Remove(const Window& window) {
    for (auto it = m_live.begin(); it != m_live.end(); ++it) {
        if (it->second.get() == &window) {
            m_live.erase(it);
            return;
        }
    }
}

void WindowRegistry::ReleaseAll() {
    while (!m_live.empty()) {
        auto window = m_live.begin()->second;
        window->Retire();
    }
    // Widgets of closed windows are deleted later, from the event loop; there is
    // no later now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int WindowRegistry::VisibleCount() const {
    int count = 0;
    for (const auto& [type, window] : m_live) {
        count += window->IsVisible() ? 1 : 0;
    }
    return count;
}

void WindowRegistry::RegisterClass(const std::string& className, std::type_index type,
                                   std::shared_ptr<Window> (*make)()) {
    m_classes.insert_or_assign(className, WindowClass{type, make});
}

std::shared_ptr<Window> WindowRegistry::ByName(const std::string& className) {
    auto it = m_classes.find(className);
    if (it == m_classes.end()) {
        return nullptr;
    }
    if (auto live = Live(it->second.type)) {
        return live;
    }
    return Create(it->second.type, className, it->second.make);
}

namespace detail {

void RegisterWindowClass(const std::string& className, std::type_index type,
                         std::shared_ptr<Window> (*make)()) {
    WindowRegistry::Instance().RegisterClass(className, type, make);
}

std::shared_ptr<Window> LiveWindow(std::type_index type) {
    return WindowRegistry::Instance().Live(type);
}

std::shared_ptr<Window> CreateWindow(std::type_index type, const std::string& className,
                                     std::shared_ptr<Window> (*make)()) {
    return WindowRegistry::Instance().Create(type, className, make);
}

} // namespace detail

Ref<Window> WindowInstance(const std::string& className) {
    return Required(WindowRegistry::Instance().ByName(className), "window " + className);
}

} // namespace framework
