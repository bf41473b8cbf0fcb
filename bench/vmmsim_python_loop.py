#!/usr/bin/python3
"""The same per-cycle loop as vmmsim_floor.c, over Debian's python3-unicorn: the reference that
vmmsim should be at least twice as fast as.

Usage: /usr/bin/python3 bench/vmmsim_python_loop.py BINARY IN_ADDR IN_SIZE OUT_ADDR OUT_SIZE INOUT_ADDR END CYCLES
"""

import struct
import sys

from unicorn import UC_ARCH_ARM, UC_MODE_MCLASS, UC_MODE_THUMB, UC_PROT_EXEC, Uc
from unicorn.arm_const import UC_ARM_REG_LR, UC_ARM_REG_SP, UC_CPU_ARM_CORTEX_M4

STACK_BASE = 0x20000000
STACK_SIZE = 8192
RETURN_PAGE = 0x30000000  # the cycle returns here, a page of its own


def main():
    binary = sys.argv[1]
    in_addr, in_size, out_addr, out_size, inout_addr, end, cycles = (
        int(v, 0) for v in sys.argv[2:9])
    with open(binary, "rb") as f:
        code = f.read()
    stop = RETURN_PAGE
    mapped = (end + 1023) & ~1023
    uc = Uc(UC_ARCH_ARM, UC_MODE_THUMB | UC_MODE_MCLASS)
    uc.ctl_set_cpu_model(UC_CPU_ARM_CORTEX_M4)
    uc.mem_map(0, mapped)
    uc.mem_write(0, code)
    uc.mem_map(STACK_BASE, STACK_SIZE)
    uc.mem_map(RETURN_PAGE, 1024, UC_PROT_EXEC)
    uc.mem_write(inout_addr, b"\x01")  # InOut.mode = 1 (limit), once
    inputs = bytearray(in_size)
    inputs[10] = 0x0F  # controlWord: enable operation
    inputs[12] = 50  # limitPercent
    inputs[13] = 1  # upTime
    checksum = 0
    for cycle in range(cycles):
        struct.pack_into("<i", inputs, 0, (cycle // 1000) % 7 * 100)
        uc.mem_write(in_addr, bytes(inputs))
        uc.reg_write(UC_ARM_REG_SP, STACK_BASE + STACK_SIZE)
        uc.reg_write(UC_ARM_REG_LR, stop | 1)
        uc.emu_start(1, stop, 0, 1000000)
        checksum += uc.mem_read(out_addr, out_size)[0]
    print("%d cycles, checksum %d" % (cycles, checksum))


if __name__ == "__main__":
    main()
