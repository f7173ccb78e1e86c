// Our skin library, mapped from the executable's own bytes, skinning the
// windows of the thread that attached it and no others.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "startup/embedded_skin.h"
#include "startup/skin/skin_format.h"
#include "startup/skin/skin_library_win32.h"
#include "startup/skin_win32.h"
#include "tests/support/bitmap_words.h"

namespace {

constexpr wchar_t kClass[] = L"LumoSkinTestWindow";
constexpr UINT kPing = WM_APP + 1;

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kPing) return 42;
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterTestClass() {
  static const bool registered = [] {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = TestWindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClass;
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
}

// A top-level window with a label and an edit, created on the calling thread.
struct TestWindow {
  HWND parent = nullptr, label = nullptr, edit = nullptr;
  TestWindow() {
    RegisterTestClass();
    parent = CreateWindowExW(0, kClass, L"skin", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    label = CreateWindowExW(0, L"STATIC", L"label", WS_CHILD | WS_VISIBLE, 5, 5, 80, 20, parent, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 5, 30, 80, 20, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
  }
  ~TestWindow() { DestroyWindow(parent); }
};

// A colour message's answer: the brush's colour and the colours set on the DC.
struct Answer {
  COLORREF brush = CLR_INVALID, text = CLR_INVALID, background = CLR_INVALID;
  bool operator==(const Answer& o) const { return brush == o.brush && text == o.text && background == o.background; }
};

template <typename Send>
Answer Ask(Send send) {
  HDC dc = CreateCompatibleDC(nullptr);
  SetTextColor(dc, RGB(1, 2, 3));
  SetBkColor(dc, RGB(4, 5, 6));
  const LRESULT result = send(reinterpret_cast<WPARAM>(dc));
  Answer answer;
  LOGBRUSH brush = {};
  if (result != 0 && GetObjectW(reinterpret_cast<HBRUSH>(result), sizeof brush, &brush) == sizeof brush) {
    answer.brush = brush.lbColor;
  }
  answer.text = GetTextColor(dc);
  answer.background = GetBkColor(dc);
  DeleteDC(dc);
  return answer;
}

// What one window shows: its answers to the label's and the edit's colour
// messages, next to the system's own answers for the same window.
struct Look {
  Answer label, edit, systemLabel, systemEdit;
  COLORREF erased = CLR_INVALID;  // the top-level window's background
  LRESULT ping = 0;
  std::wstring labelText;
  bool skinned(const lumo::SkinColours& s) const {
    return label == Answer{s.windowBackground, s.windowText, s.windowBackground} &&
           edit == Answer{s.fieldBackground, s.fieldText, s.fieldBackground} && erased == s.windowBackground;
  }
  bool system() const { return label == systemLabel && edit == systemEdit && erased == GetSysColor(COLOR_BTNFACE); }
};

Look LookOf(const TestWindow& w) {
  Look look;
  look.label = Ask([&](WPARAM dc) { return SendMessageW(w.parent, WM_CTLCOLORSTATIC, dc, LPARAM(w.label)); });
  look.edit = Ask([&](WPARAM dc) { return SendMessageW(w.parent, WM_CTLCOLOREDIT, dc, LPARAM(w.edit)); });
  look.systemLabel = Ask([&](WPARAM dc) { return DefWindowProcW(w.parent, WM_CTLCOLORSTATIC, dc, LPARAM(w.label)); });
  look.systemEdit = Ask([&](WPARAM dc) { return DefWindowProcW(w.parent, WM_CTLCOLOREDIT, dc, LPARAM(w.edit)); });
  look.ping = SendMessageW(w.parent, kPing, 0, 0);
  // Erase into a small 32-bit bitmap and read back one pixel.
  BITMAPINFO info = lumo_test::TopDown32BitInfo(4, 4);
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SendMessageW(w.parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  look.erased = GetPixel(dc, 1, 1);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  wchar_t text[32] = {};
  GetWindowTextW(w.label, text, 32);
  look.labelText = text;
  return look;
}

// Runs `work` on a thread of its own, so that attaching leaves the test's
// main thread unskinned. Assertions stay on the main thread.
template <typename Work>
void OnNewThread(Work work) {
  std::thread thread(work);
  thread.join();
}

lumo::SkinColours ShippedSkin() {
  const auto skin = lumo::ParseSkin(lumo::kSkinData, lumo::kSkinDataSize);
  return skin ? *skin : lumo::SkinColours();
}

TEST(Skin, AttachSkinsTheCallingThreadsWindowsOnly) {
  ASSERT_GE(lumo::kSkinDataSize, 4u);
  ASSERT_EQ(std::memcmp(lumo::kSkinData, ".SHE", 4), 0);
  const lumo::SkinColours skin = ShippedSkin();
  ASSERT_NE(skin.windowBackground, GetSysColor(COLOR_BTNFACE)) << "the test could not tell the looks apart";

  bool attached = false;
  Look before, after, otherThread;
  OnNewThread([&] {
    TestWindow existing;
    attached = lumo::AttachEmbeddedSkin();
    TestWindow created;
    before = LookOf(existing);
    after = LookOf(created);
    OnNewThread([&] {
      TestWindow unattached;
      otherThread = LookOf(unattached);
    });
  });
  ASSERT_TRUE(attached);
  ASSERT_NE(lumo::skinLibrary, nullptr);
  for (const Look* look : {&before, &after}) {
    EXPECT_TRUE(look->skinned(skin)) << (look == &before ? "window from before the attach" : "window created after");
    EXPECT_EQ(look->ping, 42) << "other messages reach the window's own procedure";
    EXPECT_EQ(look->labelText, L"label");
  }
  EXPECT_TRUE(otherThread.system());
  EXPECT_FALSE(otherThread.skinned(skin));
}

TEST(Skin, RefusedDataLeavesTheSystemLook) {
  ASSERT_TRUE(lumo::MapSkinLibrary());
  auto attach = reinterpret_cast<lumo::SkinAttachResFunction>(
      lumo::FindImageExport(lumo::skinLibrary, lumo::kSkinAttachResName));
  ASSERT_NE(attach, nullptr);
  std::string wrongMagic(reinterpret_cast<const char*>(lumo::kSkinData), lumo::kSkinDataSize);
  wrongMagic[1] = 's';
  const struct {
    const char* name;
    const unsigned char* data;
    int size;
  } cases[] = {
      {"wrong magic", reinterpret_cast<const unsigned char*>(wrongMagic.data()), int(wrongMagic.size())},
      {"cut short", lumo::kSkinData, 10},
      {"negative size", lumo::kSkinData, -1},
      {"no data", nullptr, 0},
  };
  for (const auto& c : cases) {
    int result = -1;
    Look look;
    OnNewThread([&] {
      TestWindow window;
      result = attach(c.data, c.size, "", 0, 0, 0);
      look = LookOf(window);
    });
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_TRUE(look.system()) << c.name;
  }
}

TEST(Skin, UnmappingTheLibraryGivesTheWindowsBack) {
  // A copy of its own, so that releasing it leaves the process's skin alone.
  lumo::MappedImage* copy = lumo::MapImage(lumo::kSkinLibraryImage, lumo::kSkinLibraryImageSize);
  ASSERT_NE(copy, nullptr);
  auto attach = reinterpret_cast<lumo::SkinAttachResFunction>(lumo::FindImageExport(copy, lumo::kSkinAttachResName));
  ASSERT_NE(attach, nullptr);
  const lumo::SkinColours skin = ShippedSkin();
  int result = 0;
  Look skinned, released;
  OnNewThread([&] {
    TestWindow window;
    result = attach(lumo::kSkinData, int(lumo::kSkinDataSize), "", 0, 0, 0);
    skinned = LookOf(window);
    lumo::UnmapImage(copy);
    // The window's procedure must no longer point into the released range.
    released = LookOf(window);
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(skinned.skinned(skin));
  EXPECT_TRUE(released.system());
  EXPECT_EQ(released.ping, 42);
}

}  // namespace
