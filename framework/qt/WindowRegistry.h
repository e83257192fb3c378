#pragma once

#include <functional>
#include <map>
#include <memory>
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
        m_canMake = nullptr;
    }

    // Which classes the system can make a window of, as when it can make no
    // more windows; until ForgetClasses, every class when unset.
    using CreationFilter = std::function<bool(const std::string& className)>;
    void SetCreationFilter(CreationFilter canMake) { m_canMake = std::move(canMake); }
    const CreationFilter& GetCreationFilter() const { return m_canMake; }

private:
    struct WindowClass {
        std::type_index type;
        std::shared_ptr<Window> (*make)();
    };
    std::map<std::type_index, std::shared_ptr<Window>> m_live;
    std::map<std::string, WindowClass> m_classes;
    CreationFilter m_canMake;
};

} // namespace framework
