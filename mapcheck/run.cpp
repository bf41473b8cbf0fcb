#include "run.h"

#include <fstream>
#include <new>
#include <optional>

#include "host_file.h"
#include "mapcheck/command_line.h"
#include "mapcheck/messages.h"
#include "object_dictionary.h"
#include "output_format.h"
#include "source_check.h"

namespace mapcheck {

namespace {

// Real descriptions are well under 1 MiB.
constexpr std::uint64_t kMaxEdsSize = 64ull * 1024 * 1024;

class Printer {
 public:
  Printer(const Options& options, std::ostream& out) : options_(options), out_(out) {
    if (options_.format == OutputFormat::json) json_.emplace(out_);
  }

  // Prints what has been found so far and lets it go, so that memory does not grow with the
  // findings.
  void flush() {
    for (const Diagnostic& diagnostic : diagnostics_) {
      if (diagnostic.severity == Severity::error) ++errors_;
      if (diagnostic.severity == Severity::warning) ++warnings_;
      if (json_) {
        json_->addDiagnostic(diagnostic);
      } else {
        out_ << formatText(diagnostic, options_.format);
      }
    }
    diagnostics_.clear();
  }

  void finish() {
    flush();
    if (json_) json_->finish(records_);
    out_.flush();
  }

  void fileProblem(const std::string& file, ReadOutcome outcome) {
    const bool tooLarge = outcome == ReadOutcome::tooLarge;
    diagnostics_.push_back({{file, 0, 0},
                            Severity::error,
                            tooLarge ? code::kEdsTooLarge : code::kFileUnreadable,
                            tooLarge                             ? msg::kEdsTooLarge
                            : outcome == ReadOutcome::cannotOpen ? msg::kCannotOpen
                                                                 : msg::kCannotRead,
                            {}});
    if (!tooLarge) unreadable_ = true;
  }

  Diagnostics* diagnostics() { return &diagnostics_; }
  std::vector<StatementRecord>* records() {
    return options_.format == OutputFormat::json ? &records_ : nullptr;
  }

  int exitCode() const {
    if (unreadable_) return 2;
    if (errors_ > 0 || (options_.warningsAreErrors && warnings_ > 0)) return 1;
    return 0;
  }

 private:
  const Options& options_;
  std::ostream& out_;
  Diagnostics diagnostics_;
  std::optional<JsonDocument> json_;
  std::vector<StatementRecord> records_;
  std::size_t errors_ = 0;
  std::size_t warnings_ = 0;
  bool unreadable_ = false;
};

int check(const Options& options, std::ostream& out) {
  Printer printer(options, out);

  std::optional<od::ObjectDictionary> dictionary;
  if (!options.edsFile.empty()) {
    std::string content;
    const ReadOutcome outcome = readWholeFile(options.edsFile, kMaxEdsSize, &content);
    if (outcome == ReadOutcome::read) {
      dictionary = od::readObjectDictionary(content, options.edsFile, printer.diagnostics());
    } else {
      printer.fileProblem(options.edsFile, outcome);
    }
    printer.flush();
  }
  const DictionaryRef reference{dictionary ? &*dictionary : nullptr, options.edsFile};

  for (const std::string& source : options.sources) {
    std::ifstream in;
    const ReadOutcome opened = openTextFile(source, &in);
    if (opened != ReadOutcome::read) {
      printer.fileProblem(source, opened);
    } else if (!checkSource(in, source, reference, printer.diagnostics(), printer.records(),
                            [&printer] { printer.flush(); })) {
      printer.fileProblem(source, ReadOutcome::cannotRead);
    }
    printer.flush();
  }
  printer.finish();
  return printer.exitCode();
}

}  // namespace

int runMapcheck(const std::vector<std::string>& arguments, std::ostream& out) {
  const CommandLine commandLine = parseCommandLine(arguments);
  if (!commandLine.run) {
    out << commandLine.output << std::flush;
    return commandLine.exitCode;
  }
  try {
    return check(commandLine.options, out);
  } catch (const std::bad_alloc&) {
    out << "mapcheck: " << msg::kOutOfMemory << "\n" << std::flush;
    return 2;
  }
}

}  // namespace mapcheck
