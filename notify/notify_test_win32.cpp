#include "notify/notify_test_win32.h"

#include <windows.h>

#include <string>
#include <vector>

#include "notify/notify_file_win32.h"
#include "notify/notify_lines.h"
#include "notify/senders_win32.h"
#include "platform/files_win32.h"
#include "platform/text_conversion_win32.h"

namespace lumo {

namespace {

std::wstring FolderOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
}

}  // namespace

int RunNotifyTest(const NotifyTestArguments& arguments) {
  const std::wstring path = arguments.config.empty() ? DefaultNotifyFile() : Widen(arguments.config);
  const NotifyFile file = LoadNotifyFile(path);
  const NotifySettings& s = file.settings;
  std::vector<std::string> lines;
  bool allSent = true;
  if (!file.exists) {
    lines.push_back("找不到通知设置文件：" + Narrow(path));
    allSent = false;
  }
  for (const auto& problem : s.problems) {
    lines.push_back("通知设置无效：" + problem);
    allSent = false;
  }
  if (file.exists && !s.mail.configured && !s.web.configured) {
    lines.push_back("没有配置 [邮件] 或 [网址]");
    allSent = false;
  }
  SYSTEMTIME st;
  GetLocalTime(&st);
  LocalTime now;
  now.year = st.wYear; now.month = st.wMonth; now.day = st.wDay;
  now.hour = st.wHour; now.minute = st.wMinute; now.second = st.wSecond;
  const std::string title = NoticeTitle(NotifyEvent::kTest), content = TestContent(now);
  if (s.mail.configured) {
    const std::string reason = SendMail(s.mail, s.mail.secret, title, content);
    lines.push_back(reason.empty() ? "邮件：已发送" : "邮件：" + reason);
    allSent &= reason.empty();
  }
  if (s.web.configured) {
    const std::string reason = SendWeb(s.web, title, content);
    lines.push_back(reason.empty() ? "网址：已发送" : "网址：" + reason);
    allSent &= reason.empty();
  }
  WriteTextFile(FolderOf(path) + L"notify-test.txt", lines);
  return allSent ? kNotifyTestSent : kNotifyTestFailed;
}

}  // namespace lumo
