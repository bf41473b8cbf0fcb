#pragma once

#include <cstdio>
#include <string_view>

namespace host {

// Where a program's messages go. The driver makes the one its program has and hands it to the
// code that prints, so that leaf code never writes to a stream of its own choosing.
class Output {
 public:
  explicit Output(std::FILE* stream) : stream_(stream) {}

  // Writes the text as it is, NUL bytes included, without a flush of its own.
  void print(std::string_view text);

  // Writes the text and a line end, and flushes at once, so that a build log shows the line
  // even when the run is killed afterwards.
  void printLine(std::string_view text);

  // Flushes; false when anything written so far did not arrive.
  bool flush();

  // Whether the stream is a terminal, where a line overwritten as a run goes makes sense. On
  // Windows any character device counts: the console, but NUL as well.
  bool isTerminal() const;

  std::FILE* stream() const { return stream_; }

 private:
  std::FILE* stream_;
};

}  // namespace host
