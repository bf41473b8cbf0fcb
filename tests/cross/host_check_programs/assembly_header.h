// The target's barrier, in a header of the program's own.
#pragma once

inline void barrier() { __asm__ volatile("dmb" ::: "memory"); }  // fault: barrier
