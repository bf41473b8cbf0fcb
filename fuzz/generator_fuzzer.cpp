// A whole generator run on one source, in a scratch directory of its own. Checks that the run
// ends with 0 or 1, writes nothing but its four files, leaves its inputs as they were, and that a
// clean run's build copy and mapping list have the shape the compiler and imgpack expect.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "generator.h"

namespace {

const std::string kHeaderSkeleton =
    "// Mapped variables\n/*CONTENT*/\n// End of mapped variables\n";
const std::string kSourceSkeleton = "// Placement of the mapped variables\n/*CONTENT*/";
const std::vector<std::string> kGeneratedFiles = {"build.cpp", "mapping.cpp", "mapping.h",
                                                  "mapping.txt"};

// env/ with the skeletons, the source beside it, and out/ for the generated files.
const Scratch& scratch() {
  static const Scratch directory(
      "generator-fuzz", {"env", "out"},
      {{"env/mapping.h.skel", kHeaderSkeleton}, {"env/mapping.cpp.skel", kSourceSkeleton}});
  return directory;
}

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "in;" {token ";"} "out;" {token ";"} "inout;" {token ";"}, at most 16 tokens a section.
bool isMappingList(const std::string& text) {
  std::size_t at = 0;
  for (const std::string keyword : {"in;", "out;", "inout;"}) {
    if (text.compare(at, keyword.size(), keyword) != 0) return false;
    at += keyword.size();
    int tokens = 0;
    while (at < text.size() && text[at] == '$') {
      if (at + 10 > text.size() || text[at + 9] != ';') return false;
      for (std::size_t i = at + 1; i < at + 9; ++i) {
        if (!isHexDigit(text[i])) return false;
      }
      at += 10;
      if (++tokens > 16) return false;
    }
  }
  return at == text.size();
}

std::size_t newlines(const std::string& text) {
  std::size_t count = 0;
  for (const char c : text) count += c == '\n';
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Scratch& s = scratch();
  const std::string source(reinterpret_cast<const char*>(data), size);
  const std::string output = s.path("out");
  for (const std::string& name : kGeneratedFiles) removeFile(output + "/" + name);
  writeWholeFile(s.path("prog.cpp"), source);

  host::Output console(stdout);
  const int code = bindscan::runGenerator(console, s.path("env"), s.path("prog.cpp"), output);

  require(code == 0 || code == 1, "the exit code is 0 or 1");
  require(readWholeFile(s.path("prog.cpp")) == source, "the source is left as it was");
  require(readWholeFile(s.path("env/mapping.h.skel")) == kHeaderSkeleton &&
              readWholeFile(s.path("env/mapping.cpp.skel")) == kSourceSkeleton,
          "the skeletons are left as they were");
  require(directoryEntries(s.root()) == std::vector<std::string>{"env", "out", "prog.cpp"},
          "nothing is written beside the source directory");
  const std::vector<std::string> written = directoryEntries(output);
  if (code == 0) {
    require(written == kGeneratedFiles, "a clean run writes all four files");
    // Every source line reaches the build copy, ended by a newline, and the last read is the
    // extra empty line after the source's last newline.
    require(newlines(readWholeFile(output + "/build.cpp")) == newlines(source) + 1,
            "a clean run's build copy has one line per source line");
    require(isMappingList(readWholeFile(output + "/mapping.txt")),
            "a clean run's mapping list follows the grammar");
  } else {
    require(written.empty() || written == std::vector<std::string>{"build.cpp"},
            "a failed scan leaves the build copy at most");
  }
  return 0;
}
