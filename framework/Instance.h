#pragma once

#include <string>
#include <type_traits>
#include <typeindex>

#include "Application.h"
#include "Window.h"

namespace framework {

// The single instance of a class: for a window class, the live window of that
// class, created (and so shown) if there is none; for the application class,
// the registered application object.
template <class T> Ref<T> Instance() {
    if constexpr (std::is_base_of_v<Application, T>) {
        return Required(std::dynamic_pointer_cast<T>(TheApplication()), "the application object");
    } else {
        static_assert(std::is_base_of_v<Window, T>,
                      "Instance<T>() is for windows and the application");
        auto window = detail::LiveWindow(typeid(T));
        if (!window) {
            window =
                detail::CreateWindow(typeid(T), T::kClassName, []() -> std::shared_ptr<Window> {
                    return std::make_shared<T>();
                });
        }
        return Required(std::static_pointer_cast<T>(window),
                        std::string("window ") + T::kClassName);
    }
}

// Makes a class known to the framework by its name. A window class can then be
// referred to by name as well, by code that doesn't know its type.
template <class T> void MakeClassKnown() {
    MakeClassKnown(T::kClassName);
    if constexpr (std::is_base_of_v<Window, T>) {
        detail::RegisterWindowClass(T::kClassName, typeid(T), []() -> std::shared_ptr<Window> {
            return std::make_shared<T>();
        });
    }
}

// The live window of the class of that name, created if there is none.
Ref<Window> WindowInstance(const std::string& className);

} // namespace framework
