/* A library for the loader's tests: an absolute address that needs
   relocating, zero-initialised data without raw bytes, and an entry point
   that reports what it was called with. */
#include <windows.h>

static int value = 4321;
/* volatile: read through the relocated pointer, not folded into the code. */
static int* volatile pointer = &value;
static char scratch[3 * 4096];
static HINSTANCE attachedInstance;
static volatile LONG* detachCounter;

__declspec(dllexport) const int* RelocatedPointer(void) { return pointer; }
__declspec(dllexport) int ReadThroughPointer(void) { return *pointer; }
__declspec(dllexport) char* Scratch(void) { return scratch; }
__declspec(dllexport) size_t ScratchSize(void) { return sizeof scratch; }
__declspec(dllexport) HINSTANCE AttachedInstance(void) { return attachedInstance; }
__declspec(dllexport) void CountDetachesIn(volatile LONG* counter) { detachCounter = counter; }

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) attachedInstance = instance;
  if (reason == DLL_PROCESS_DETACH && detachCounter != NULL) InterlockedIncrement(detachCounter);
  return TRUE;
}
