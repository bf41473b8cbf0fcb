#include "run_report.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>

#include "text/escape.h"
#include "vmmsim/messages.h"

namespace vmmsim {

namespace {

constexpr int kJsonSchemaVersion = 1;

// A JSON string carries only UTF-8: bytes from a file that are not go in escaped.
nlohmann::json jsonText(const std::string& text) { return text::escapeInvalidUtf8(text); }

}  // namespace

struct RunReport::Document {
  nlohmann::json root = nlohmann::json::object();
  nlohmann::json mismatches = nlohmann::json::array();
  nlohmann::json warnings = nlohmann::json::array();
  nlohmann::json fault;  // null without one
};

RunReport::RunReport(host::Output& out, bool json, std::string expectations)
    : out_(out),
      json_(json),
      expectations_(std::move(expectations)),
      document_(std::make_unique<Document>()) {}

RunReport::~RunReport() = default;

// A text ends at a NUL byte that a file's text brought into it.
void RunReport::line(const std::string& text) {
  out_.print(std::string_view(text.c_str()));
  out_.print("\n");
}

int RunReport::fail(const std::string& text, int exitCode) {
  if (json_) {
    document_->root["error"] = jsonText(text);
    document_->root["schemaVersion"] = kJsonSchemaVersion;
    line(document_->root.dump(2));
  } else {
    line(text);
  }
  return exitCode;
}

void RunReport::warning(const std::string& text) {
  if (json_) {
    document_->warnings.push_back(jsonText(text));
  } else {
    line(text);
  }
}

void RunReport::mismatch(const Mismatch& m) {
  const std::string text =
      msg::mismatch(expectations_, m.line, m.column, m.cycle, m.variable, m.value, m.expected);
  if (!json_) {
    line(text);
    return;
  }
  document_->mismatches.push_back({{"file", jsonText(expectations_)},
                                   {"line", m.line},
                                   {"column", m.column},
                                   {"cycle", m.cycle},
                                   {"variable", jsonText(m.variable)},
                                   {"value", m.value},
                                   {"expected", jsonText(m.expected)},
                                   {"message", jsonText(text)}});
}

void RunReport::fault(const FaultReport& report, const CycleFault& fault) {
  if (!json_) {
    line(report.message);
    return;
  }
  nlohmann::json& f = document_->fault;
  f = {{"cycle", fault.cycle},
       {"kind", faultKindName(fault.fault.kind)},
       {"message", jsonText(report.message)},
       {"address", fault.fault.pc},
       {"function", jsonText(report.function)}};
  if (report.line) {
    f["file"] = jsonText(report.line->file);
    f["line"] = report.line->line;
  }
  if (!report.caller.empty()) f["caller"] = jsonText(report.caller);
}

void RunReport::error(const std::string& text) {
  if (!json_) {
    line(text);
  } else if (!document_->root.contains("error")) {
    document_->root["error"] = jsonText(text);
  }
}

void RunReport::finish(const RunFacts& facts) {
  if (!json_) {
    std::string text = summaryText(facts.summary);
    if (facts.plot) text += msg::plotWritten(*facts.plot);
    out_.print(std::string_view(text.c_str()));
    return;
  }
  nlohmann::json& d = document_->root;
  const InstructionStatistics& s = facts.summary.instructions;
  d["program"] = jsonText(facts.program);
  d["image"] = jsonText(facts.image);
  d["cycles"] = s.cycles();
  d["instructionsPerCycle"] = s.cycles() == 0 ? nlohmann::json()
                                              : nlohmann::json{{"min", s.minimum()},
                                                               {"mean", s.mean()},
                                                               {"max", s.maximum()},
                                                               {"maxCycle", s.maximumCycle()}};
  d["stack"] = {{"used", facts.summary.stackUse}, {"size", facts.summary.stackSize}};
  d["checks"] = facts.summary.checksHeld ? nlohmann::json{{"held", *facts.summary.checksHeld},
                                                          {"failed", facts.summary.checksFailed}}
                                         : nlohmann::json();
  d["mismatches"] = document_->mismatches;
  d["warnings"] = document_->warnings;
  d["fault"] = document_->fault;
  if (facts.plotRequested) d["plot"] = facts.plot ? jsonText(*facts.plot) : nlohmann::json();
  d["schemaVersion"] = kJsonSchemaVersion;
  line(d.dump(2));
}

}  // namespace vmmsim

namespace vmmsim {

void RunReport::variables(const std::vector<WatchableVariable>& list) {
  if (json_) {
    nlohmann::json entries = nlohmann::json::array();
    for (const WatchableVariable& variable : list) {
      entries.push_back({{"name", jsonText(text::escapeBytes(variable.name))},
                         {"type", jsonText(text::escapeBytes(variable.type))},
                         {"file", jsonText(text::escapeBytes(variable.file))},
                         {"line", variable.line},
                         {"address", variable.address},
                         {"size", variable.size}});
    }
    document_->root["schemaVersion"] = kJsonSchemaVersion;
    document_->root["variables"] = std::move(entries);
    line(document_->root.dump(2));
    return;
  }
  // In columns, each as wide as its longest entry.
  std::vector<std::pair<std::string, std::string>> shown;
  std::size_t nameWidth = 0;
  std::size_t typeWidth = 0;
  for (const WatchableVariable& variable : list) {
    shown.emplace_back(text::escapeBytes(variable.name), text::escapeBytes(variable.type));
    nameWidth = std::max(nameWidth, shown.back().first.size());
    typeWidth = std::max(typeWidth, shown.back().second.size());
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    line(msg::listedVariable(shown[i].first, nameWidth, shown[i].second, typeWidth,
                             text::escapeBytes(list[i].file), list[i].line));
  }
}

}  // namespace vmmsim
