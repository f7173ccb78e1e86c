// Where the assistant's memory goes, part by part, weighed in this process
// under Wine: a console's template set, the stand-in's window (test
// equipment), the field hunt's sweep call (three captures and searches) on
// one thread and many times over, on threads that end, on threads that
// sweep at once, and on pool workers that stay. After each part the program
// reads its own private memory as Linux counts it (RssAnon in
// /proc/PID/status, as the soak and memory_bench read the assistant's) and
// the committed private memory Windows would count (VirtualQuery, region by
// region), and prints both with the growth the part brought.
//
//   memory_parts_bench.exe [--console xp|win7] [--calls N]     default xp, 200
//
// Run it in a Wine session of the 64-bit tree:
//   tools/wine/session.sh exec BUILD/win64 BUILD/win64/bin/memory_parts_bench.exe --console xp
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/field_sweep/sweep_fixture_win32.h"
#include "engine/thread_runtime.h"
#include "engine/worker_pool_win32.h"
#include "gamewindow/game_window_win32.h"
#include "input/input_device_win32.h"
#include "recognition/catalogue_win32.h"
#include "recognition/pixel_buffer_pool.h"
#include "routines/field_hunt.h"
#include "routines/game_win32.h"
#include "routines/speaker_win32.h"
#include "standin/standin_window_win32.h"
#include "tests/support/scenario_files.h"
#include "tools/soak/process_figures_win32.h"

using namespace lumo;

namespace {

constexpr double kMB = 1 << 20;

struct Reading {
  double rssAnonMB = -1;   // /proc/self/status RssAnon
  double committedMB = 0;  // committed private regions (VirtualQuery)
};

double CommittedPrivateMB() {
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const auto* address = static_cast<const char*>(system.lpMinimumApplicationAddress);
  const auto* last = static_cast<const char*>(system.lpMaximumApplicationAddress);
  double bytes = 0;
  MEMORY_BASIC_INFORMATION region;
  while (address < last && VirtualQuery(address, &region, sizeof region) == sizeof region) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) bytes += double(region.RegionSize);
    address = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
  }
  return bytes / kMB;
}

// This process's Linux process id. Wine's server opens the files a process
// names, so /proc/self would be the server: the id is looked up instead.
int unixPid = 0;

Reading Read() {
  Reading reading;
  // Wine maps the Unix root to Z:.
  const std::string status =
      lumo_test::ReadText(L"Z:\\proc\\" + std::to_wstring(unixPid) + L"\\status");
  const size_t at = status.find("\nRssAnon:");
  if (at != std::string::npos)
    reading.rssAnonMB = std::strtod(status.c_str() + at + 9, nullptr) / 1024.0;
  reading.committedMB = CommittedPrivateMB();
  return reading;
}

Reading last;

void Report(const char* part, int per = 0) {
  // Let ended threads finish leaving before the reading.
  Sleep(300);
  const Reading now = Read();
  char perText[64] = "";
  if (per > 0)
    std::snprintf(perText, sizeof perText, "  (%+.2f MB RssAnon each of %d)",
                  (now.rssAnonMB - last.rssAnonMB) / per, per);
  std::printf("%-58s RssAnon %6.1f MB (%+6.1f)  committed %6.1f MB (%+6.1f)%s\n", part,
              now.rssAnonMB, now.rssAnonMB - last.rssAnonMB, now.committedMB,
              now.committedMB - last.committedMB, perText);
  std::fflush(stdout);
  last = now;
}

// One sweep call from its start position: three captures and searches on
// the XP console, one capture and three searches on the WIN7+ one.
void SweepOnce(FieldTask& field) {
  field.step = 5;
  field.sweep_tick = 0;
  field.field_scan();
}

struct ThreadWork {
  FieldTask* field;
  int calls;
  HANDLE go;  // waited for before the first call (0: none)
};

DWORD WINAPI SweepThread(void* parameter) {
  auto* work = static_cast<ThreadWork*>(parameter);
  if (work->go) WaitForSingleObject(work->go, INFINITE);
  for (int i = 0; i < work->calls; ++i) SweepOnce(*work->field);
  return 0;
}

DWORD WINAPI WaitingThread(void* parameter) {
  WaitForSingleObject(static_cast<HANDLE>(parameter), INFINITE);
  return 0;
}

// Starts `count` threads running `work`, releases them at once and waits
// for all of them to end.
void RunThreads(int count, ThreadWork work) {
  work.go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::vector<HANDLE> threads;
  for (int i = 0; i < count; ++i)
    threads.push_back(CreateThread(nullptr, 0, SweepThread, &work, 0, nullptr));
  SetEvent(work.go);
  WaitForMultipleObjects(DWORD(threads.size()), threads.data(), TRUE, INFINITE);
  for (HANDLE t : threads) CloseHandle(t);
  CloseHandle(work.go);
}

}  // namespace

int main(int argc, char** argv) {
  bool win7 = false;
  int calls = 200;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--console") == 0) win7 = std::strcmp(argv[i + 1], "win7") == 0;
    else if (std::strcmp(argv[i], "--calls") == 0) calls = std::max(10, std::atoi(argv[i + 1]));
  }
  const ConsoleVariant variant = win7 ? ConsoleVariant::Win7 : ConsoleVariant::XP;
  std::printf("memory_parts_bench: %s console, the field hunt's sweep on a 1000 x 600 map\n",
              win7 ? "WIN7+" : "XP");
  unixPid = lumo_soak::FindUnixProcess("memory_parts_bench.exe");
  if (unixPid == 0) {
    std::fprintf(stderr, "memory_parts_bench: runs under Wine, and its process is not in /proc\n");
    return 2;
  }
  last = Read();
  Report("at start");

  // Threads that only wait: what a thread costs before it does anything.
  {
    constexpr int kThreads = 8;
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::vector<HANDLE> threads;
    for (int i = 0; i < kThreads; ++i)
      threads.push_back(CreateThread(nullptr, 0, WaitingThread, release, 0, nullptr));
    Report("8 threads that wait, alive", kThreads);
    SetEvent(release);
    WaitForMultipleObjects(DWORD(threads.size()), threads.data(), TRUE, INFINITE);
    for (HANDLE t : threads) CloseHandle(t);
    CloseHandle(release);
    Report("... ended");
  }

  const TemplateSet templates = BuildTemplateSet(variant);
  Report("the console's template set built");

  const std::wstring scenario = lumo_bench::WriteEmptyFieldMap();
  standin::WindowOptions options;
  options.scenarioPath = scenario;
  options.win7Console = win7;
  standin::Running standIn;
  std::string error;
  if (!standin::StartStandInThread(options, standIn, error)) {
    std::fprintf(stderr, "stand-in: %s\n", error.c_str());
    return 1;
  }
  Sleep(500);
  Report("the stand-in's window shown (test equipment)");

  GameWindowRecord& record = GameWindowOf(variant);
  record.window = standIn.game;
  record.SetBox(GetWindowBox(standIn.game));
  WindowGame windowGame(variant, templates, win7 ? win7InputDevice : xpInputDevice, record);
  lumo_bench::SearchOnlyGame game(windowGame);
  lumo_bench::QuietConsole console;
  FixedOptions chests = lumo_bench::ChestOptions();
  ThreadRuntime runtime;
  SystemSpeaker speaker;
  RoutineContext context{game, console, chests, runtime, speaker};
  FieldTask field(context);

  SweepOnce(field);
  Report("first sweep call, on the main thread");
  SweepOnce(field);
  Report("second sweep call, on the main thread");
  for (int i = 0; i < calls; ++i) SweepOnce(field);
  char text[96];
  std::snprintf(text, sizeof text, "%d more sweep calls, on the main thread", calls);
  Report(text);

  constexpr int kThreads = 8;
  for (int i = 0; i < kThreads; ++i) RunThreads(1, ThreadWork{&field, 1, nullptr});
  Report("a sweep call on each of 8 threads in turn (each ends)", kThreads);
  for (int i = 0; i < kThreads; ++i) RunThreads(1, ThreadWork{&field, 1, nullptr});
  Report("... 8 more such threads", kThreads);
  RunThreads(4, ThreadWork{&field, calls / 4, nullptr});
  std::snprintf(text, sizeof text, "4 threads sweeping at once, %d calls each (they end)", calls / 4);
  Report(text);
  RunThreads(4, ThreadWork{&field, calls / 4, nullptr});
  Report("... 4 more such threads");

  // The assistant's own pool: workers that stay after their work.
  {
    WorkerPool* pool = new WorkerPool(4, 600000);  // never destroyed, like the assistant's
    HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> done{0};
    for (int i = 0; i < 4; ++i)
      pool->Start([&] {
        WaitForSingleObject(go, INFINITE);
        SweepOnce(field);
        ++done;
      });
    SetEvent(go);
    while (done < 4 || pool->IdleCount() < 4) Sleep(10);
    Report("4 pool workers after a sweep call each, waiting", 4);
    done = 0;
    for (int i = 0; i < calls; ++i) {
      HANDLE finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
      pool->Start([&] {
        SweepOnce(field);
        SetEvent(finished);
      });
      WaitForSingleObject(finished, INFINITE);
      CloseHandle(finished);
    }
    while (pool->IdleCount() < 4) Sleep(10);
    std::snprintf(text, sizeof text, "%d sweep calls more through the pool", calls);
    Report(text);
    CloseHandle(go);
  }
  std::printf("idle pixel buffers in the pool: %d\n", IdlePixelBuffers());

  standin::StopStandInThread(standIn);
  DeleteFileW(scenario.c_str());
  Report("the stand-in stopped");
  return 0;
}
