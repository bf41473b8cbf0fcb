// The run model of the controller for the host build of a user program (vmm_add_host_check()):
// vmmsim --host-twin starts this program and exchanges the program's structures with it through
// standard input and output. The process start has zeroed .bss, as the controller does once.
//
// It first writes "VMT1" and the sizes of In, Out and InOut (32 bits each, little-endian); then
// for each cycle it reads a 'C' and the bytes of In and InOut, calls the entry function and writes
// the bytes of Out and InOut. It ends when its input does.
#include <stdint.h>
#include <string.h>
#include <unistd.h>

#include "mapping.h"

// The entry function of the user program, renamed for the link so that this file has main.
extern "C" void vmmTwinEntry();

namespace {

bool readAll(void* place, size_t size) {
  unsigned char* bytes = static_cast<unsigned char*>(place);
  while (size > 0) {
    const ssize_t got = read(0, bytes, size);
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

bool writeAll(const void* place, size_t size) {
  const unsigned char* bytes = static_cast<const unsigned char*>(place);
  while (size > 0) {
    const ssize_t written = write(1, bytes, size);
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

void putSize(unsigned char* place, uint32_t size) {
  for (int i = 0; i < 4; ++i) place[i] = static_cast<unsigned char>(size >> (8 * i));
}

}  // namespace

// A report names the user's code from the first line, the call stack below it; leaks are no
// concern of a control program that never frees.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }

// A structure that mapping.h does not declare (no statement of its direction) has no bytes.
#if VMM_TWIN_HAS_IN
#define VMM_TWIN_IN_BYTES (&In), sizeof(In)
#else
#define VMM_TWIN_IN_BYTES nullptr, 0
#endif
#if VMM_TWIN_HAS_OUT
#define VMM_TWIN_OUT_BYTES (&Out), sizeof(Out)
#else
#define VMM_TWIN_OUT_BYTES nullptr, 0
#endif
#if VMM_TWIN_HAS_INOUT
#define VMM_TWIN_INOUT_BYTES (&InOut), sizeof(InOut)
#else
#define VMM_TWIN_INOUT_BYTES nullptr, 0
#endif

namespace {

struct Bytes {
  void* place;
  size_t size;
};

}  // namespace

int main() {
  const Bytes in = {VMM_TWIN_IN_BYTES};
  const Bytes out = {VMM_TWIN_OUT_BYTES};
  const Bytes inOut = {VMM_TWIN_INOUT_BYTES};
  unsigned char header[16] = {'V', 'M', 'T', '1'};
  putSize(header + 4, static_cast<uint32_t>(in.size));
  putSize(header + 8, static_cast<uint32_t>(out.size));
  putSize(header + 12, static_cast<uint32_t>(inOut.size));
  if (!writeAll(header, sizeof header)) return 1;
  for (;;) {
    // Each cycle begins with a 'C', so that the end of the input shows whatever the sizes.
    unsigned char command = 0;
    if (!readAll(&command, 1)) return 0;
    if (command != 'C' || !readAll(in.place, in.size)) return 1;
    if (!readAll(inOut.place, inOut.size)) return 1;
    vmmTwinEntry();
    if (!writeAll(out.place, out.size) || !writeAll(inOut.place, inOut.size)) return 1;
  }
}
