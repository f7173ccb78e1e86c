// Pictures of a window as it shows now, kept in memory and saved as PNG
// files, and PNG files read back for the picture check. The PNG coder is the
// one Windows carries (GDI+, from Windows XP on), loaded when the first
// picture is saved or read, so that the program still starts where it is
// missing and only the saving or reading fails.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lumo {

struct WindowPicture {
  int32_t width = 0, height = 0;
  // 0x00RRGGBB, top row first, the window's own colours (not masked).
  std::vector<uint32_t> pixels;
};

// The window's whole area as it paints itself now (also while covered);
// false when it cannot be captured (gone, minimised or not answering).
bool CaptureWindowPicture(HWND window, WindowPicture& picture);

// Writes the picture as a PNG file; false when GDI+ is missing or the file
// cannot be written.
bool SavePng(const WindowPicture& picture, const std::wstring& path);

// Reads a PNG file (any picture GDI+ decodes) into `picture`, its colours
// as they are; false when GDI+ is missing or the file cannot be decoded.
bool LoadPng(const std::wstring& path, WindowPicture& picture);

}  // namespace lumo
