// Text conversion between the product's UTF-8, the W calls' UTF-16 and the
// system's ANSI code page that the A calls and the settings file use (GBK on
// a Chinese system). Every conversion in the product goes through these.
//
// An empty text gives an empty text, and so does a text the system cannot
// convert at all. Bytes that are no character of the source encoding become
// U+FFFD on the way to UTF-16; a character the ANSI code page lacks becomes
// its default character ("?").
#pragma once

#include <string>

namespace lumo {

// UTF-8 <-> UTF-16.
std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);

// ANSI code page <-> UTF-16.
std::wstring WidenAnsi(const std::string& ansi);
std::string NarrowAnsi(const std::wstring& utf16);

// UTF-8 <-> ANSI code page, through UTF-16.
std::string ToAnsi(const std::string& utf8);
std::string FromAnsi(const std::string& ansi);

}  // namespace lumo
