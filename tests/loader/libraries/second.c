/* A second import library, so that a failure can follow a successful load. */
__declspec(dllexport) int SecondValue(void) { return 202; }
