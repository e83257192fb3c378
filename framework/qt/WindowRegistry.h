#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>

namespace framework {

class Window;

// The live window of each window class.
class WindowRegistry {
public:
    static WindowRegistry& Instance();

    std::shared_ptr<Window> Live(std::type_index type) const;
    std::shared_ptr<Window> Create(std::type_index type, const std::string& className,
                                   std::shared_ptr<Window> (*make)());
    void Remove(const Window& window);
    void ReleaseAll();
    int VisibleCount() const;

    void RegisterClass(const std::string& className, std::type_index type,
                       std::shared_ptr<Window> (*make)());
    std::shared_ptr<Window> ByName(const std::string& className);
    void ForgetClasses() {
        m_classes.clear();
        m_refused.clear();
    }
    void Refuse(const std::string& className) { m_refused.insert(className); }

private:
    struct WindowClass {
        std::type_index type;
        std::shared_ptr<Window> (*make)();
    };
    std::map<std::type_index, std::shared_ptr<Window>> m_live;
    std::map<std::string, WindowClass> m_classes;
    std::set<std::string> m_refused;
};

} // namespace framework
