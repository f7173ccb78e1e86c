#include "notify/notify_file_win32.h"

#include <windows.h>

#include "notify/notify_lines.h"
#include "notify/secret_win32.h"
#include "platform/files_win32.h"
#include "platform/text_conversion_win32.h"

namespace lumo {

namespace {

constexpr UINT kGbk = 936;

bool ReadBytes(const std::wstring& path, std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  bytes.clear();
  char chunk[4096];
  DWORD read = 0;
  bool ok = true;
  while ((ok = ReadFile(file, chunk, sizeof chunk, &read, nullptr) != 0) && read > 0) {
    bytes.append(chunk, read);
    if (bytes.size() > (1u << 20)) { ok = false; break; }
  }
  CloseHandle(file);
  return ok;
}

// Writes beside the file and moves over it, so a failed write leaves the
// old file whole.
bool ReplaceFile(const std::wstring& path, const std::string& bytes) {
  const std::wstring temporary = path + L".new";
  HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(file);
  if (!ok || !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

std::string GbkToUtf8(const std::string& gbk) {
  if (gbk.empty()) return "";
  const int n = MultiByteToWideChar(kGbk, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
  std::wstring wide(n > 0 ? n : 0, L'\0');
  if (n > 0) MultiByteToWideChar(kGbk, 0, gbk.data(), static_cast<int>(gbk.size()), &wide[0], n);
  return Narrow(wide);
}

std::string Utf8ToGbk(const std::string& utf8) {
  const std::wstring wide = Widen(utf8);
  if (wide.empty()) return "";
  const int n = WideCharToMultiByte(kGbk, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                    nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0)
    WideCharToMultiByte(kGbk, 0, wide.data(), static_cast<int>(wide.size()), &out[0], n, nullptr,
                        nullptr);
  return out;
}

}  // namespace

std::wstring DefaultNotifyFile() { return ExecutableFolder() + L"notify.ini"; }

NotifyFile LoadNotifyFile(const std::wstring& path) {
  NotifyFile result;
  std::string bytes;
  if (!ReadBytes(path, bytes)) return result;
  result.exists = true;
  bool bom = false;
  const std::string body = WithoutUtf8Bom(bytes, &bom);
  const bool utf8 = bom || IsValidUtf8(body);
  const std::string text = utf8 ? body : GbkToUtf8(body);
  result.settings = ParseNotifySettings(text);
  MailSettings& mail = result.settings.mail;
  if (!mail.configured || mail.secret.empty()) return result;

  if (IsProtectedSecret(mail.secret)) {
    std::string clear;
    if (!UnprotectSecret(mail.secret, clear)) {
      mail.configured = false;
      result.settings.problems.push_back(kSecretUnreadable);
    }
    mail.secret = clear;
    return result;
  }
  // A clear password: the file keeps only its protected form from now on.
  const std::string stored = ProtectSecret(mail.secret);
  if (stored.empty()) return result;
  std::string updated = ReplaceIniValue(text, kMailSection, kSecretKey, stored);
  if (!utf8) updated = Utf8ToGbk(updated);
  ReplaceFile(path, bom ? "\xEF\xBB\xBF" + updated : updated);
  return result;
}

}  // namespace lumo
