#include "trace_writer.h"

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

void TraceWriter::beginRow(std::uint64_t cycle) {
  std::fprintf(file_, "%llu", static_cast<unsigned long long>(cycle));
}

void TraceWriter::value(const std::string& text) {
  std::fputc(',', file_);
  std::fwrite(text.data(), 1, text.size(), file_);
}

void TraceWriter::endRow() { std::fputc('\n', file_); }

bool TraceWriter::close() {
  if (file_ == nullptr) return true;
  bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  if (ownedFile_) ok = std::fclose(ownedFile_.release()) == 0 && ok;
  file_ = nullptr;
  return ok;
}

}  // namespace vmmsim
