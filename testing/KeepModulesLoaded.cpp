// Linked into the test programs of the sanitizer builds: a shared library,
// once loaded, stays loaded until the process ends.
//
// The window and GL layers load and unload system libraries (the GL driver,
// X extensions) as each test opens and closes its window. The leak checker
// names a leak's module from the libraries mapped at exit, so an allocation
// made inside a library unloaded since then shows as "<unknown module>" and
// no suppression can match it; and its stop-the-world walk over each
// thread's TLS blocks can meet a block of an unloaded library and die.
// Unloading saves nothing in a short test process, so it is skipped.
extern "C" int dlclose(void*) { return 0; }
