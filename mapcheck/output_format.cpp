/*
 * Turns diagnostics and statement records into text for printing, either as gcc or msvc style
 * lines or as one JSON document. The line forms join a place prefix with severity, code and
 * message. The JSON form writes the outer braces, keys and brackets by hand and has the JSON
 * library dump single array elements, so that pieces can go out one at a time. A JsonDocument
 * needs begin(), then its diagnostics, then end(), because the counters it keeps between calls
 * decide the commas, the closing bracket and the totals.
 */
#include "output_format.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "display_name.h"
#include "file_name.h"
#include "mapcheck/messages.h"
#include "text/escape.h"
#include "text/hex_number.h"

namespace mapcheck {

namespace {

using Json = nlohmann::ordered_json;

// Every text went through escapeInvalidUtf8; replacing is only the last line of defence.
std::string dumped(const Json& element) {
  return element.dump(2, ' ', false, Json::error_handler_t::replace);
}

const char* severityWord(Severity severity) {
  switch (severity) {
    case Severity::error:
      return "error";
    case Severity::warning:
      return "warning";
    default:
      return "note";
  }
}

std::string gccPlace(const Location& location) {
  std::string text = host::displayName(location.file);
  if (location.line > 0) {
    text += ":" + std::to_string(location.line);
    if (location.column > 0) text += ":" + std::to_string(location.column);
  }
  return text + ": ";
}

std::string msvcPlace(const Location& location) {
  std::string text = host::displayName(location.file);
  if (location.line > 0) {
    text += "(" + std::to_string(location.line);
    if (location.column > 0) text += "," + std::to_string(location.column);
    text += ")";
  }
  return text + ": ";
}

Json jsonText(const std::string& value) { return Json(text::escapeInvalidUtf8(value)); }

Json jsonName(const std::string& file) { return jsonText(host::nameText(file)); }

// Positions count from 1, so zero or less means there is none and is written as null.
Json number(std::int64_t value) { return value > 0 ? Json(value) : Json(nullptr); }

void putLocation(Json& object, const Location& location) {
  object["file"] = jsonName(location.file);
  object["line"] = number(location.line);
  object["column"] = number(location.column);
}

// A value that is absent is written as null and its key stays, so each object has the same set of
// keys. The index and data type are hex strings, the subindex a plain number.
Json objectJson(const ResolvedObject& object) {
  Json json;
  json["index"] = text::hexNumber(object.index, 4);
  json["subindex"] = object.subindex;
  json["width"] = object.widthBits > 0 ? Json(object.widthBits) : Json(nullptr);
  json["parameterName"] = Json(text::escapeBytes(object.parameterName));
  json["dataType"] = object.dataType ? Json(text::hexNumber(*object.dataType, 4)) : Json(nullptr);
  json["accessType"] = object.accessType.empty() ? Json(nullptr) : jsonText(object.accessType);
  json["pdoMapping"] = object.pdoMapping;
  Json section;
  section["file"] = jsonName(object.section.file);
  section["line"] = number(object.section.line);
  json["section"] = section;
  return json;
}

// One element of a top-level array, laid out as the whole document's dump with an indent of 2
// would lay it out.
std::string arrayElement(const std::string& element, bool first) {
  // The element comes in dumped from column 0, so each of its line breaks gets four more spaces: a
  // member indented by 2 ends up at 6, inside a brace at 4. Line breaks within string values are
  // already escaped by the dump, so only layout is shifted.
  std::string out = first ? "\n    " : ",\n    ";
  for (const char c : element) {
    out += c;
    if (c == '\n') out += "    ";
  }
  return out;
}

}  // namespace

// A note carries the code of its finding, so that a problem matcher can tell mapcheck's notes from
// the compiler's.
std::string formatText(const Diagnostic& diagnostic, OutputFormat format) {
  std::string out;
  // Any format but msvc takes the gcc form. The code stands before the message in msvc and in
  // brackets at the end in gcc.
  if (format == OutputFormat::msvc) {
    out += msvcPlace(diagnostic.location) + severityWord(diagnostic.severity) + " " +
           diagnostic.code + ": " + diagnostic.message + "\n";
    for (const Note& note : diagnostic.notes) {
      out += msvcPlace(note.location) + "note " + diagnostic.code + ": " + note.message + "\n";
    }
  } else {
    out += gccPlace(diagnostic.location) + severityWord(diagnostic.severity) + ": " +
           diagnostic.message + " [" + diagnostic.code + "]\n";
    for (const Note& note : diagnostic.notes) {
      out += gccPlace(note.location) + "note: " + note.message + " [" + diagnostic.code + "]\n";
    }
  }
  return out;
}

std::string formatLeftOut(const LeftOut& leftOut, OutputFormat format) {
  const Location file{leftOut.file, 0, 0};
  return (format == OutputFormat::msvc ? msvcPlace(file) : gccPlace(file)) +
         "note: " + msg::edsFindingsLeftOut(leftOut.count, leftOut.code) + "\n";
}

std::string JsonDocument::begin() const { return "{\n  \"diagnostics\": ["; }

std::string JsonDocument::diagnostic(const Diagnostic& diagnostic) {
  if (diagnostic.severity == Severity::error) ++errors_;
  if (diagnostic.severity == Severity::warning) ++warnings_;
  Json entry;
  putLocation(entry, diagnostic.location);
  entry["severity"] = severityWord(diagnostic.severity);
  entry["code"] = diagnostic.code;
  entry["message"] = jsonText(diagnostic.message);
  Json notes = Json::array();
  for (const Note& note : diagnostic.notes) {
    Json noteJson;
    putLocation(noteJson, note.location);
    noteJson["message"] = jsonText(note.message);
    notes.push_back(noteJson);
  }
  entry["notes"] = notes;
  // The old value of the counter tells whether a comma is needed: the first call sees 0 and writes
  // none, later calls do. end() reads the same counter to close the array.
  return arrayElement(dumped(entry), diagnostics_++ == 0);
}

std::string JsonDocument::end(const std::vector<StatementRecord>& statements,
                              const std::vector<LeftOut>& notShown) const {
  // An array without elements closes on the same line as "[]"; otherwise the bracket goes on a
  // line of its own.
  std::string out = diagnostics_ > 0 ? "\n  ]" : "]";
  out += ",\n  \"statements\": [";
  bool first = true;
  for (const StatementRecord& statement : statements) {
    Json entry;
    putLocation(entry, statement.location);
    entry["type"] = jsonText(statement.typeWord);
    entry["name"] = jsonText(statement.name);
    entry["direction"] = jsonText(statement.directionWord);
    entry["index"] = jsonText(statement.index);
    entry["subindex"] = statement.subindex;
    entry["width"] = statement.widthBits > 0 ? Json(statement.widthBits) : Json(nullptr);
    entry["object"] = statement.object ? objectJson(*statement.object) : Json(nullptr);
    out += arrayElement(dumped(entry), first);
    first = false;
  }
  out += statements.empty() ? "]" : "\n  ]";
  if (!notShown.empty()) {
    out += ",\n  \"notShown\": [";
    first = true;
    for (const LeftOut& leftOut : notShown) {
      Json entry;
      entry["file"] = jsonName(leftOut.file);
      entry["code"] = leftOut.code;
      entry["count"] = leftOut.count;
      out += arrayElement(dumped(entry), first);
      first = false;
    }
    out += "\n  ]";
  }
  // The totals cover what was passed to diagnostic(); findings listed under notShown are not in
  // them.
  out += ",\n  \"errors\": " + std::to_string(errors_) +
         ",\n  \"warnings\": " + std::to_string(warnings_) + "\n}\n";
  return out;
}

std::string formatJson(const Diagnostics& diagnostics,
                       const std::vector<StatementRecord>& statements) {
  JsonDocument document;
  std::string out = document.begin();
  for (const Diagnostic& diagnostic : diagnostics) out += document.diagnostic(diagnostic);
  return out + document.end(statements);
}

}  // namespace mapcheck
