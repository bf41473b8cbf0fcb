/*
 * Turns the events of a run into output in one of two forms, chosen once by json_. As text, each
 * method prints its lines at once. As JSON, warnings, mismatches, the fault and the first error
 * gather in the Document until finish adds the facts of the run and prints it; fail and variables
 * print a document of their own instead. Just one of these three should therefore end a JSON
 * report.
 */
#include "run_report.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "text/escape.h"
#include "vmmsim/messages.h"

namespace vmmsim {

namespace {

constexpr int kJsonSchemaVersion = 1;

// A JSON string carries only UTF-8: bytes from a file that are not go in escaped.
nlohmann::json jsonText(const std::string& text) { return text::escapeInvalidUtf8(text); }

std::string place(const std::optional<SourceLine>& line) {
  return line ? line->file + ":" + std::to_string(line->line) : std::string();
}

// The side of the object as msg::nearObject takes it: -1 before, 1 past, 0 inside.
int nearnessSign(Nearness nearness) {
  return nearness == Nearness::before ? -1 : nearness == Nearness::past ? 1 : 0;
}

// These words are the values of "where" in the JSON, so changing one changes the output format.
const char* nearnessName(Nearness nearness) {
  return nearness == Nearness::before ? "before" : nearness == Nearness::past ? "past" : "inside";
}

// The lines below a fault's one line: what is beside the access, how deep the stack is, the
// calls, the registers.
std::vector<std::string> detailLines(const FaultDetails& details) {
  std::vector<std::string> lines;
  if (details.loopLines)
    lines.push_back(msg::loopLines(details.loopLines->first, details.loopLines->second));
  if (const std::optional<NearObject>& n = details.nearObject)
    lines.push_back(msg::nearObject(details.address, n->object.name, n->object.address,
                                    n->object.size, nearnessSign(n->nearness), n->distance));
  if (const std::optional<StackDepth>& depth = details.stackDepth) {
    std::string text = msg::stackDepth(depth->calls);
    // A recursion depth of 0 leaves the line with the number of calls alone.
    if (depth->recursionDepth > 0) {
      text += msg::deepestRecursion(depth->recursive, depth->recursionDepth);
      // The callers go on the same line as the recursion; the flag marks the first of them.
      for (std::size_t i = 0; i < depth->callers.size(); ++i)
        text +=
            msg::recursionCaller(i == 0, depth->callers[i].function, place(depth->callers[i].line));
    }
    lines.push_back(text);
    lines.push_back(depth->endlessRecursion ? msg::endlessRecursion(depth->recursive)
                                            : msg::kDeepCallChain);
  }
  if (!details.frames.empty()) {
    lines.push_back(msg::kCallStack);
    for (std::size_t i = 0; i < details.frames.size(); ++i)
      lines.push_back(msg::callFrame(i, details.frames[i].address, details.frames[i].function,
                                     place(details.frames[i].line)));
    if (details.moreFrames > 0) lines.push_back(msg::moreFrames(details.moreFrames));
  }
  if (details.registersKnown) lines.push_back(msg::faultRegisters(details.registers));
  return lines;
}

// With no known source line, "file" and "line" are left out rather than set to null.
nlohmann::json frameJson(const FrameReport& frame) {
  nlohmann::json f = {{"address", frame.address}, {"function", jsonText(frame.function)}};
  if (frame.line) {
    f["file"] = jsonText(frame.line->file);
    f["line"] = frame.line->line;
  }
  return f;
}

// Adds to the object that fault() has begun. "callStack" and "moreFrames" are written even when
// there are no frames; the other keys appear only when their detail is known.
void addDetails(const FaultDetails& details, nlohmann::json* f) {
  nlohmann::json frames = nlohmann::json::array();
  for (const FrameReport& frame : details.frames) frames.push_back(frameJson(frame));
  (*f)["callStack"] = frames;
  (*f)["moreFrames"] = details.moreFrames;
  if (details.loopLines)
    (*f)["loopLines"] = {{"first", details.loopLines->first}, {"last", details.loopLines->second}};
  if (details.registersKnown) {
    // Entry i names details.registers[i], so both must keep the same order, and the registers must
    // not outnumber these 17 names.
    static const char* const names[] = {"r0", "r1",  "r2",  "r3",  "r4", "r5", "r6", "r7",  "r8",
                                        "r9", "r10", "r11", "r12", "sp", "lr", "pc", "xpsr"};
    nlohmann::json registers = nlohmann::json::object();
    for (std::size_t i = 0; i < details.registers.size(); ++i)
      registers[names[i]] = details.registers[i];
    (*f)["registers"] = registers;
  }
  if (const std::optional<StackDepth>& depth = details.stackDepth) {
    // "hint" carries the same choice as the last stack line of the text form: a recursion without
    // end, or a chain that is only deep.
    nlohmann::json d = {{"calls", depth->calls},
                        {"hint", depth->endlessRecursion ? "endlessRecursion" : "moreStack"}};
    if (depth->recursionDepth > 0) {
      nlohmann::json callers = nlohmann::json::array();
      for (const FrameReport& caller : depth->callers) callers.push_back(frameJson(caller));
      d["recursion"] = {{"function", jsonText(depth->recursive)},
                        {"depth", depth->recursionDepth},
                        {"callers", callers}};
    }
    (*f)["stackDepth"] = d;
  }
  if (const std::optional<NearObject>& n = details.nearObject)
    (*f)["nearObject"] = {{"name", jsonText(n->object.name)},
                          {"address", n->object.address},
                          {"size", n->object.size},
                          {"where", nearnessName(n->nearness)},
                          {"distance", n->distance}};
}

}  // namespace

// Holds the parts of the JSON form until finish puts them into root. The lists start as arrays, so
// that a run without warnings or mismatches gives [] and not null.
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

// Defined here because the unique_ptr can only delete a Document where that type is complete.
RunReport::~RunReport() = default;

// A text ends at a NUL byte that a file's text brought into it.
void RunReport::line(const std::string& text) {
  out_.print(std::string_view(text.c_str()));
  out_.print("\n");
}

// Prints the JSON document at once, with just the error and the schema version if nothing else has
// been put into root. The exit code comes back unchanged, so that a caller can return the result
// of this call.
int RunReport::fail(const std::string& text, int exitCode) {
  if (json_) {
    document_->root["error"] = jsonText(text);
    document_->root["schemaVersion"] = kJsonSchemaVersion;
    // dump throws on a string that is not valid UTF-8, so text that may hold such bytes has to go
    // through jsonText before it gets here.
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
  // Both forms need the whole line: the JSON entry carries it as "message" beside its separate
  // parts.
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
    for (const std::string& detail : detailLines(report.details)) line(detail);
    return;
  }
  // A reference into the document, so addDetails below fills the stored fault in place. The
  // assignment replaces the whole value: a second fault would take the place of the first.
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
  addDetails(report.details, &f);
}

// Text prints each error as it comes, while the document has room for one and keeps the first.
void RunReport::error(const std::string& text) {
  if (!json_) {
    line(text);
  } else if (!document_->root.contains("error")) {
    document_->root["error"] = jsonText(text);
  }
}

void RunReport::finish(const RunFacts& facts) {
  if (!json_) {
    // Printed without line(), because the summary and the plot message bring their own line ends.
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
  // Without a completed cycle there is no minimum, mean or maximum to give, so the key is null.
  d["instructionsPerCycle"] = s.cycles() == 0 ? nlohmann::json()
                                              : nlohmann::json{{"min", s.minimum()},
                                                               {"mean", s.mean()},
                                                               {"max", s.maximum()},
                                                               {"maxCycle", s.maximumCycle()}};
  d["stack"] = {{"used", facts.summary.stackUse}, {"size", facts.summary.stackSize}};
  // Null when checksHeld is not set, which keeps a run without that count apart from one where 0
  // checks held.
  d["checks"] = facts.summary.checksHeld ? nlohmann::json{{"held", *facts.summary.checksHeld},
                                                          {"failed", facts.summary.checksFailed}}
                                         : nlohmann::json();
  d["mismatches"] = document_->mismatches;
  d["warnings"] = document_->warnings;
  d["fault"] = document_->fault;
  // Three cases: no key when no plot was asked for, null when it was asked for but not written,
  // and otherwise the file's name.
  if (facts.plotRequested) d["plot"] = facts.plot ? jsonText(*facts.plot) : nlohmann::json();
  d["schemaVersion"] = kJsonSchemaVersion;
  // The library's default object type sorts its keys by name, so the order of the assignments
  // above does not show in the output.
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
  // Measured on the escaped text, since that is what gets printed and it can be longer than the
  // raw name.
  std::size_t nameWidth = 0;
  std::size_t typeWidth = 0;
  for (const WatchableVariable& variable : list) {
    shown.emplace_back(text::escapeBytes(variable.name), text::escapeBytes(variable.type));
    nameWidth = std::max(nameWidth, shown.back().first.size());
    typeWidth = std::max(typeWidth, shown.back().second.size());
  }
  // shown was filled in the order of list, so the same index gives both halves of a line.
  for (std::size_t i = 0; i < list.size(); ++i) {
    line(msg::listedVariable(shown[i].first, nameWidth, shown[i].second, typeWidth,
                             text::escapeBytes(list[i].file), list[i].line));
  }
}

}  // namespace vmmsim
