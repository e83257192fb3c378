/*
 * Joins text parts with a separator before each part but the first, so an empty list gives an
 * empty string.
 */
#include "TextJoin.h"

namespace {
std::string Join(std::initializer_list<const char*> parts, const char* separator) {
    std::string text;
    bool first = true;
    for (const char* part : parts) {
        // A flag rather than a test for empty text, so an empty first part still gets its
        // separator after it.
        if (!first) {
            text += separator;
        }
        text += part;
        first = false;
    }
    return text;
}
} // namespace

std::string JoinLines(std::initializer_list<const char*> lines) { return Join(lines, "\r"); }

std::string JoinParagraphs(std::initializer_list<const char*> paragraphs) {
    return Join(paragraphs, "\r\r");
}
