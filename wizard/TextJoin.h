#pragma once

#include <initializer_list>
#include <string>

// Lines of the windows' texts are separated by one carriage return, paragraphs
// by two, with none after the last.
std::string JoinLines(std::initializer_list<const char*> lines);
std::string JoinParagraphs(std::initializer_list<const char*> paragraphs);
