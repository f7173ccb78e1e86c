// The notifications of a running assistant: events are queued at once on
// the calling thread (a routine loses no time) and sent by one worker thread,
// started through the Win32 API with the first notice. Results are log
// lines through the sink: "]通知已发送：<事件>", "]通知发送失败：<原因>".
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "notify/notice_queue.h"
#include "notify/notify_file_win32.h"

namespace lumo {

using NotifyLog = std::function<void(const std::string& message)>;

class Notifier {
 public:
  // Reads the file now (protecting a clear password in it) and logs its
  // problems; an absent file configures nothing and logs nothing.
  Notifier(const std::wstring& path, NotifyLog log);
  ~Notifier();
  Notifier(const Notifier&) = delete;
  Notifier& operator=(const Notifier&) = delete;

  // True when some channel is configured.
  bool configured() const;
  const NotifySettings& settings() const { return file_.settings; }
  // Queues a notice when its event is switched on; returns at once.
  void Post(NotifyEvent event, const std::string& title, const std::string& content);

 private:
  static DWORD WINAPI ThreadMain(void* self);
  void Work();
  int64_t NowMs();
  unsigned SendChannels(const Notice& notice);

  NotifyFile file_;
  NotifyLog log_;
  CRITICAL_SECTION lock_;
  HANDLE wake_ = nullptr;
  HANDLE thread_ = nullptr;
  bool stopping_ = false;
  NoticeQueue queue_;
  DWORD lastTick_ = 0;
  int64_t tickBase_ = 0;
};

// The assistant's one notifier, for the hooks in the console: started once
// with the console's log; until then (and in processes that never start it)
// Notify does nothing.
void StartNotifications(NotifyLog log);
void Notify(NotifyEvent event, const std::string& title, const std::string& content);
// The tray menu's test: a test notice through every configured channel, or a
// log line saying that none is configured.
void NotifyTestFromMenu();
// The settings of the started notifier when some channel is configured; null otherwise.
const NotifySettings* NotificationSettings();

}  // namespace lumo
