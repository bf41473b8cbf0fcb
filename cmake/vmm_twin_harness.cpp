// The run model of the controller for the host build of a user program (vmm_add_host_check()):
// vmmsim --host-twin starts this program and exchanges the program's structures with it through
// standard input and output. The process start has zeroed .bss, as the controller does once.
//
// It first writes "VMT1" and the sizes of In, Out and InOut (32 bits each, little-endian); then
// for each cycle it reads the bytes of In and InOut, calls the entry function and writes the bytes
// of Out and InOut. It ends when its input does.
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

int main() {
  unsigned char header[16] = {'V', 'M', 'T', '1'};
  putSize(header + 4, sizeof(In));
  putSize(header + 8, sizeof(Out));
  putSize(header + 12, sizeof(InOut));
  if (!writeAll(header, sizeof header)) return 1;
  // Copies, so that the program's own structures are only touched as the controller touches them.
  static unsigned char in[sizeof(In)];
  static unsigned char inOut[sizeof(InOut)];
  for (;;) {
    if (!readAll(in, sizeof in)) return 0;
    if (!readAll(inOut, sizeof inOut)) return 1;
    memcpy(&In, in, sizeof in);
    memcpy(&InOut, inOut, sizeof inOut);
    vmmTwinEntry();
    if (!writeAll(&Out, sizeof(Out)) || !writeAll(&InOut, sizeof(InOut))) return 1;
  }
}
