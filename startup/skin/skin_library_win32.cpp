// The assistant's skin library. It is mapped from memory by our own loader,
// so it has no module handle, and its thread-local storage callbacks never
// run: state is plain globals behind one lock, and nothing here throws.
//
// Attaching skins the calling thread's windows: the ones it already has and,
// through a thread hook, every one it creates later. Each window is
// subclassed to answer the standard colour messages (and its background
// erase, for top-level windows with a class background) with the skin's
// colours; every other message goes to the window's own procedure unchanged.
#include <windows.h>

#include <type_traits>

#include "startup/skin/skin_format.h"
#include "startup/skin/skin_library_win32.h"

namespace {

constexpr wchar_t kOriginalProc[] = L"LumoSkin.OriginalProc";
constexpr int kMaxThreads = 32;

struct Brushes {
  HBRUSH window = nullptr;
  HBRUSH field = nullptr;
};

struct HookedThread {
  DWORD thread;
  HHOOK hook;
};

CRITICAL_SECTION lock;
lumo::SkinColours colours;
Brushes brushes;
HookedThread hooked[kMaxThreads];
int hookedCount = 0;

// Each skinned window's own procedure is also kept here: every message of a
// skinned window needs it, and under Wine reading the window's property is a
// round trip to the server each time. The property stays the record; a
// window that did not fit in the table is looked up there.
struct KnownProc {
  HWND window;
  LONG_PTR proc;
};
constexpr int kMaxKnownProcs = 512;
KnownProc knownProcs[kMaxKnownProcs];
int knownProcCount = 0;

void RememberProc(HWND window, LONG_PTR proc) {
  EnterCriticalSection(&lock);
  // A handle can come back for a new window after the old one went without
  // our hearing of it: the new window's entry replaces the old one's.
  int i = 0;
  while (i < knownProcCount && knownProcs[i].window != window) ++i;
  if (i < kMaxKnownProcs) {
    knownProcs[i] = {window, proc};
    if (i == knownProcCount) ++knownProcCount;
  }
  LeaveCriticalSection(&lock);
}

void ForgetProc(HWND window) {
  EnterCriticalSection(&lock);
  for (int i = 0; i < knownProcCount; ++i) {
    if (knownProcs[i].window == window) {
      knownProcs[i] = knownProcs[--knownProcCount];
      break;
    }
  }
  LeaveCriticalSection(&lock);
}

WNDPROC OriginalProc(HWND window) {
  LONG_PTR proc = 0;
  EnterCriticalSection(&lock);
  for (int i = 0; i < knownProcCount; ++i) {
    if (knownProcs[i].window == window) {
      proc = knownProcs[i].proc;
      break;
    }
  }
  LeaveCriticalSection(&lock);
  if (proc != 0) return reinterpret_cast<WNDPROC>(proc);
  return reinterpret_cast<WNDPROC>(GetPropW(window, kOriginalProc));
}

LRESULT CALLBACK SkinnedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

void Subclass(HWND window) {
  if (GetPropW(window, kOriginalProc) != nullptr) return;
  const LONG_PTR original = GetWindowLongPtrW(window, GWLP_WNDPROC);
  if (original == 0 || !SetPropW(window, kOriginalProc, reinterpret_cast<HANDLE>(original))) return;
  RememberProc(window, original);
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SkinnedProc));
}

void Unsubclass(HWND window) {
  HANDLE original = GetPropW(window, kOriginalProc);
  if (original == nullptr) return;
  // Only when nobody subclassed the window after us: otherwise their chain
  // still calls us and the procedure must stay ours.
  if (GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&SkinnedProc)) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    RemovePropW(window, kOriginalProc);
    ForgetProc(window);
  }
}

BOOL CALLBACK SubclassChild(HWND window, LPARAM thread) {
  if (GetWindowThreadProcessId(window, nullptr) == DWORD(thread)) Subclass(window);
  return TRUE;
}

BOOL CALLBACK SubclassTree(HWND window, LPARAM thread) {
  Subclass(window);
  EnumChildWindows(window, SubclassChild, thread);
  return TRUE;
}

BOOL CALLBACK UnsubclassChild(HWND window, LPARAM thread) {
  if (GetWindowThreadProcessId(window, nullptr) == DWORD(thread)) Unsubclass(window);
  return TRUE;
}

BOOL CALLBACK UnsubclassTree(HWND window, LPARAM thread) {
  Unsubclass(window);
  EnumChildWindows(window, UnsubclassChild, thread);
  return TRUE;
}

LRESULT Colour(WPARAM dc, COLORREF text, COLORREF background, HBRUSH brush) {
  SetTextColor(reinterpret_cast<HDC>(dc), text);
  SetBkColor(reinterpret_cast<HDC>(dc), background);
  return reinterpret_cast<LRESULT>(brush);
}

LRESULT CALLBACK SkinnedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const WNDPROC original = OriginalProc(window);
  if (original == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
      if (brushes.window != nullptr) {
        return Colour(wParam, colours.windowText, colours.windowBackground, brushes.window);
      }
      break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      if (brushes.field != nullptr) {
        return Colour(wParam, colours.fieldText, colours.fieldBackground, brushes.field);
      }
      break;
    case WM_ERASEBKGND:
      // Only where the system would have erased with the class brush anyway.
      if (brushes.window != nullptr && !(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) &&
          GetClassLongPtrW(window, GCLP_HBRBACKGROUND) != 0) {
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brushes.window);
        return 1;
      }
      break;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
      RemovePropW(window, kOriginalProc);
      ForgetProc(window);
      break;
  }
  return CallWindowProcW(original, window, message, wParam, lParam);
}

LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) Subclass(reinterpret_cast<HWND>(wParam));
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Hooks the calling thread once; false when the table is full or the hook fails.
bool HookCallingThread() {
  const DWORD thread = GetCurrentThreadId();
  for (int i = 0; i < hookedCount; ++i) {
    if (hooked[i].thread == thread) return true;
  }
  if (hookedCount == kMaxThreads) return false;
  HHOOK hook = SetWindowsHookExW(WH_CBT, CreationHook, nullptr, thread);
  if (hook == nullptr) return false;
  hooked[hookedCount++] = {thread, hook};
  return true;
}

void SetColours(const lumo::SkinColours& next) {
  Brushes old = brushes;
  colours = next;
  brushes.window = CreateSolidBrush(next.windowBackground);
  brushes.field = CreateSolidBrush(next.fieldBackground);
  if (old.window != nullptr) DeleteObject(old.window);
  if (old.field != nullptr) DeleteObject(old.field);
}

// Leaves every window as it was before the skin: the library's code is about
// to be released.
void RemoveSkin() {
  for (int i = 0; i < hookedCount; ++i) {
    UnhookWindowsHookEx(hooked[i].hook);
    EnumThreadWindows(hooked[i].thread, UnsubclassTree, LPARAM(hooked[i].thread));
  }
  hookedCount = 0;
  if (brushes.window != nullptr) DeleteObject(brushes.window);
  if (brushes.field != nullptr) DeleteObject(brushes.field);
  brushes = Brushes();
}

}  // namespace

extern "C" __declspec(dllexport) int WINAPI SkinH_AttachRes(const unsigned char* data, int size,
                                                            const char* /*password*/, int /*hue*/,
                                                            int /*saturation*/, int /*brightness*/) {
  if (size < 0) return 0;
  const std::optional<lumo::SkinColours> parsed = lumo::ParseSkin(data, size_t(size));
  if (!parsed) return 0;
  EnterCriticalSection(&lock);
  const bool ready = HookCallingThread();
  if (ready) SetColours(*parsed);
  LeaveCriticalSection(&lock);
  if (!ready) return 0;
  const DWORD thread = GetCurrentThreadId();
  EnumThreadWindows(thread, SubclassTree, LPARAM(thread));
  return 1;
}

static_assert(std::is_same_v<decltype(&SkinH_AttachRes), lumo::SkinAttachResFunction>,
              "the export and its callers must agree on the call");

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    InitializeCriticalSection(&lock);
  } else if (reason == DLL_PROCESS_DETACH) {
    RemoveSkin();
    DeleteCriticalSection(&lock);
  }
  return TRUE;
}
