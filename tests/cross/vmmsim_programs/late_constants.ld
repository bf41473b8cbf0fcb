/* A layout of one's own that puts the constants after the writable data and the mapped variables,
 * on the same page. The entry function comes first, as the controller needs. */
SECTIONS
{
  . = 0;
  .text : {
    *(.text.main .text.startup.main)
    *(.text .text.* .text.startup .text.startup.*)
  }
  .data : ALIGN(4) { *(.data .data.*) }
  .inputs : ALIGN(4) { KEEP(*(.inputs)) }
  .outputs : ALIGN(4) { KEEP(*(.outputs)) }
  .inoutputs : ALIGN(4) { KEEP(*(.inoutputs)) }
  .rodata : ALIGN(4) { *(.rodata .rodata.*) }
  .ARM.exidx : ALIGN(4) { *(.ARM.exidx .ARM.exidx.*) }
  .bss (NOLOAD) : ALIGN(4) { *(.bss .bss.* COMMON) }
}
