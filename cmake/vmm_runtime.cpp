// The system hooks of the C library, compiled into every VMM program by vmm_add_program(). A VMM
// program has no heap, no console, no files, no clock and no way to stop: each hook sits in a
// section of its own below .vmm_forbidden, which the layout asserts to be empty. The link drops a
// hook that nothing reachable from the entry function calls, so a program fails only when it
// really uses one; the link launcher then says which call of the program leads there.
//
// Shipped as source and built with the program's own flags, so that it fits any -mcpu; defined
// here, in an object of the program, the hooks win over any library that would stub them out.

#include <stddef.h>

#define VMM_FORBIDDEN(name) __attribute__((section(".vmm_forbidden." #name)))

extern "C" {

struct stat;
struct timeval;
struct tms;

VMM_FORBIDDEN(_sbrk) void* _sbrk(ptrdiff_t) { return reinterpret_cast<void*>(-1); }

VMM_FORBIDDEN(_write) int _write(int, const void*, size_t) { return -1; }
VMM_FORBIDDEN(_read) int _read(int, void*, size_t) { return -1; }
VMM_FORBIDDEN(_open) int _open(const char*, int, ...) { return -1; }
VMM_FORBIDDEN(_close) int _close(int) { return -1; }
VMM_FORBIDDEN(_lseek) long _lseek(int, long, int) { return -1; }
VMM_FORBIDDEN(_fstat) int _fstat(int, struct stat*) { return -1; }
VMM_FORBIDDEN(_stat) int _stat(const char*, struct stat*) { return -1; }
VMM_FORBIDDEN(_isatty) int _isatty(int) { return 0; }
VMM_FORBIDDEN(_link) int _link(const char*, const char*) { return -1; }
VMM_FORBIDDEN(_unlink) int _unlink(const char*) { return -1; }
VMM_FORBIDDEN(_gettimeofday) int _gettimeofday(struct timeval*, void*) { return -1; }
VMM_FORBIDDEN(_times) long _times(struct tms*) { return -1; }
VMM_FORBIDDEN(_fork) int _fork() { return -1; }
VMM_FORBIDDEN(_execve) int _execve(const char*, char* const*, char* const*) { return -1; }
VMM_FORBIDDEN(_wait) int _wait(int*) { return -1; }
VMM_FORBIDDEN(_kill) int _kill(int, int) { return -1; }
VMM_FORBIDDEN(_getpid) int _getpid() { return 1; }

VMM_FORBIDDEN(_exit) void _exit(int) { __builtin_trap(); }
VMM_FORBIDDEN(abort) void abort() { __builtin_trap(); }
VMM_FORBIDDEN(__assert_func) void __assert_func(const char*, int, const char*, const char*) {
  __builtin_trap();
}

// The handle that registrations of static objects' destructors name. Such a destructor never
// runs, since the program never ends; registering it is harmless. Without startup files nothing
// else defines the handle.
__attribute__((visibility("hidden"))) void* __dso_handle = nullptr;

}  // extern "C"
