// Reading notify.ini: UTF-8 (a byte-order mark, or bytes that are valid
// UTF-8) or else GBK. A clear 授权码 is replaced in the file by its
// protected form on the first read; the settings returned hold the clear
// password for sending, never for a log line.
#pragma once

#include <string>

#include "notify/notify_settings.h"

namespace lumo {

// "notify.ini" beside the executable.
std::wstring DefaultNotifyFile();

struct NotifyFile {
  bool exists = false;
  NotifySettings settings;  // mail.secret in clear when it could be read
};

// A missing file gives exists = false and nothing configured. A password
// that cannot be decrypted leaves the mail channel unconfigured with the
// problem kSecretUnreadable.
NotifyFile LoadNotifyFile(const std::wstring& path);

}  // namespace lumo
