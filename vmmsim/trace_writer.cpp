/*
 * Formats each traced cycle into one reused row buffer and hands it to a C stream, either a file
 * owned here or the borrowed standard output. The column setup must precede header(), which fixes
 * how many variables afterCycle writes. Added values and the debugger mark follow in the same
 * order as their names in the header. A null file_ means nothing is open: rows are then skipped
 * and close() succeeds.
 */
#include "trace_writer.h"

#include <algorithm>
#include <charconv>

#include "value.h"
#include "variable_value.h"
#include "vmmsim/messages.h"

namespace vmmsim {

TraceWriter::TraceWriter(std::uint64_t every, const std::vector<std::size_t>& hex) : every_(every) {
  for (const std::size_t variable : hex) {
    if (variable >= hex_.size()) hex_.resize(variable + 1, false);
    hex_[variable] = true;
  }
}

TraceWriter::~TraceWriter() { close(); }

bool TraceWriter::open(const std::string& path, host::Output& standardOutput) {
  if (path == "-") {
    file_ = standardOutput.stream();
    // ownedFile_ stays empty here, so close() flushes standard output but leaves it open.
    return true;
  }
  if (!host::openFile(path, host::FileMode::createWriteBinary, &ownedFile_)) return false;
  file_ = ownedFile_.get();
  buffer_.resize(1 << 20);
  std::setvbuf(file_, buffer_.data(), _IOFBF, buffer_.size());
  return true;
}

void TraceWriter::header(const std::vector<std::string>& names) {
  columns_ = names.size();
  std::fputs("cycle", file_);
  auto write = [this](const std::vector<std::string>& list) {
    for (const std::string& name : list) {
      std::fputc(',', file_);
      std::fputs(name.c_str(), file_);
    }
  };
  write(names);
  write(addedNames_);
  if (changed_) {
    std::fputc(',', file_);
    std::fputs(msg::kTraceDebuggerColumn, file_);
  }
  std::fputc('\n', file_);
}

bool TraceWriter::close() {
  if (file_ == nullptr) return true;
  // Read before the stream is released: ferror also reports a write that failed many rows ago.
  bool ok = std::fflush(file_) == 0 && std::ferror(file_) == 0;
  // fclose stands left of `&&`, so the file is closed even after a failed flush.
  if (ownedFile_) ok = std::fclose(ownedFile_.release()) == 0 && ok;
  file_ = nullptr;
  return ok;
}

LoopAction TraceWriter::afterCycle(const CycleSnapshot& snapshot) {
  if (file_ == nullptr || snapshot.cycle % every_ != 0) return LoopAction::proceed;
  // Formatted in place: a row of decimal numbers costs no allocation.
  const std::size_t count = std::min(columns_, snapshot.variables().size());
  // A comma and up to 20 characters for each number, the cycle included, plus the line end;
  // -9223372036854775808 takes all 20, and hex at most 18.
  row_.resize(21 * (count + 1) + 1);
  char* at = row_.data();
  char* end = row_.data() + row_.size();
  at = std::to_chars(at, end, snapshot.cycle).ptr;
  for (std::size_t i = 0; i < count; ++i) {
    *at++ = ',';
    const std::uint64_t value = snapshot.value(i);
    const Variable& variable = snapshot.variables()[i];
    if (i < hex_.size() && hex_[i]) {
      *at++ = '0';
      *at++ = 'x';
      at = std::to_chars(at, end, value & widthMask(variable.type()), 16).ptr;
    } else if (variable.display != Display::number) {
      // An enumerator's name may be longer than a number: the row grows for it.
      const std::string text = variableText(variable, value);
      // Resizing can move the characters, so the position is kept as an offset. Growing by the
      // whole text leaves the room of the later columns untouched.
      const std::size_t used = static_cast<std::size_t>(at - row_.data());
      row_.resize(row_.size() + text.size());
      at = std::copy(text.begin(), text.end(), row_.data() + used);
      end = row_.data() + row_.size();
    } else if (variable.isSigned) {
      at = std::to_chars(at, end, static_cast<std::int64_t>(value)).ptr;
    } else {
      at = std::to_chars(at, end, value).ptr;
    }
  }
  if (added_ != nullptr) {
    // 24 characters hold any double in its shortest form.
    const std::size_t used = static_cast<std::size_t>(at - row_.data());
    row_.resize(used + 25 * added_->size() + 1);
    at = row_.data() + used;
    end = row_.data() + row_.size();
    for (const double value : *added_) {
      *at++ = ',';
      at = std::to_chars(at, end, value).ptr;
    }
  }
  if (changed_) {
    // An unchanged cycle still gets its comma, which keeps the number of columns equal in all
    // rows.
    const std::string mark = std::string(",") + (changed_() ? msg::kTraceDebuggerSet : "");
    const std::size_t used = static_cast<std::size_t>(at - row_.data());
    row_.resize(used + mark.size() + 1);
    at = std::copy(mark.begin(), mark.end(), row_.data() + used);
  }
  *at++ = '\n';
  std::fwrite(row_.data(), 1, static_cast<std::size_t>(at - row_.data()), file_);
  return LoopAction::proceed;
}

}  // namespace vmmsim
