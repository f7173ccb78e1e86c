// Sending one notice through one channel, synchronously, on the calling
// thread (the notifier's worker, or --notify-test). Each returns the
// failure's reason in words, or an empty text when the notice was sent.
#pragma once

#include <string>

#include "notify/notify_settings.h"

namespace lumo {

// `password`: the clear app password.
std::string SendMail(const MailSettings& mail, const std::string& password, const std::string& title,
                     const std::string& content);
std::string SendWeb(const WebSettings& web, const std::string& title, const std::string& content);

}  // namespace lumo
