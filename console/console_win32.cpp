#include "console/console_win32.h"

#include <commctrl.h>

#include <atomic>

#include "console/console_options.h"
#include "engine/log_lines.h"
#include "gamewindow/game_window_win32.h"
#include "platform/debug_report_win32.h"
#include "platform/host_window_win32.h"
#include "platform/text_conversion_win32.h"
#include "recognition/custom_templates_win32.h"

namespace lumo {

namespace {

constexpr wchar_t kConsoleClass[] = L"LumoConsoleWindow";
constexpr int kFirstControlId = 100;
constexpr int kProgramIcon = 1;  // the icon group in startup/assistant.rc
// Timer periods are set on the user-interface thread, whoever asks.
constexpr UINT kSetTimerMessage = WM_APP + 1;
// A log line and its selection in one message: from a worker thread each
// message wakes the user-interface thread.
constexpr UINT kAppendLineMessage = WM_APP + 2;

std::atomic<ConsoleWindow*> current{nullptr};
// One slot per console timer id (ConsoleTimer: 1, 4, 6 and 11).
constexpr WPARAM kTimerSlots = 12;
std::atomic<TimerWork> timerWork[kTimerSlots] = {};

int TimerIndex(ConsoleTimer timer) { return static_cast<int>(timer); }

DWORD StyleOf(ControlKind kind, bool startsGroup) {
  DWORD style = WS_CHILD | (startsGroup ? WS_GROUP : 0);
  switch (kind) {
    case ControlKind::CheckBox: return style | WS_TABSTOP | BS_AUTOCHECKBOX;
    case ControlKind::Radio: return style | WS_TABSTOP | BS_AUTORADIOBUTTON;
    case ControlKind::Button: return style | WS_TABSTOP | BS_PUSHBUTTON;
    // Labels keep to one line: a caption a little wider than its label is
    // clipped at the edge rather than wrapped out of sight.
    case ControlKind::Label: return style | SS_LEFTNOWORDWRAP;
    case ControlKind::Edit: return style | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
    case ControlKind::Combo: return style | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    case ControlKind::GroupBox: return style | BS_GROUPBOX;
    case ControlKind::ListBox:
      return style | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY;
    case ControlKind::Tab: return style;
  }
  return style;
}

const wchar_t* ClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::CheckBox:
    case ControlKind::Radio:
    case ControlKind::Button:
    case ControlKind::GroupBox: return L"BUTTON";
    case ControlKind::Label: return L"STATIC";
    case ControlKind::Edit: return L"EDIT";
    case ControlKind::Combo: return L"COMBOBOX";
    case ControlKind::ListBox: return L"LISTBOX";
    case ControlKind::Tab: return WC_TABCONTROLW;
  }
  return L"STATIC";
}

// The index of a control the caller names; -1, reported once in the debug
// output, for a name the layout does not have (a misspelt name in the code).
int KnownControlIndex(const std::string& name) {
  const auto& all = ConsoleControls();
  for (size_t i = 0; i < all.size(); ++i) {
    if (name == all[i].name) return static_cast<int>(i);
  }
  ReportOnce("the console has no control named \"" + name + "\"");
  return -1;
}

}  // namespace

void SetTimerWork(ConsoleTimer timer, TimerWork work) {
  timerWork[TimerIndex(timer)].store(work, std::memory_order_relaxed);
}

ConsoleWindow* ConsoleWindow::Current() { return current.load(std::memory_order_relaxed); }

ConsoleWindow* ConsoleWindow::Create(ConsoleVariant variant) {
  INITCOMMONCONTROLSEX common = {sizeof common, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES |
                                                    ICC_WIN95_CLASSES};
  InitCommonControlsEx(&common);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kConsoleClass;
  // The program's own icon (resource 1) in the title bar and the tray; a
  // program without one gets the system's.
  wc.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON,
                                           GetSystemMetrics(SM_CXICON),
                                           GetSystemMetrics(SM_CYICON), LR_SHARED));
  wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON,
                                             GetSystemMetrics(SM_CXSMICON),
                                             GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  RegisterClassExW(&wc);  // fails harmlessly when already registered

  auto* console = new ConsoleWindow(variant);
  std::wstring title = Widen(ConsoleTitle(variant));
  HWND window = CreateWindowExW(0, kConsoleClass, title.c_str(),
                                WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                kConsoleLeft, kConsoleTop, kConsoleWidth, kConsoleHeight, nullptr,
                                nullptr, instance, console);
  if (!window) {
    delete console;
    return nullptr;
  }
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  return console;
}

LRESULT CALLBACK ConsoleWindow::Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  ConsoleWindow* self = nullptr;
  if (message == WM_NCCREATE) {
    self = static_cast<ConsoleWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  } else {
    self = reinterpret_cast<ConsoleWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  }
  return self ? self->Handle(message, w, l) : DefWindowProcW(window, message, w, l);
}

LRESULT ConsoleWindow::Handle(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_CREATE:
      current.store(this, std::memory_order_relaxed);
      CreateControls();
      SetTimerPeriod(ConsoleTimer::Follow, 200);
      StartGameWindowSearchThread(variant_, *this);
      templates_ = BuildTemplateSet(variant_);
      for (const std::string& line :
           ApplyCustomTemplates(templates_, CustomTemplateFolder()).LogLines()) {
        AppendClockLine(line);
      }
      ShowPage(kPageDaily);
      return 0;
    case kSetTimerMessage:
      if (l > 0) {
        SetTimer(window_, w, static_cast<UINT>(l), nullptr);
      } else {
        KillTimer(window_, w);
      }
      return 0;
    case kAppendLineMessage:
      SendMessageW(Control("列表框1"), LB_ADDSTRING, 0, l);
      if (static_cast<int>(w) != kKeepSelection) SetLogSelection(static_cast<int>(w));
      return 0;
    case WM_TIMER:
      if (w == static_cast<WPARAM>(ConsoleTimer::Follow)) {
        FollowHost();
      } else if (w < kTimerSlots) {
        if (TimerWork work = timerWork[w].load(std::memory_order_relaxed)) work();
      }
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(l);
      if (header->hwndFrom == tab_ && header->code == TCN_SELCHANGE) {
        ShowPage(static_cast<int>(SendMessageW(tab_, TCM_GETCURSEL, 0, 0)) + 1);
      }
      return 0;
    }
    case WM_COMMAND:
      if (l != 0) mirror_.Notified(reinterpret_cast<HWND>(l), HIWORD(w));
      if (HIWORD(w) == BN_CLICKED && reinterpret_cast<HWND>(l) == Control("按钮2")) {
        StartGameWindowSearch(variant_, *this);
      }
      return 0;
    case WM_CTLCOLORSTATIC:
      // Labels, check boxes and radio buttons lie on the white tab page.
      SetBkColor(reinterpret_cast<HDC>(w), GetSysColor(COLOR_WINDOW));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_DESTROY:
      // Closing the console ends the assistant.
      KillTimer(window_, static_cast<UINT_PTR>(ConsoleTimer::Follow));
      closed_.store(true, std::memory_order_relaxed);
      current.store(nullptr, std::memory_order_relaxed);
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window_, message, w, l);
}

void ConsoleWindow::CreateControls() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  font_ = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_DONTCARE, L"宋体");
  // The tab control lies beneath the page controls, which are its siblings,
  // so it must not paint over them.
  tab_ = CreateWindowExW(0, WC_TABCONTROLW, L"",
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_FIXEDWIDTH, 0, 0, 496, 248,
                         window_, nullptr, instance, nullptr);
  SendMessageW(tab_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
  // Six headers of two characters end before the window-level check box at x 308.
  SendMessageW(tab_, TCM_SETITEMSIZE, 0, MAKELPARAM(48, 20));
  for (int i = 0; i < kPageCount; ++i) {
    std::wstring caption = Widen(kPageCaptions[i]);
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = &caption[0];
    SendMessageW(tab_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }

  const auto& all = ConsoleControls();
  controls_.assign(all.size(), nullptr);
  ControlKind previous = ControlKind::Tab;
  const char* previousGroup = nullptr;
  for (size_t i = 0; i < all.size(); ++i) {
    const ControlDef& def = all[i];
    ControlRect r = PlacedRect(def, variant_);
    // Radio buttons that follow each other in one box (or outside boxes)
    // form one choice; any other control ends it.
    bool startsGroup = def.kind != ControlKind::Radio || previous != ControlKind::Radio ||
                       (def.group == nullptr) != (previousGroup == nullptr);
    DWORD style = StyleOf(def.kind, startsGroup);
    if (def.page == kWindowLevel) style |= WS_VISIBLE;
    int height = def.kind == ControlKind::Combo ? r.height + 160 : r.height;  // with its drop-down
    std::wstring text = Widen(ControlText(def, variant_));
    HWND control = CreateWindowExW(0, ClassOf(def.kind), text.c_str(), style, r.x, r.y, r.width,
                                   height, window_,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + i)),
                                   instance, nullptr);
    if (!control) ReportFailedCall("CreateWindowEx (console control)");
    controls_[i] = control;
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    if (def.checked) SendMessageW(control, BM_SETCHECK, BST_CHECKED, 0);
    if (def.kind == ControlKind::Combo) {
      for (const std::string& item : ComboItems(def)) {
        std::wstring wide = Widen(item);
        SendMessageW(control, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
      }
      SendMessageW(control, CB_SETCURSEL, 0, 0);
    }
    previous = def.kind;
    previousGroup = def.group;
  }
  mirror_.Watch(controls_.data(), controls_.size(), options_);
  options_.SetView(this);
  // The window-level controls sit on the tab control's header row.
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].page == kWindowLevel) {
      SetWindowPos(controls_[i], HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
  }

  balloon_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                             instance, nullptr);
  TTTOOLINFOW tool = {};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = window_;
  tool.lpszText = const_cast<wchar_t*>(L"");
  SendMessageW(balloon_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

HWND ConsoleWindow::Control(const std::string& name) const {
  int index = KnownControlIndex(name);
  if (index < 0) return nullptr;
  // Before the controls exist (a call during creation) there is none yet.
  return static_cast<size_t>(index) < controls_.size() ? controls_[index] : nullptr;
}

int ConsoleWindow::CurrentPage() const {
  return static_cast<int>(SendMessageW(tab_, TCM_GETCURSEL, 0, 0)) + 1;
}

void ConsoleWindow::ShowPage(int page) {
  SendMessageW(tab_, TCM_SETCURSEL, page - 1, 0);
  const auto& all = ConsoleControls();
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i].page == kWindowLevel) continue;
    bool shown = all[i].page == page && !HiddenOnVariant(all[i], variant_);
    ShowWindow(controls_[i], shown ? SW_SHOWNA : SW_HIDE);
  }
}

void ConsoleWindow::ShowBalloonTip(const std::string& text, int x, int y) {
  std::wstring wide = Widen(text);
  TTTOOLINFOW tool = {};
  tool.cbSize = sizeof tool;
  tool.hwnd = window_;
  tool.lpszText = &wide[0];
  SendMessageW(balloon_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(balloon_, TTM_TRACKPOSITION, 0, MAKELPARAM(x, y));
  SendMessageW(balloon_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
}

std::string ConsoleWindow::Title() {
  int length = GetWindowTextLengthW(window_);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  int n = GetWindowTextW(window_, &text[0], length + 1);
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return Narrow(text);
}

void ConsoleWindow::SetTitle(const std::string& title) {
  SetWindowTextW(window_, Widen(title).c_str());
}

std::string ConsoleWindow::NormalTitle() { return ConsoleTitle(variant_); }

bool ConsoleWindow::IsOpen() { return !closed_.load(std::memory_order_relaxed); }

bool ConsoleWindow::OnUiThread() const {
  return GetCurrentThreadId() == GetWindowThreadProcessId(window_, nullptr);
}

// A control read from another thread answers from the options model (a
// control without an option as an unchecked one without a selection); on
// the user-interface thread the control itself answers.
bool ConsoleWindow::IsChecked(const std::string& control) {
  const int slot = OptionSlotOf(control);
  if (!OnUiThread()) {
    if (slot >= 0) return options_.Value(slot).checked;
    KnownControlIndex(control);  // a misspelt name is reported
    return false;
  }
  HWND c = Control(control);
  return c != nullptr && SendMessageW(c, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void ConsoleWindow::ShowRunState(bool running) {
  SetText(kStartButton, running ? kRunRunning : kRunStopped);
}

int ConsoleWindow::ComboIndex(const std::string& control) {
  const int slot = OptionSlotOf(control);
  if (!OnUiThread()) {
    if (slot >= 0) return options_.Value(slot).index;
    KnownControlIndex(control);
    return 0;
  }
  HWND c = Control(control);
  return c != nullptr ? static_cast<int>(SendMessageW(c, CB_GETCURSEL, 0, 0)) : -1;
}

// Any control's text read from another thread (a caption, a label, an
// edit's text) answers from the mirror's copy.
std::string ConsoleWindow::Text(const std::string& control) {
  const int index = KnownControlIndex(control);
  if (index < 0) return std::string();
  if (!OnUiThread()) return mirror_.Text(static_cast<size_t>(index));
  HWND c = controls_.size() > static_cast<size_t>(index) ? controls_[static_cast<size_t>(index)] : nullptr;
  if (c == nullptr) return std::string();
  const int length = static_cast<int>(SendMessageW(c, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
  const int n = static_cast<int>(SendMessageW(c, WM_GETTEXT, static_cast<WPARAM>(length + 1),
                                              reinterpret_cast<LPARAM>(&text[0])));
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return Narrow(text);
}

void ConsoleWindow::ShowOption(int slot, const OptionValue& value) { mirror_.Show(slot, value); }

void ConsoleWindow::ShowLabel(const char* label, const std::string& text) { SetText(label, text); }

void ConsoleWindow::SetText(const std::string& control, const std::string& text) {
  if (HWND c = Control(control)) {
    std::wstring wide = Widen(text);
    SendMessageW(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  }
}

void ConsoleWindow::AppendLine(const std::string& line, int selection) {
  std::wstring wide = Widen(line);
  SendMessageW(window_, kAppendLineMessage, static_cast<WPARAM>(selection),
               reinterpret_cast<LPARAM>(wide.c_str()));
}

void ConsoleWindow::AppendClockLine(const std::string& message, int selection) {
  AppendLine(ClockLine(CurrentLocalTime(), message), selection);
}

void ConsoleWindow::AppendDateTimeLine(const std::string& message, int selection) {
  AppendLine(DateTimeText(CurrentLocalTime()) + message, selection);
}

void ConsoleWindow::SetLogSelection(int index) {
  HWND list = Control("列表框1");
  int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  // The list box itself would clear the selection for an index past the end.
  int line = EffectiveSelection(index, count);
  if (line >= 0) SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
}

void ConsoleWindow::SetTimerPeriod(ConsoleTimer timer, unsigned milliseconds) {
  PostMessageW(window_, kSetTimerMessage, static_cast<WPARAM>(TimerIndex(timer)),
               static_cast<LPARAM>(milliseconds));
}

void ConsoleWindow::FollowHost() {
  WindowBox box = GetWindowBox(HostWindow.load(std::memory_order_relaxed));
  // Five times a second for as long as the program runs: a console already
  // in place is not moved again.
  RECT now = {};
  if (!GetWindowRect(window_, &now) || now.left != box.left || now.top != box.top + 130) {
    SetWindowPos(window_, nullptr, box.left, box.top + 130, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  HWND start = StartWindow.load(std::memory_order_relaxed);
  if (start && IsWindowVisible(start)) ShowWindow(start, SW_HIDE);
}

}  // namespace lumo
