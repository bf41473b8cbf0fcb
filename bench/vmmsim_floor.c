/* The least a per-cycle loop over Unicorn costs, as the floor for vmmsim's speed: the program's
 * loadable bytes at address 0, then per cycle write the inputs, start the entry function with a
 * fresh stack and an instruction limit, read the outputs. No counting, no checks, no trace.
 *
 *   vmmsim_floor BINARY IN_ADDRESS IN_SIZE OUT_ADDRESS OUT_SIZE INOUT_ADDRESS MEMORY_END CYCLES
 *                [unlimited] [changing]
 *
 * BINARY is objcopy -O binary of the example's ELF; MEMORY_END the end of .bss. The inputs are
 * the example's, as bench/vmmsim_speed.py's stimulus gives them to vmmsim: the first four bytes
 * step every 1000 cycles, or with "changing" take another value every cycle. With "unlimited"
 * the start has no instruction limit: Unicorn implements the limit with a hook on every
 * instruction, so this shows what the limit itself costs. Prints a checksum of the outputs, so
 * that the reads cannot be left out. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unicorn/unicorn.h>

#define STACK_BASE 0x20000000u
#define STACK_SIZE 8192u
#define RETURN_PAGE 0x30000000u

static uint64_t number(const char* text) { return strtoull(text, NULL, 0); }

int main(int argc, char** argv) {
  int unlimited = 0;
  int changing = 0;
  int usable = argc >= 9;
  for (int i = 9; i < argc; ++i) {
    if (strcmp(argv[i], "unlimited") == 0) {
      unlimited = 1;
    } else if (strcmp(argv[i], "changing") == 0) {
      changing = 1;
    } else {
      usable = 0;
    }
  }
  if (!usable) {
    fprintf(stderr,
            "usage: vmmsim_floor BINARY IN_ADDR IN_SIZE OUT_ADDR OUT_SIZE INOUT_ADDR END CYCLES "
            "[unlimited] [changing]\n");
    return 2;
  }
  FILE* file = fopen(argv[1], "rb");
  if (!file) {
    perror(argv[1]);
    return 1;
  }
  static unsigned char code[1 << 20];
  const size_t size = fread(code, 1, sizeof code, file);
  fclose(file);
  const uint32_t inputs = (uint32_t)number(argv[2]);
  const size_t inputsSize = (size_t)number(argv[3]);
  const uint32_t outputs = (uint32_t)number(argv[4]);
  const size_t outputsSize = (size_t)number(argv[5]);
  const uint32_t inOuts = (uint32_t)number(argv[6]);
  const uint64_t end = number(argv[7]);
  const uint64_t cycles = number(argv[8]);
  const size_t limit = unlimited ? 0 : 1000000;

  /* The cycle returns into a page of its own, where the emulation stops: an end address within
   * the program's page would cost Unicorn a third more per start. */
  const uint32_t stop = RETURN_PAGE;
  const uint32_t mapped = (uint32_t)((end + 1023) & ~1023ull);
  uc_engine* uc;
  if (uc_open(UC_ARCH_ARM, UC_MODE_THUMB | UC_MODE_MCLASS, &uc) != UC_ERR_OK) return 1;
  uc_ctl_set_cpu_model(uc, UC_CPU_ARM_CORTEX_M4);
  uc_mem_map(uc, 0, mapped, UC_PROT_ALL);
  uc_mem_write(uc, 0, code, size);
  uc_mem_map(uc, STACK_BASE, STACK_SIZE, UC_PROT_READ | UC_PROT_WRITE);
  uc_mem_map(uc, RETURN_PAGE, 1024, UC_PROT_EXEC);

  /* InOut.mode = 1 (limit) once, before the first cycle. */
  const unsigned char mode = 1;
  uc_mem_write(uc, inOuts, &mode, 1);
  unsigned char in[256] = {0};
  unsigned char out[256];
  uint64_t checksum = 0;
  for (uint64_t cycle = 0; cycle < cycles; ++cycle) {
    /* Inputs that change: a target velocity stepping every 1000 cycles (or every cycle), the
     * enable bit on, limitPercent 50, upTime 1. */
    const int32_t target =
        changing ? (int32_t)(cycle % 2000) - 1000 : (int32_t)((cycle / 1000) % 7) * 100;
    memcpy(in, &target, 4);
    in[10] = 0x0f; /* controlWord: enable operation */
    in[12] = 50;
    in[13] = 1; /* upTime */
    uc_mem_write(uc, inputs, in, inputsSize);
    uint32_t sp = STACK_BASE + STACK_SIZE;
    uint32_t lr = stop | 1;
    uc_reg_write(uc, UC_ARM_REG_SP, &sp);
    uc_reg_write(uc, UC_ARM_REG_LR, &lr);
    if (uc_emu_start(uc, 1, stop, 0, limit) != UC_ERR_OK) {
      fprintf(stderr, "cycle %llu failed\n", (unsigned long long)cycle);
      return 1;
    }
    uc_mem_read(uc, outputs, out, outputsSize);
    checksum += out[0];
  }
  printf("%llu cycles, checksum %llu\n", (unsigned long long)cycles, (unsigned long long)checksum);
  uc_close(uc);
  return 0;
}
