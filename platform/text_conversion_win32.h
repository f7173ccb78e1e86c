// Text conversion between the product's UTF-8 and the W calls' UTF-16.
#pragma once

#include <string>

namespace lumo {

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

}  // namespace lumo
