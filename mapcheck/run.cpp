#include "run.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <tuple>
#include <unordered_set>

#include "console.h"
#include "description_file.h"
#include "host/text_file.h"
#include "mapcheck/command_line.h"
#include "mapcheck/messages.h"
#include "object_dictionary.h"
#include "output_format.h"
#include "source_check.h"

namespace mapcheck {

namespace {

class Printer {
 public:
  Printer(const Options& options, host::Output& out) : options_(options), out_(out) {
    if (options_.format == OutputFormat::json) {
      json_.emplace();
      out_.print(json_->begin());
    }
  }

  // The findings of a source's lines as they come.
  void report(Diagnostics* found) {
    diagnostics_.insert(diagnostics_.end(), std::make_move_iterator(found->begin()),
                        std::make_move_iterator(found->end()));
    flush();
  }

  // Prints what has been found so far and lets it go, so that memory does not grow with the
  // findings.
  void flush() {
    for (const Diagnostic& diagnostic : diagnostics_) {
      if (diagnostic.severity == Severity::error) ++errors_;
      if (diagnostic.severity == Severity::warning) ++warnings_;
      out_.print(json_ ? json_->diagnostic(diagnostic) : formatText(diagnostic, options_.format));
    }
    diagnostics_.clear();
  }

  void finish() {
    flush();
    std::sort(notShown_.begin(), notShown_.end(), [](const LeftOut& a, const LeftOut& b) {
      return std::tie(a.file, a.code) < std::tie(b.file, b.code);
    });
    if (json_) {
      out_.print(json_->end(records_, notShown_));
    } else {
      for (const LeftOut& leftOut : notShown_) {
        out_.print(formatLeftOut(leftOut, options_.format));
      }
    }
    out_.flush();
  }

  // A file that could not be opened or read to its end: the run could not be completed.
  void fileProblem(const std::string& file, host::IoResult failure) {
    diagnostics_.push_back({{file, 0, 0},
                            Severity::error,
                            code::kFileUnreadable,
                            failure == host::IoResult::openFailed    ? msg::kCannotOpen
                            : failure == host::IoResult::outOfMemory ? msg::kCannotReadOutOfMemory
                                                                     : msg::kCannotRead,
                            {}});
    unreadable_ = true;
  }

  // A description too large to be read: an error of the run, which still checks the sources.
  void descriptionTooLarge(const std::string& file) {
    diagnostics_.push_back(
        {{file, 0, 0}, Severity::error, code::kEdsTooLarge, msg::edsTooLarge(), {}});
  }

  // A source whose reading broke off: it could not be checked to its end.
  void sourceProblem(const std::string& file, const SourceFailure& failure) {
    if (failure.lineTooLong == 0) return fileProblem(file, failure.read);
    diagnostics_.push_back({{file, failure.lineTooLong, 0},
                            Severity::error,
                            code::kLineTooLong,
                            msg::lineTooLong(kMaxSourceLine),
                            {}});
    unreadable_ = true;
  }

  // A finding of the description that no statement's diagnostic carries: at most
  // kFindingsPerCode of a code are shown, the rest counted.
  void descriptionFinding(Diagnostic finding) {
    std::size_t& shown = shownPerCode_[finding.code];
    if (shown >= od::kFindingsPerCode) {
      leaveOut(finding.location.file, finding.code, 1);
      return;
    }
    ++shown;
    diagnostics_.push_back(std::move(finding));
  }

  void leaveOut(const std::string& file, const std::string& code, std::size_t count) {
    for (LeftOut& leftOut : notShown_) {
      if (leftOut.code == code && leftOut.file == file) {
        leftOut.count += count;
        return;
      }
    }
    notShown_.push_back({file, code, count});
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
  host::Output& out_;
  Diagnostics diagnostics_;
  std::optional<JsonDocument> json_;
  std::vector<StatementRecord> records_;
  std::map<std::string, std::size_t> shownPerCode_;
  std::vector<LeftOut> notShown_;
  std::size_t errors_ = 0;
  std::size_t warnings_ = 0;
  bool unreadable_ = false;
};

// In pieces, since a text put together could run out of memory again.
void printOutOfMemory(host::Output& out) {
  out.print("mapcheck: ");
  out.print(msg::kOutOfMemory);
  out.print("\n");
}

// The description's findings that no statement's diagnostic carries, in line order: its faults
// in objects no statement maps, and the rest. Each fault is a warning here.
void printDescriptionFindings(const od::ObjectDictionary& dictionary, const Diagnostics& findings,
                              const std::unordered_set<std::uint32_t>& mapped, Printer* printer) {
  std::unordered_set<std::uint32_t> mappedIndexes;
  for (const std::uint32_t object : mapped) mappedIndexes.insert(object >> 8);
  // Pointers, not copies: a description may hold a fault in each of tens of thousands of
  // objects, and only the first of a code are shown.
  std::vector<const Diagnostic*> shown;
  shown.reserve(findings.size());
  for (const Diagnostic& finding : findings) shown.push_back(&finding);
  for (const auto& [index, faults] : dictionary.faults) {
    for (const od::ObjectFault& fault : faults) {
      const bool used = fault.subindex
                            ? mapped.count((std::uint32_t{index} << 8) | *fault.subindex) > 0
                            : mappedIndexes.count(index) > 0;
      if (!used) shown.push_back(&fault.diagnostic);
    }
  }
  std::stable_sort(shown.begin(), shown.end(), [](const Diagnostic* a, const Diagnostic* b) {
    return a->location.line < b->location.line;
  });
  for (const Diagnostic* finding : shown) {
    Diagnostic copy = *finding;
    // A fault outside every object touches no statement either.
    if (copy.severity == Severity::error) copy.severity = Severity::warning;
    printer->descriptionFinding(std::move(copy));
  }
}

int check(const Options& options, host::Output& out) {
  Printer printer(options, out);

  std::optional<od::ObjectDictionary> dictionary;
  Diagnostics descriptionFindings;
  if (!options.edsFile.empty()) {
    od::ObjectDictionary read;
    od::DescriptionReadError outcome = od::DescriptionReadError::readFailed;
    const bool wasRead = od::readDescriptionFile(options.edsFile, options.edsFile, &read,
                                                 &descriptionFindings, &outcome);
    if (!wasRead && outcome == od::DescriptionReadError::outOfMemory) {
      printOutOfMemory(out);
      return 2;
    }
    if (!wasRead && outcome == od::DescriptionReadError::tooLarge) {
      printer.descriptionTooLarge(options.edsFile);
    } else if (!wasRead) {
      printer.fileProblem(options.edsFile, outcome == od::DescriptionReadError::openFailed
                                               ? host::IoResult::openFailed
                                               : host::IoResult::readFailed);
    } else if (read.objects.empty()) {
      // Nothing to check against: the file fails, its findings say why.
      printer.diagnostics()->push_back({{options.edsFile, 0, 0},
                                        Severity::error,
                                        code::kEdsNoObjects,
                                        od::msg::kEdsNoObjects,
                                        {}});
      printDescriptionFindings(read, descriptionFindings, {}, &printer);
      for (const auto& [code, count] : read.findingsLeftOut) {
        printer.leaveOut(options.edsFile, code, count);
      }
    } else {
      dictionary = std::move(read);
    }
    printer.flush();
  }
  std::unordered_set<std::uint32_t> mapped;
  const DictionaryRef reference{dictionary ? &*dictionary : nullptr, options.edsFile, &mapped};

  for (const std::string& source : options.sources) {
    std::ifstream in;
    host::IoResult opened = host::IoResult::ok;
    SourceFailure failure;
    if (!host::openTextFile(source, &in, &opened)) {
      printer.fileProblem(source, opened);
    } else if (!checkSource(
                   in, source, reference, printer.records(),
                   [&printer](Diagnostics* found) { printer.report(found); }, kMaxSourceLine,
                   &failure)) {
      printer.sourceProblem(source, failure);
    }
    printer.flush();
  }
  if (dictionary) {
    printDescriptionFindings(*dictionary, descriptionFindings, mapped, &printer);
    for (const auto& [code, count] : dictionary->findingsLeftOut) {
      printer.leaveOut(options.edsFile, code, count);
    }
  }
  printer.finish();
  return printer.exitCode();
}

}  // namespace

int runMapcheck(const std::vector<std::string>& arguments, host::Output& out) {
  const CommandLine commandLine = parseCommandLine(arguments);
  int exitCode = commandLine.exitCode;
  if (!commandLine.run) {
    out.print(commandLine.output);
  } else {
    try {
      exitCode = check(commandLine.options, out);
    } catch (const std::bad_alloc&) {
      printOutOfMemory(out);
      exitCode = 2;
    }
  }
  // Output that did not arrive is a run that could not be completed, whatever it found.
  return out.flush() ? exitCode : 2;
}

}  // namespace mapcheck
