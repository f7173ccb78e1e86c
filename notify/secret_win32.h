// The app password at rest: Windows data protection for the current user
// (CryptProtectData), written as "dpapi:<base64>". Another user's account, or
// another machine, cannot decrypt it.
#pragma once

#include <string>

namespace lumo {

// "dpapi:<base64>"; empty when Windows refuses.
std::string ProtectSecret(const std::string& clear);
// True when `stored` is in the protected form.
bool IsProtectedSecret(const std::string& stored);
// The clear text of a protected secret; false when it cannot be decrypted.
bool UnprotectSecret(const std::string& stored, std::string& clear);

}  // namespace lumo
