// LeakSanitizer's suppressions for the program that shows windows, in the
// sanitizer tree: the toolkit's fonts, which fontconfig keeps for the life
// of the process and the toolkit never hands back, and the loader's list of
// the X resize extension's dependencies, which the toolkit opens once the
// screen's first configuration event arrives and never closes.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:_dl_map_object_deps\n";
}
