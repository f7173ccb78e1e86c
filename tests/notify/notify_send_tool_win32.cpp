// Test equipment: sends notices through the notifications' Win32 layer as a
// batch, so that one start of a Windows process serves many checks.
//
//   notify_send_tool.exe JOBS RESULTS
//
// JOBS: one job a line, "config-path<TAB>message-path"; a message file holds
// the title, a zero byte and the content (UTF-8; either may hold newlines).
// RESULTS: one line a channel, "job<TAB>邮件|网址<TAB>sent|reason".
// A third argument "queue" instead posts through a Notifier (see below).
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "notify/notifier_win32.h"
#include "notify/notify_file_win32.h"
#include "notify/senders_win32.h"
#include "platform/text_conversion_win32.h"

namespace {

std::string ReadAll(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int RunJobs(const std::wstring& jobsPath, std::FILE* out) {
  std::istringstream jobs(ReadAll(jobsPath));
  std::string line;
  int index = 0;
  while (std::getline(jobs, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const lumo::NotifyFile file = lumo::LoadNotifyFile(lumo::Widen(line.substr(0, tab)));
    const std::string message = ReadAll(lumo::Widen(line.substr(tab + 1)));
    const auto zero = message.find('\0');
    const std::string title = message.substr(0, zero);
    const std::string content = zero == std::string::npos ? "" : message.substr(zero + 1);
    for (const auto& problem : file.settings.problems)
      std::fprintf(out, "%d\t设置\t%s\n", index, problem.c_str());
    if (file.settings.mail.configured) {
      const std::string r = lumo::SendMail(file.settings.mail, file.settings.mail.secret, title, content);
      std::fprintf(out, "%d\t邮件\t%s\n", index, r.empty() ? "sent" : r.c_str());
    }
    if (file.settings.web.configured) {
      const std::string r = lumo::SendWeb(file.settings.web, title, content);
      std::fprintf(out, "%d\t网址\t%s\n", index, r.empty() ? "sent" : r.c_str());
    }
    std::fflush(out);
    ++index;
  }
  return 0;
}

// The worker's queue against a server that accepts and never answers: the
// first notice hangs in its send; `count` more are posted meanwhile, and each
// Post returns while that send still hangs (the harness releases the server
// only after "posted"). The log lines go to RESULTS as they come.
CRITICAL_SECTION g_lock;
std::FILE* g_out = nullptr;

int RunQueue(const std::wstring& configPath, int count, const std::wstring& gatePath) {
  InitializeCriticalSection(&g_lock);
  auto log = [](const std::string& m) {
    EnterCriticalSection(&g_lock);
    std::fprintf(g_out, "log\t%s\n", m.c_str());
    std::fflush(g_out);
    LeaveCriticalSection(&g_lock);
  };
  lumo::Notifier notifier(configPath, log);
  notifier.Post(lumo::NotifyEvent::kCaptcha, "first", "hangs");
  // The harness creates the gate file once the server holds the connection.
  while (GetFileAttributesW(gatePath.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(20);
  for (int i = 0; i < count; ++i) notifier.Post(lumo::NotifyEvent::kTest, "t", std::to_string(i));
  // A second captcha within five minutes is held back.
  notifier.Post(lumo::NotifyEvent::kCaptcha, "second", "held back");
  log("posted");
  // The notifier's destructor waits for its worker, which ends after the
  // send in progress: the harness stops the server then.
  return 0;
}

}  // namespace

int main() {
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (argv == nullptr || argc < 3) return 1;
  g_out = _wfopen(argv[2], L"wb");
  if (g_out == nullptr) return 1;
  int code = 0;
  if (argc >= 6 && std::wstring(argv[3]) == L"queue")
    code = RunQueue(argv[1], _wtoi(argv[4]), argv[5]);
  else
    code = RunJobs(argv[1], g_out);
  std::fclose(g_out);
  return code;
}
