#include "notify/notifier_win32.h"

#include <utility>

#include "notify/notify_lines.h"
#include "notify/senders_win32.h"

namespace lumo {

Notifier::Notifier(const std::wstring& path, NotifyLog log) : log_(std::move(log)) {
  InitializeCriticalSection(&lock_);
  wake_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  file_ = LoadNotifyFile(path);
  for (const auto& problem : file_.settings.problems) log_(SettingsInvalidLine(problem));
}

Notifier::~Notifier() {
  if (thread_ != nullptr) {
    EnterCriticalSection(&lock_);
    stopping_ = true;
    LeaveCriticalSection(&lock_);
    SetEvent(wake_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
  }
  CloseHandle(wake_);
  DeleteCriticalSection(&lock_);
}

bool Notifier::configured() const {
  return file_.settings.mail.configured || file_.settings.web.configured;
}

// GetTickCount widened to 64 bits (XP has no GetTickCount64); called under the lock.
int64_t Notifier::NowMs() {
  const DWORD tick = GetTickCount();
  if (tick < lastTick_) tickBase_ += int64_t{1} << 32;
  lastTick_ = tick;
  return tickBase_ + tick;
}

void Notifier::Post(NotifyEvent event, const std::string& title, const std::string& content) {
  if (!configured() || !file_.settings.events.Sends(event)) return;
  Notice notice;
  notice.event = event;
  notice.title = title;
  notice.content = content;
  unsigned channels = 0;
  if (file_.settings.mail.configured) channels |= kMailChannel;
  if (file_.settings.web.configured) channels |= kWebChannel;
  notice.channels = channels;
  EnterCriticalSection(&lock_);
  const bool queued = queue_.Offer(std::move(notice), NowMs());
  if (queued && thread_ == nullptr) thread_ = CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr);
  LeaveCriticalSection(&lock_);
  if (queued) SetEvent(wake_);
}

DWORD WINAPI Notifier::ThreadMain(void* self) {
  static_cast<Notifier*>(self)->Work();
  return 0;
}

unsigned Notifier::SendChannels(const Notice& notice) {
  unsigned failed = 0;
  if (notice.channels & kMailChannel) {
    const std::string reason =
        SendMail(file_.settings.mail, file_.settings.mail.secret, notice.title, notice.content);
    if (!reason.empty()) {
      log_(FailedLine("邮件：" + reason));
      failed |= kMailChannel;
    }
  }
  if (notice.channels & kWebChannel) {
    const std::string reason = SendWeb(file_.settings.web, notice.title, notice.content);
    if (!reason.empty()) {
      log_(FailedLine("网址：" + reason));
      failed |= kWebChannel;
    }
  }
  return failed;
}

void Notifier::Work() {
  while (true) {
    Notice notice;
    int64_t waitMs = -1;
    EnterCriticalSection(&lock_);
    const bool stop = stopping_;
    const bool due = !stop && queue_.TakeDue(NowMs(), notice, waitMs);
    const size_t dropped = queue_.TakeDropped();
    LeaveCriticalSection(&lock_);
    if (dropped > 0) log_(DroppedLine(dropped));
    if (stop) return;
    if (!due) {
      WaitForSingleObject(wake_, waitMs < 0 ? INFINITE : static_cast<DWORD>(waitMs));
      continue;
    }
    const unsigned failed = SendChannels(notice);
    if (failed == 0) {
      log_(SentLine(notice.event));
      continue;
    }
    notice.channels = failed;
    EnterCriticalSection(&lock_);
    queue_.Retry(std::move(notice), NowMs());
    LeaveCriticalSection(&lock_);
  }
}

namespace {
Notifier* g_notifier = nullptr;
NotifyLog g_log;
}  // namespace

void StartNotifications(NotifyLog log) {
  if (g_notifier != nullptr) return;
  g_log = log;
  // Lives as long as the process: its worker may be inside a send at exit.
  g_notifier = new Notifier(DefaultNotifyFile(), std::move(log));
}

void Notify(NotifyEvent event, const std::string& title, const std::string& content) {
  if (g_notifier != nullptr) g_notifier->Post(event, title, content);
}

const NotifySettings* NotificationSettings() {
  return g_notifier != nullptr && g_notifier->configured() ? &g_notifier->settings() : nullptr;
}

void NotifyTestFromMenu() {
  if (g_notifier == nullptr) return;
  if (!g_notifier->configured()) {
    g_log(SettingsInvalidLine("notify.ini 中没有可用的 [邮件] 或 [网址]"));
    return;
  }
  SYSTEMTIME st;
  GetLocalTime(&st);
  LocalTime now;
  now.year = st.wYear; now.month = st.wMonth; now.day = st.wDay;
  now.hour = st.wHour; now.minute = st.wMinute; now.second = st.wSecond;
  g_notifier->Post(NotifyEvent::kTest, NoticeTitle(NotifyEvent::kTest), TestContent(now));
}

}  // namespace lumo
