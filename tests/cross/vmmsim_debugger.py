"""vmmsim's debugger server driven by the real client (gdb-multiarch -batch) and, for what gdb does
not send on its own (Ctrl-C, malformed packets, a client that goes away), by a raw client.

Each vmmsim listens on port 0 and reports the port it got; every process has a time limit.
"""

import os
import re
import socket
import subprocess
import tempfile
import threading
import time

TIME_LIMIT = 60
WAITING = re.compile(r"vmmsim: waiting for the debugger on 127\.0\.0\.1:(\d+)\n")
GDB = "gdb-multiarch"


class Vmmsim:
    """A vmmsim run in the background; its standard output collected as it comes."""

    def __init__(self, vmmsim, arguments, cwd):
        self.process = subprocess.Popen([vmmsim] + arguments, cwd=cwd, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True)
        self.output = ""
        self.changed = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stdout:
            with self.changed:
                self.output += line
                self.changed.notify_all()

    def port(self):
        """The port of the waiting message, or None when it does not come in time."""
        deadline = time.monotonic() + TIME_LIMIT
        with self.changed:
            while True:
                match = WAITING.search(self.output)
                if match:
                    return int(match.group(1))
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    return None
                self.changed.wait(min(left, 0.5))

    def end(self):
        """The exit code and the whole output; killed past the time limit (exit code None)."""
        try:
            code = self.process.wait(TIME_LIMIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            code = None
        self.reader.join(5)
        return code, self.output


def run_gdb(elf, port, commands, extended):
    script = "set pagination off\nset confirm off\ntarget %s 127.0.0.1:%d\n%s\n" % (
        "extended-remote" if extended else "remote", port, commands)
    with tempfile.NamedTemporaryFile("w", suffix=".gdb", delete=False) as file:
        file.write(script)
    try:
        result = subprocess.run([GDB, "-batch", "-nx", "-x", file.name, elf],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                timeout=TIME_LIMIT)
        return result.stdout
    except subprocess.TimeoutExpired as expired:
        return "gdb did not end within %d s:\n%s" % (TIME_LIMIT, expired.stdout or "")
    finally:
        os.unlink(file.name)


class RawClient:
    """The protocol spoken by hand: packets with their checksums, and bytes of any kind."""

    def __init__(self, port):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=TIME_LIMIT)
        self.buffer = b""

    def send(self, data):
        self.socket.sendall(data)

    def packet(self, payload):
        self.send(b"$%s#%02x" % (payload, sum(payload) & 0xFF))

    def reply(self):
        """The next reply's payload, acknowledged; acknowledgements before it are skipped."""
        while True:
            match = re.match(rb"[+-]*\$([^#]*)#([0-9a-f]{2})", self.buffer, re.S)
            if match:
                self.buffer = self.buffer[match.end():]
                self.send(b"+")
                return match.group(1)
            data = self.socket.recv(4096)
            if not data:
                return None
            self.buffer += data

    def ask(self, payload):
        self.packet(payload)
        return self.reply()

    def close(self):
        self.socket.close()


def check(name, failures, condition, detail):
    if not condition:
        failures.append("%s: %s" % (name, detail))


# The controller (controller.cpp) unoptimised: enabled in cycle 5, it ramps, runs from cycle 6
# and counts its first cycle in Run (runCycles) in cycle 7, when the speed changes too.
CONTROLLER_STIMULUS = b"cycle,setpoint,speed,enable\n0,100,0,0\n5,100,20,1\n7,100,25,1\n"
# The counter (counter.cpp): Out.level = setpoint * gain + bias, 195 in cycles 0 and 1.
COUNTER_STIMULUS = b"cycle,setpoint,gain,stamp,bias\n0,100,2,0x10,-5\n"
COUNTER_EXPECT = b"cycle,Out.level,steps\n1,195,2\n3,195,4\n"
COUNTER_WRONG = b"cycle,Out.level,steps\n1,195,2\n2,195,7\n"
# The faults program (faults.cpp): a null write in cycle 2, an endless loop in cycle 2.
NULL_WRITE = b"cycle,mode,address,depth\n2,1,0,0\n"
ENDLESS = b"cycle,mode,address,depth\n2,8,0,0\n"

CONTROLLER = ["--stimulus", "ctl.csv", "--cycles", "10"]


def trace_once(last_column, cycles, set_in=()):
    """The trace on standard output, each cycle's row once and in order: cycles gone back to and
    run again are not traced again. Its last column marks the cycles in set_in, which the client
    changed, and no other."""
    rows = "".join(r"%d,[^\n]*,%s\n" % (cycle, "set" if cycle in set_in else "")
                   for cycle in range(cycles))
    return re.escape(last_column + ",debugger") + r"\n" + rows + "cycles run: %d\n" % cycles

# name, program, vmmsim's options, gdb's commands, what gdb's output holds, vmmsim's exit code,
# what vmmsim's output holds, whether gdb says extended-remote.
COMMANDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "vmmsim",
                        "vmmsim.gdb")
GDB_CASES = [
    ("a breakpoint in cycle 5: a local, a global, an input", "controller_debug",
     ["--gdb", "0", "--gdb-cycle", "5"] + CONTROLLER,
     "break controller.cpp:89\ncontinue\nmonitor cycle\nprint err\nprint ctl::pi\n"
     "print In.speed\nprint In.setpoint - In.speed\n",
     [r"Breakpoint 1, main \(\) at .*controller\.cpp:89", r"cycle 5\n", r"\$1 = 0\n",
      r"\$2 = \{kp = 4, ki = 1, integral = 0, limit = 1000\}", r"\$3 = 20\n", r"\$4 = 80\n"],
     0, [r"cycles run: 10\n"], False),
    ("backtrace through the other source, and finish", "controller_debug",
     ["--gdb", "0", "--gdb-cycle", "5"] + CONTROLLER,
     "break nextTicks\ncontinue\nbacktrace\nfinish\n",
     [r"#0 +nextTicks \(\) at .*controller_extra\.cpp:10",
      r"#1 +0x[0-9a-f]+ in main \(\) at .*controller\.cpp:65",
      r"Value returned is \$1 = 6\n"],
     0, [r"cycles run: 10\n"], False),
    ("a step over the return goes into the next cycle with its inputs", "controller_debug",
     ["--gdb", "0", "--gdb-cycle", "6"] + CONTROLLER,
     "break controller.cpp:97\ncontinue\nprint In.speed\nnext\nnext\nmonitor cycle\n"
     "print In.speed\n",
     [r"\$1 = 20\n", r"main \(\) at .*controller\.cpp:61|61\s+int main", r"cycle 7\n",
      r"\$2 = 25\n"],
     0, [r"cycles run: 10\n"], False),
    ("a watchpoint on a static triggers in cycle 7", "controller_debug",
     ["--gdb", "0"] + CONTROLLER,
     "watch 'main::runCycles'\ncontinue\nmonitor cycle\nprint 'main::runCycles'\n",
     [r"Hardware watchpoint 1: 'main::runCycles'", r"Old value = 0\nNew value = 1\n",
      r"cycle 7\n", r"\$1 = 1\n"],
     0, [r"cycles run: 10\n"], False),
    ("extended-remote, and break-cycle", "counter",
     ["--gdb", "0", "--stimulus", "counter.csv", "--cycles", "6"],
     "monitor break-cycle 4\ncontinue\nmonitor cycle\nprint Out.steps\n",
     [r"cycle 4\n", r"\$1 = 4\n"], 0, [r"cycles run: 6\n"], True),
    ("post-mortem at a null write: bt shows the faulting line", "faults",
     ["--gdb", "0", "--gdb-on-fault", "--stimulus", "null.csv", "--cycles", "4"],
     "bt\ncontinue\n",
     [r"#0 .*storeAt .*faults\.cpp:40", r"#1 .*main \(\) at .*faults\.cpp:49",
      r"exited with code 01"],
     1, [r"faults\.cpp:40: error: cycle 2: write to 0x0[^\n]*\n(.*\n)*"
         r"vmmsim: waiting for the debugger on 127\.0\.0\.1:\d+\n"], False),
    ("on a mismatch: the start of the failing cycle", "counter",
     ["--gdb", "0", "--gdb-on-mismatch", "--stimulus", "counter.csv", "--expect", "wrong.csv"],
     "monitor cycle\nprint Out.steps\ninfo registers pc\ncontinue\n",
     [r"cycle 2\n", r"\$1 = 2\n", r"pc +0x0 ", r"exited with code 01"],
     1, [r"wrong\.csv:3:7: error: cycle 2: steps is 3, expected 7\n"], False),
    ("set var on an output: the expectation sees it", "counter",
     ["--gdb", "0", "--gdb-cycle", "1", "--stimulus", "counter.csv", "--expect", "expect.csv"],
     "break counter.cpp:22\ncontinue\nset var Out.level = 5\ndelete\ncontinue\n",
     [r"exited with code 01"], 1,
     [r"expect\.csv:2:\d+: error: cycle 1: Out\.level is 5, expected 195\n"], False),
    ("the command file's cycle N, with the registers of that cycle", "counter",
     ["--gdb", "0", "--stimulus", "counter.csv", "--cycles", "6"],
     "source %s\nbreak counter.cpp:22\ncontinue\ndelete\ncycle 3\ninfo registers pc\ncycle\n"
     "print Out.steps\n" % COMMANDS,
     [r"pc +0x0 ", r"cycle 3\n", r"\$1 = 3\n"], 0, [r"cycles run: 6\n"], False),
    ("monitor cycle 3 backwards, and a step back to the instruction before", "counter",
     ["--gdb", "0", "--stimulus", "counter.csv", "--cycles", "6", "--trace", "-"],
     "source %s\nmonitor break-cycle 5\ncontinue\ncycle 3\ncycle\nprint Out.steps\n"
     "stepi\nstepi\ninfo registers pc\nstepi\nreverse-stepi\ninfo registers pc\n"
     "cycle 3\nreverse-stepi\ncycle\nprint Out.steps\n" % COMMANDS,
     [r"cycle 3\n\$1 = 3\n", r"pc +0x4 .*\n.*\n.*\npc +0x4 ", r"cycle 2\n\$2 = 3\n"],
     0, [trace_once("InOut.level", 6)], False),
    ("reverse-continue to a breakpoint two cycles back, with that cycle's input",
     "controller_debug", ["--gdb", "0", "--gdb-cycle", "6", "--trace", "-"] + CONTROLLER,
     "break controller.cpp:89\ncontinue\nprint In.speed\ncontinue\ncontinue\n"
     "reverse-continue\nreverse-continue\nmonitor cycle\nprint In.speed\ndelete\ncontinue\n",
     [r"\$1 = 20\n", r"Breakpoint 1, main \(\) at .*controller\.cpp:89", r"cycle 6\n\$2 = 20\n",
      r"exited normally"],
     0, [trace_once("phase", 10)], False),
    ("monitor expect: not checked before the cycle's end, held or failed once gone back to",
     "counter", ["--gdb", "0", "--gdb-cycle", "1", "--stimulus", "counter.csv", "--expect",
                 "wrong.csv", "--cycles", "5"],
     "source %s\nmonitor expect\nmonitor break-cycle 3\ncontinue\ncycle 2\nmonitor expect\n"
     "cycle 1\nmonitor expect\ncontinue\nmonitor expect\n" % COMMANDS,
     [r"expectations of cycle 1 \(wrong\.csv:2\):\n  Out\.level: expected 195, is 195, not "
      r"checked yet: the cycle has not ended\n  steps: expected 2, is 1, not checked yet",
      r"expectations of cycle 2 \(wrong\.csv:3\):\n  Out\.level: expected 195, is 195, held\n"
      r"  steps: expected 7, is 3, failed\n",
      r"expectations of cycle 1 \(wrong\.csv:2\):\n  Out\.level: expected 195, is 195, held\n"
      r"  steps: expected 2, is 2, held\n", r"no expectations in cycle 3\n"],
     1, [r"wrong\.csv:3:7: error: cycle 2: steps is 3, expected 7\n"], False),
    ("monitor inputs and outputs: the stimulus row of the cycle, or the one still applying",
     "controller_debug", ["--gdb", "0", "--gdb-cycle", "4"] + CONTROLLER,
     "source %s\nmonitor inputs\ncycle 5\nmonitor inputs\ncycle 6\nmonitor outputs\n"
     "cycle 0\nmonitor inputs\n" % COMMANDS,
     [r"stimulus: ctl\.csv:2, the row of cycle 0, still applies\n(In\.)?setpoint = 100\n",
      r"stimulus: ctl\.csv:3, the row of this cycle\n(.*\n)*?(In\.)?speed = 20\n",
      r"stimulus: ctl\.csv:3, the row of cycle 5, still applies\n",
      r"stimulus: ctl\.csv:2, the row of this cycle\n"],
     0, [r"cycles run: 10\n"], False),
    ("set var on a traced output marks its cycle in the trace; a read marks none", "counter",
     ["--gdb", "0", "--gdb-cycle", "1", "--stimulus", "counter.csv", "--cycles", "4",
      "--trace", "-"],
     "break counter.cpp:22\ncontinue\nset var Out.level = 5\nprint Out.steps\ndelete\n"
     "monitor break-cycle 3\ncontinue\nprint InOut.level\ncontinue\n",
     [r"Breakpoint 1, main \(\) at .*counter\.cpp:22"], 0,
     [trace_once("InOut.level", 4, set_in=(1,))], False),
    ("a register written marks the cycle too", "counter",
     ["--gdb", "0", "--gdb-cycle", "2", "--stimulus", "counter.csv", "--cycles", "4",
      "--trace", "-"],
     "set var $r0 = 7\ncontinue\n", [r"exited normally"], 0,
     [trace_once("InOut.level", 4, set_in=(2,))], False),
    ("kill ends the run", "counter",
     ["--gdb", "0", "--stimulus", "counter.csv", "--cycles", "6", "--trace", "trace.csv"],
     "kill\n", [], 1, [r"the debugger ended the run in cycle 0"], False),
    ("detach lets the run complete", "counter",
     ["--gdb", "0", "--stimulus", "counter.csv", "--expect", "expect.csv"],
     "detach\n", [r"\[Inferior 1 \(Remote target\) detached\]"], 0,
     [r"cycles run: 4\n", r"checks: 4 held"], False),
]


def programs_files(programs, program):
    return [os.path.join(programs, program + ".elf"), os.path.join(programs, program + ".usr")]


def write_files(directory):
    for name, data in (("ctl.csv", CONTROLLER_STIMULUS), ("counter.csv", COUNTER_STIMULUS),
                       ("expect.csv", COUNTER_EXPECT), ("wrong.csv", COUNTER_WRONG),
                       ("null.csv", NULL_WRITE), ("endless.csv", ENDLESS)):
        with open(os.path.join(directory, name), "wb") as file:
            file.write(data)


def gdb_cases(vmmsim, programs, directory, failures):
    for name, program, options, commands, gdb_expect, code, vmmsim_expect, extended in GDB_CASES:
        files = programs_files(programs, program)
        run = Vmmsim(vmmsim, options + files, directory)
        port = run.port()
        said = ""
        if port is not None:
            said = run_gdb(files[0], port, commands, extended)
        exit_code, output = run.end()
        check(name, failures, port is not None, "no waiting message:\n" + output)
        for pattern in gdb_expect:
            check(name, failures, re.search(pattern, said), "gdb said no %r:\n%s" % (pattern, said))
        check(name, failures, exit_code == code,
              "vmmsim ended with %s, not %d:\n%s" % (exit_code, code, output))
        for pattern in vmmsim_expect:
            check(name, failures, re.search(pattern, output),
                  "vmmsim said no %r:\n%s" % (pattern, output))


def raw_cases(vmmsim, programs, directory, failures):
    faults = programs_files(programs, "faults")
    endless = ["--gdb", "0", "--stimulus", "endless.csv", "--cycles", "4", "--budget",
               "1099511627776", "--trace", "trace.csv"]

    # Malformed packets get an error reply (or a request to send again) and the server goes on.
    name = "malformed packets"
    run = Vmmsim(vmmsim, endless + faults, directory)
    port = run.port()
    if port is None:
        failures.append(name + ": no waiting message:\n" + run.end()[1])
        return
    client = RawClient(port)
    client.send(b"$g#00")
    data = client.socket.recv(16)
    check(name, failures, data.startswith(b"-"), "a bad checksum got %r" % data)
    for packet, reply in ((b"m", b"E01"), (b"mzz,4", b"E01"), (b"M0,2:0", b"E01"),
                          (b"X0,4:}", b"E01"), (b"Z7,0,2", b"E01"), (b"p99", b"E02"),
                          (b"q" + b"x" * 20000, b"E01"), (b"?", b"S05")):
        got = client.ask(packet)
        check(name, failures, got == reply, "%r got %r, not %r" % (packet[:20], got, reply))
    # Ctrl-C while cycle 2 loops for ever stops it there.
    client.packet(b"c")
    time.sleep(0.5)
    client.send(b"\x03")
    stop = client.reply()
    check("Ctrl-C", failures, stop is not None and stop.startswith(b"T02"), "got %r" % stop)
    said = client.ask(b"qRcmd," + b"cycle".hex().encode())
    check("Ctrl-C", failures, said == b"O" + b"cycle 2\n".hex().encode(), "got %r" % said)
    check("Ctrl-C", failures, client.reply() == b"OK", "")
    client.packet(b"k")
    # Closed by the server once it has read the kill.
    check(name, failures, client.reply() is None, "no close after the kill")
    client.close()
    exit_code, output = run.end()
    check(name, failures, exit_code == 1 and "ended the run in cycle 2" in output, output)

    # A second client is not served while the first is in.
    name = "one client only"
    run = Vmmsim(vmmsim, endless + faults, directory)
    port = run.port()
    first = RawClient(port)
    check(name, failures, first.ask(b"?") == b"S05", "")
    try:
        second = socket.create_connection(("127.0.0.1", port), timeout=2)
        second.close()
        refused = False
    except OSError:
        refused = True
    check(name, failures, refused, "a second client could connect")

    # The client goes away mid-run: the run ends with a message and exit 1; the trace keeps its
    # cycles.
    name = "a client that disconnects"
    first.packet(b"c")
    time.sleep(0.5)
    first.close()
    exit_code, output = run.end()
    check(name, failures, exit_code == 1, "exit %s:\n%s" % (exit_code, output))
    check(name, failures, "the debugger disconnected in cycle 2: the run was ended" in output,
          output)
    with open(os.path.join(directory, "trace.csv")) as file:
        rows = file.read().splitlines()
    check(name, failures, len(rows) == 3 and rows[2].startswith("1,"), "trace: %r" % rows)


def main(vmmsim, programs):
    """Runs every case; returns the failures' descriptions."""
    failures = []
    with tempfile.TemporaryDirectory() as directory:
        write_files(directory)
        gdb_cases(vmmsim, programs, directory, failures)
        raw_cases(vmmsim, programs, directory, failures)
    return failures


if __name__ == "__main__":
    import sys
    found = main(sys.argv[1], sys.argv[2])
    for failure in found:
        print("FAIL " + failure)
    print("%d failures" % len(found))
    sys.exit(1 if found else 0)
