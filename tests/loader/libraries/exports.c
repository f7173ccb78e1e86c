/* Exports for the import tests: one by name, one by ordinal only. */
int NamedValue(void) { return 101; }
int OrdinalValue(void) { return 707; }
