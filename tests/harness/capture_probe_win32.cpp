// A stand-in for the assistant in harness tests: a separate program that
// finds the Flash-chain game window, captures it with the render request and
// writes one pixel's colour to a file ("RRGGBB"), then waits to be ended.
//
//   capture_probe.exe OUTPUT_FILE X Y
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  const wchar_t* chain[] = {L"_New_ActiveWnd", L"ActiveXWnd", L"Shell Embedding",
                            L"Shell DocObject View", L"Internet Explorer_Server",
                            L"MacromediaFlashPlayerActiveX"};
  int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
  HWND game = nullptr;
  for (int attempt = 0; attempt < 400 && !game; ++attempt) {
    HWND w = FindWindowW(L"_New_Lumo", nullptr);
    for (const wchar_t* cls : chain) w = w ? FindWindowExW(w, nullptr, cls, nullptr) : nullptr;
    game = w;
    if (!game) Sleep(50);
  }
  if (!game) return 3;

  RECT r;
  GetWindowRect(game, &r);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top);
  HGDIOBJ old = SelectObject(mem, bmp);
  BOOL printed = PrintWindow(game, mem, 0);
  COLORREF c = GetPixel(mem, x, y);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);

  FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 4;
  std::fprintf(out, "%s %02X%02X%02X\n", printed ? "printed" : "failed", GetRValue(c), GetGValue(c),
               GetBValue(c));
  std::fclose(out);
  for (;;) Sleep(1000);   // the stand-in lives in this process: stay until ended
}
