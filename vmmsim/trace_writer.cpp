#include "trace_writer.h"

#include <charconv>

namespace vmmsim {

TraceWriter::~TraceWriter() { close(); }

bool TraceWriter::open(const std::string& path, host::Output& standardOutput) {
  if (path == "-") {
    file_ = standardOutput.stream();
    return true;
  }
  if (!host::openFile(path, host::FileMode::createWriteBinary, &ownedFile_)) return false;
  file_ = ownedFile_.get();
  buffer_.resize(1 << 20);
  std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
  return true;
}

void TraceWriter::header(const std::vector<std::string>& names) {
  std::fputs("cycle", file_);
  for (const std::string& name : names) {
    std::fputc(',', file_);
    std::fputs(name.c_str(), file_);
  }
  std::fputc('\n', file_);
}

bool TraceWriter::close() {
  if (file_ == nullptr) return true;
  bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  if (ownedFile_) ok = std::fclose(ownedFile_.release()) == 0 && ok;
  file_ = nullptr;
  return ok;
}

LoopAction TraceWriter::afterCycle(const CycleSnapshot& snapshot) {
  if (file_ == nullptr || snapshot.cycle % every_ != 0) return LoopAction::proceed;
  // Formatted in place: a row of decimal numbers costs no allocation.
  const std::size_t count = snapshot.variables().size();
  row_.resize(21 * (count + 1) + 1);
  char* at = row_.data();
  char* const end = row_.data() + row_.size();
  at = std::to_chars(at, end, snapshot.cycle).ptr;
  for (std::size_t i = 0; i < count; ++i) {
    *at++ = ',';
    const std::uint64_t value = snapshot.value(i);
    at = snapshot.variables()[i].isSigned
             ? std::to_chars(at, end, static_cast<std::int64_t>(value)).ptr
             : std::to_chars(at, end, value).ptr;
  }
  *at++ = '\n';
  std::fwrite(row_.data(), 1, static_cast<std::size_t>(at - row_.data()), file_);
  return LoopAction::proceed;
}

}  // namespace vmmsim
