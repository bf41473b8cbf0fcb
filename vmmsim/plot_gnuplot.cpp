#include "plot_gnuplot.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

extern char** environ;

namespace vmmsim {

namespace {

std::string notInstalledMessage() {
  return "cannot draw the plot: gnuplot is not installed (install the package gnuplot-nox)";
}
std::string cannotStartMessage(int error) {
  return std::string("cannot draw the plot: gnuplot cannot be started: ") + std::strerror(error);
}
std::string failedMessage(const std::string& detail) {
  return "cannot draw the plot: gnuplot failed" + (detail.empty() ? "" : ": " + detail);
}

// A name as a gnuplot string in single quotes, where only a quote itself needs doubling.
std::string gnuplotString(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') quoted += '\'';
    if (c == '\n' || c == '\r') continue;
    quoted += c;
  }
  return quoted + "'";
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// A step of 1, 2 or 5 times a power of ten, at least `approximate` and at least 1.
double tickStep(double approximate) {
  double step = 1;
  for (;;) {
    for (const double factor : {1.0, 2.0, 5.0}) {
      if (step * factor >= approximate) return step * factor;
    }
    step *= 10;
  }
}

// The first line of what gnuplot said, without gnuplot's own blank lines and pointer lines.
std::string firstLine(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    const std::size_t first = line.find_first_not_of(" ^");
    if (first != std::string::npos) return line.substr(first);
    start = end + 1;
  }
  return "";
}

struct Pipe {
  int fd[2] = {-1, -1};
  ~Pipe() {
    for (int& end : fd) {
      if (end >= 0) close(end);
    }
  }
  void closeEnd(int which) {
    if (fd[which] >= 0) close(fd[which]);
    fd[which] = -1;
  }
};

}  // namespace

std::string gnuplotScript(const PlotReducer& reducer, const std::vector<std::string>& names) {
  const std::size_t panels = std::max<std::size_t>(reducer.seriesCount(), 1);
  const std::uint64_t end = std::max<std::uint64_t>(reducer.endCycle(), 1);
  // Fixed pixels per panel and between panels, whatever their number.
  const double height = 70.0 + 170.0 * static_cast<double>(panels);
  std::string script;
  script += "set terminal svg size 1000," + std::to_string(static_cast<int>(height)) +
            " noenhanced font 'sans,11' background '#ffffff'\n";
  script += "set encoding utf8\n";
  // The data first, inline, one block per series: at each column its minimum and its maximum,
  // so that a step line through them spans what the column's cycles held.
  std::vector<double> lows(reducer.seriesCount(), 0);
  std::vector<double> highs(reducer.seriesCount(), 0);
  for (std::size_t s = 0; s < reducer.seriesCount(); ++s) {
    script += "$series" + std::to_string(s) + " << EOD\n";
    double last = 0;
    bool any = false;
    for (std::size_t column = 0; column < reducer.columnCount(); ++column) {
      if (!reducer.hasValues(column)) continue;
      const std::string x = std::to_string(column * reducer.cyclesPerColumn());
      const double low = reducer.minimum(column, s);
      const double high = reducer.maximum(column, s);
      script += x + " " + number(low) + "\n";
      if (high != low) script += x + " " + number(high) + "\n";
      lows[s] = any ? std::min(lows[s], low) : low;
      highs[s] = any ? std::max(highs[s], high) : high;
      last = high;
      any = true;
    }
    if (any) script += std::to_string(end) + " " + number(last) + "\n";
    script += "EOD\n";
  }
  script += "set multiplot layout " + std::to_string(panels) + ",1 margins 0.1,0.97," +
            number(50 / height) + "," + number(1 - 20 / height) + " spacing 0," +
            number(40 / height) + "\n";
  script += "unset key\nset grid xtics ytics\nset ytics nomirror\n";
  script += "set xrange [0:" + std::to_string(end) + "]\n";
  script += "set xtics " + number(tickStep(static_cast<double>(end) / 10)) + "\n";
  script += "set format x '%.0f'\n";
  for (std::size_t s = 0; s < reducer.seriesCount(); ++s) {
    // The values are integers: ticks at whole steps, and a constant gets a range around it.
    double low = lows[s];
    double high = highs[s];
    // A range that a double can tell apart from its ends, for 64-bit values too.
    const double magnitude = std::max(std::fabs(low), std::fabs(high));
    const double pad = std::max({(high - low) * 0.08, 1.0, magnitude * 1e-6});
    low -= pad;
    high += pad;
    script += "set yrange [" + number(low) + ":" + number(high) + "]\n";
    script += "set ytics " + number(tickStep((high - low) / 4)) + "\n";
    if (s + 1 == reducer.seriesCount()) script += "set xlabel 'cycle'\n";
    script += "set ylabel " + gnuplotString(names[s]) + "\n";
    script +=
        "plot $series" + std::to_string(s) + " using 1:2 with steps lw 1.2 lc rgb '#1f5fa8'\n";
  }
  script += "unset multiplot\n";
  return script;
}

bool renderPlot(const PlotReducer& reducer, const std::vector<std::string>& names, std::string* svg,
                std::string* error) {
  std::string script;
  try {
    script = gnuplotScript(reducer, names);
  } catch (const std::bad_alloc&) {
    *error = failedMessage("out of memory");
    return false;
  }
  Pipe in, out, err;
  if (pipe(in.fd) != 0 || pipe(out.fd) != 0 || pipe(err.fd) != 0) {
    *error = cannotStartMessage(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.fd[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);
  for (const Pipe* p : {&in, &out, &err}) {
    posix_spawn_file_actions_addclose(&actions, p->fd[0]);
    posix_spawn_file_actions_addclose(&actions, p->fd[1]);
  }
  char program[] = "gnuplot";
  char* argv[] = {program, nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    *error = spawned == ENOENT ? notInstalledMessage() : cannotStartMessage(spawned);
    return false;
  }
  in.closeEnd(0);
  out.closeEnd(1);
  err.closeEnd(1);

  // gnuplot may end before it has read everything: a write then fails instead of ending us.
  struct sigaction ignore = {}, previous = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  std::string said;
  svg->clear();
  std::size_t written = 0;
  bool ok = true;
  try {
    if (script.empty()) in.closeEnd(1);
    while (out.fd[0] >= 0 || err.fd[0] >= 0) {
      pollfd fds[3] = {{in.fd[1], POLLOUT, 0}, {out.fd[0], POLLIN, 0}, {err.fd[0], POLLIN, 0}};
      if (poll(fds, 3, -1) < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      if (in.fd[1] >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP))) {
        const ssize_t n = write(in.fd[1], script.data() + written, script.size() - written);
        if (n > 0) written += static_cast<std::size_t>(n);
        if (n < 0 || written == script.size()) in.closeEnd(1);
      }
      char buffer[16384];
      for (int which = 1; which <= 2; ++which) {
        Pipe& pipe = which == 1 ? out : err;
        if (pipe.fd[0] < 0 || !(fds[which].revents & (POLLIN | POLLERR | POLLHUP))) continue;
        const ssize_t n = read(pipe.fd[0], buffer, sizeof buffer);
        if (n > 0) {
          (which == 1 ? *svg : said).append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
          pipe.closeEnd(0);
        }
      }
    }
  } catch (const std::bad_alloc&) {
    ok = false;
    said = "out of memory";
  }
  in.closeEnd(1);
  out.closeEnd(0);
  err.closeEnd(0);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  sigaction(SIGPIPE, &previous, nullptr);
  if (!ok || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || svg->empty()) {
    *error = failedMessage(firstLine(said));
    return false;
  }
  return true;
}

bool writePlotFile(const std::string& path, const std::string& svg) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool ok = file != nullptr && std::fwrite(svg.data(), 1, svg.size(), file) == svg.size();
  if (file != nullptr) ok = std::fclose(file) == 0 && ok;
  return ok;
}

}  // namespace vmmsim
