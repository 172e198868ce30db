// fontconfig keeps its configuration and caches for the life of the process; under
// LeakSanitizer that reads as a leak at exit. The sanitizer asks the program for these rules, so
// they hold however a program is started. Every program of the build (the runner, the tests and
// each fuzz target) links this one definition.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
