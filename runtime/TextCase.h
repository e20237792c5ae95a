#pragma once
// The program's one letter-case rule: only the ASCII letters A-Z change, so
// every other byte (UTF-8 sequences included) stays as it is and the result
// is valid wherever the input was. Asset names, folder names and ids are
// compared after this rule, so two parts that lower-case a name agree.
#include <string>
#include <string_view>

namespace rt {

std::string toLowerCase(std::string_view s);
// The same rule the other way: a-z become A-Z.
std::string toUpperCase(std::string_view s);

}  // namespace rt
