#include "notify/secret_win32.h"

#include <windows.h>
#include <wincrypt.h>

#include "notify/base64.h"
#include "notify/notify_settings.h"

namespace lumo {

bool IsProtectedSecret(const std::string& stored) {
  return stored.compare(0, std::string(kProtectedPrefix).size(), kProtectedPrefix) == 0;
}

std::string ProtectSecret(const std::string& clear) {
  DATA_BLOB in = {static_cast<DWORD>(clear.size()),
                  reinterpret_cast<BYTE*>(const_cast<char*>(clear.data()))};
  DATA_BLOB out = {};
  if (!CryptProtectData(&in, L"LumoOriel", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
    return "";
  const std::string bytes(reinterpret_cast<const char*>(out.pbData), out.cbData);
  SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return kProtectedPrefix + Base64Encode(bytes);
}

bool UnprotectSecret(const std::string& stored, std::string& clear) {
  clear.clear();
  if (!IsProtectedSecret(stored)) return false;
  std::string bytes;
  if (!Base64Decode(stored.substr(std::string(kProtectedPrefix).size()), bytes) || bytes.empty())
    return false;
  DATA_BLOB in = {static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(&bytes[0])};
  DATA_BLOB out = {};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
    return false;
  clear.assign(reinterpret_cast<const char*>(out.pbData), out.cbData);
  SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return true;
}

}  // namespace lumo
