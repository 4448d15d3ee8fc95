#pragma once
// Readable names for the cases of a parameterised suite, so that ctest and gtest list
// "Speed19_99" rather than a dump of the case's bytes.

#include <sstream>
#include <string>

namespace test_names {

/// `value` as it reads, made a valid test name: "-" becomes "Minus", "." becomes "_", and
/// any other character that isn't a letter or digit is dropped.
template <class T>
std::string Part(const T& value) {
    std::ostringstream text;
    text << value;
    std::string name;
    for (const char c : text.str()) {
        if (c == '-') {
            name += "Minus";
        } else if (c == '.') {
            name += '_';
        } else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            name += c;
        }
    }
    return name;
}

}  // namespace test_names
