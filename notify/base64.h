// Base64 (RFC 4648, with padding) for mail bodies, encoded words, the SMTP
// login and the protected password in notify.ini.
#pragma once

#include <string>

namespace lumo {

std::string Base64Encode(const std::string& bytes);
// False on a character outside the alphabet or a wrong length.
bool Base64Decode(const std::string& text, std::string& bytes);

}  // namespace lumo
