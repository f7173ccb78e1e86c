/* Refuses the process attach after its imports have been loaded. */
#include <windows.h>

__declspec(dllimport) int NamedValue(void);

__declspec(dllexport) int UsesImport(void) { return NamedValue(); }

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reserved;
  return reason == DLL_PROCESS_ATTACH ? FALSE : TRUE;
}
