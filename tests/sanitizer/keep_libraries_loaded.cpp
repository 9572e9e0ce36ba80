// Linked into the sanitizer builds only. Libraries that the GL and sound stacks load at run
// time are unloaded again before the leak check runs, and a leak inside an unloaded library
// has no name to report or suppress. Keeping every library loaded lets tests/lsan.supp name
// the system libraries whose leaks are not ours, and leaves our own leaks reported.
extern "C" int dlclose(void*) { return 0; }
