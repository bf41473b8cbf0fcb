#pragma once

#include <memory>
#include <optional>
#include <string>

#include "console.h"
#include "cycle_observer.h"
#include "expectation_check.h"
#include "fault_report.h"
#include "summary.h"
#include "watch_name.h"

namespace vmmsim {

// What the end of a report tells besides the messages before it.
struct RunFacts {
  std::string program;  // the ELF and the image as given
  std::string image;
  Summary summary;
  bool plotRequested = false;
  std::optional<std::string> plot;  // the plot's file, when it was written
};

// Everything a run says, as text lines as they come, or as one JSON document at the end. The
// only place that knows the output format.
class RunReport {
 public:
  // `expectations` names the expectations file in mismatches.
  RunReport(host::Output& out, bool json, std::string expectations);
  ~RunReport();
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;

  // An error that ends vmmsim before or instead of the run; gives the exit code.
  int fail(const std::string& text, int exitCode = 1);
  void warning(const std::string& text);
  void mismatch(const Mismatch& mismatch);
  void fault(const FaultReport& report, const CycleFault& fault);
  // A failure after the run: the trace or the plot.
  void error(const std::string& text);
  // The summary, and with JSON the whole document.
  void finish(const RunFacts& facts);
  // The variables that can be watched, in place of a run: a line each, or the whole document.
  void variables(const std::vector<WatchableVariable>& list);

  struct Document;

 private:
  void line(const std::string& text);

  host::Output& out_;
  bool json_;
  std::string expectations_;
  std::unique_ptr<Document> document_;
};

}  // namespace vmmsim
