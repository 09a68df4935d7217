// The settings of AddressSanitizer and its leak check for every program of ours. The runtime looks them up by name,
// which would never pull them out of a static library, so each program is linked with this file, and only when it is
// built with the sanitizer.

// Graphics drivers keep tables in their globals, which would read as leaks once the driver was unloaded.
extern "C" int dlclose(void*) noexcept {
    return 0;
}

// The software driver compiles shaders with a library whose thread-local data is allocated on first use. The
// sanitizer's runtime guesses where such a block begins from the 16 bytes before it, and where the block lands 16 bytes
// into a page those bytes are the allocator's own header: the leak check at exit then scans from a small number and
// crashes. Without the guess nothing is lost, since blocks that the dynamic linker allocates are scanned as roots.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

// SDL asks the desktop over D-Bus to keep the screen awake, and that library drops a buffer on the way.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so";
}
