// keep_modules - a dlclose that unloads nothing, for leak checking.
//
// LeakSanitizer looks for unreachable memory when the process ends. Mesa's GLX loads its driver
// (swrast_dri.so) with dlopen and unloads it with dlclose when SDL closes the display; the blocks
// the driver keeps in its globals become unreachable at that moment, and since the driver's
// code is gone too, the report cannot even name it ("<unknown module>"), so no suppression can
// match it. Loaded with LD_PRELOAD, this dlclose stands in front of the C library's and leaves
// every library in place: the driver's globals still point at their blocks when the leak check
// runs, and anything that does leak is reported with the name of the library that allocated it.
extern "C" __attribute__((visibility("default"))) int dlclose(void* /*handle*/) { return 0; }
