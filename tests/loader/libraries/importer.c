/* Imports from both test libraries, by name and by ordinal. */
__declspec(dllimport) int NamedValue(void);
__declspec(dllimport) int OrdinalValue(void);
__declspec(dllimport) int SecondValue(void);

__declspec(dllexport) int SumOfImports(void) { return NamedValue() + OrdinalValue() + SecondValue(); }
