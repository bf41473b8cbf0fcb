# Commands for gdb attached to vmmsim --gdb: source this file, then "cycle N" runs to the start
# of cycle N and "break-cycle N" stops a continue there.
#
# gdb keeps the registers it has read across a monitor command, so after vmmsim moves to another
# cycle it would show the old PC: each command flushes them once vmmsim is there.

define cycle
  if $argc == 0
    monitor cycle
  else
    monitor cycle $arg0
    maintenance flush register-cache
    frame
  end
end
document cycle
Print the current cycle, or with N run to the start of cycle N.
end

define break-cycle
  monitor break-cycle $arg0
end
document break-cycle
Stop at the start of cycle N when a continue gets there.
end
