#pragma once

#include <ostream>
#include <string>
#include <type_traits>

// A row of a table of test cases, with the name it runs under: derive the
// row from it, name first ({"Name", ...}), and pass CaseName to
// INSTANTIATE_TEST_SUITE_P. Failures then print the row by its name, not its bytes.
namespace testsupport {

struct NamedCase {
    // Not explicit: a row's name is its first initializer, without braces of its own.
    NamedCase(const char* caseName) : name(caseName) {}

    const char* name;

    // A template, so GoogleTest's own catch-all printer does not win by an
    // exact match over a conversion to this base.
    template <class Case>
    requires std::is_base_of_v<NamedCase, Case>
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

struct CaseName {
    template <class Info> std::string operator()(const Info& info) const { return info.param.name; }
};

} // namespace testsupport
