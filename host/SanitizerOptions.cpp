// Defaults for the sanitizers of the sanitizer tree's programs, compiled
// into each of them there.

// A sanitizer's verdict must not pass for the host's "the import failed"
// (exit code 1), which the command tests expect of many files.
extern "C" const char* __asan_default_options()
{
    return "exitcode=86";
}

// The stand-in host unloads the module after each import. A module that has
// thrown has its own thread-local block (the C++ runtime's exception
// globals), and LeakSanitizer in GCC 12 follows the unloaded module's
// thread-local pointers and crashes ("Tracer caught signal 11"), so
// thread-local storage is left out of its roots. The thread-local blocks
// then fall under LeakSanitizer's own suppression, which it would list.
extern "C" const char* __lsan_default_options()
{
    return "use_tls=0:print_suppressions=0";
}
