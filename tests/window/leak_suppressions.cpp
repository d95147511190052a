// The font configuration library keeps its caches for the life of the
// process; a widget test that lays out text would otherwise fail the leak
// check on them. On an X server the platform also opens the desktop's
// message bus, whose library keeps a buffer of its own until the end.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libdbus-1.so\n"; }
