#include "source_check.h"

#include <utility>

#include "dictionary_check.h"
#include "direction.h"
#include "identifier.h"
#include "line_reader.h"
#include "line_trim.h"
#include "messages.h"
#include "statement.h"
#include "statement_engine.h"
#include "statement_hint.h"

namespace mapcheck {

namespace {

std::int64_t columnOf(const bindscan::TextSpan& span) {
  return static_cast<std::int64_t>(span.offset) + 1;
}

std::uint16_t hexValue(const std::string& digits) {
  unsigned value = 0;
  for (const char c : digits) {
    value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  return static_cast<std::uint16_t>(value);
}

const char* directionName(int slot) {
  static const char* const kNames[] = {"input", "output", "inout"};
  return kNames[slot];
}

}  // namespace

SourceChecker::SourceChecker(std::string file, DictionaryRef dictionary)
    : file_(std::move(file)), dictionary_(std::move(dictionary)) {}

void SourceChecker::checkLine(std::string_view line, std::int64_t lineNumber,
                              Diagnostics* diagnostics, std::vector<StatementRecord>* records) {
  std::size_t leading = 0;
  const std::string_view trimmed = bindscan::trimLine(line, &leading);
  const std::int64_t firstColumn = static_cast<std::int64_t>(leading) + 1;
  const LineContext context = lexer_.context();
  const Location opened{file_, lexer_.openedLine(), lexer_.openedColumn()};

  if (!bindscan::isCandidateLine(trimmed)) {
    lexer_.feed(trimmed, lineNumber, firstColumn);
    return;
  }

  const bindscan::ParsedStatement parsed =
      bindscan::parseMapStatement(trimmed, leading, lineNumber);
  const bindscan::MapStatement& statement = parsed.statement;
  auto at = [&](std::int64_t column) { return Location{file_, lineNumber, column}; };
  Diagnostics found;
  auto error = [&](std::int64_t column, const char* code, std::string message, std::string hint) {
    Diagnostic diagnostic{at(column), Severity::error, code, std::move(message), {}};
    if (!hint.empty()) diagnostic.notes.push_back({at(column), std::move(hint)});
    found.push_back(std::move(diagnostic));
  };

  for (const bindscan::StatementFault& fault : parsed.faults) {
    switch (fault.kind) {
      case bindscan::FaultKind::wrongSyntax: {
        const SyntaxFinding finding = diagnoseWrongSyntax(trimmed);
        error(firstColumn + static_cast<std::int64_t>(finding.offset), code::kWrongSyntax,
              finding.message, finding.hint);
        break;
      }
      case bindscan::FaultKind::undefinedType:
        error(columnOf(fault.span), code::kUndefinedType, msg::undefinedType(statement.typeWord),
              undefinedTypeHint(statement.typeWord, statement.name));
        break;
      case bindscan::FaultKind::undefinedDirection:
        error(columnOf(fault.span), code::kUndefinedDirection,
              msg::undefinedDirection(statement.directionWord),
              undefinedDirectionHint(statement.directionWord));
        break;
      case bindscan::FaultKind::indexNotFourDigits:
        error(columnOf(fault.span), code::kIndexLength, msg::indexLength(statement.index),
              indexLengthHint(statement.index));
        break;
      case bindscan::FaultKind::subindexOutOfRange:
        error(columnOf(fault.span), code::kSubindexRange,
              msg::subindexRange(statement.subindexText),
              subindexRangeHint(statement.subindexText));
        break;
    }
  }

  if (parsed.isStatement) {
    const std::int64_t nameColumn = columnOf(statement.nameSpan);
    if (!statement.name.empty()) {
      if (isKeyword(statement.name)) {
        error(nameColumn, code::kNameIsKeyword, msg::nameIsKeyword(statement.name),
              msg::kHintKeyword);
      } else if (!isIdentifier(statement.name)) {
        error(nameColumn, code::kNameNotIdentifier, msg::nameNotIdentifier(statement.name),
              msg::kHintIdentifier);
      }
    }

    const bool indexUsable =
        statement.index.size() == 4 && statement.subindex <= bindscan::kMaxSubindex;
    const std::uint16_t index = indexUsable ? hexValue(statement.index) : 0;
    const auto subindex = static_cast<std::uint8_t>(indexUsable ? statement.subindex : 0);

    if (statement.direction != bindscan::Direction::undefined) {
      const std::size_t slot = bindscan::directionSlot(statement.direction);
      const int direction = static_cast<int>(slot);
      const std::int64_t directionColumn = columnOf(statement.directionSpan);
      if (++counts_[slot] > bindscan::kLimitPerDirection) {
        error(directionColumn, code::kTooManyStatements,
              msg::tooManyStatements(directionName(direction), counts_[slot]), msg::kHintTooMany);
      }
      if (!statement.name.empty()) {
        const auto [first, isNew] =
            names_[slot].emplace(statement.name, Place{lineNumber, nameColumn, direction});
        if (!isNew) {
          Diagnostic duplicate{
              at(nameColumn),
              Severity::error,
              code::kDuplicateName,
              msg::duplicateName(statement.name, directionName(direction), first->second.line),
              {}};
          duplicate.notes.push_back(
              {{file_, first->second.line, first->second.column}, msg::firstUse(statement.name)});
          found.push_back(std::move(duplicate));
        }
      }
      if (indexUsable) {
        const std::int64_t indexColumn = columnOf(statement.indexSpan);
        const std::uint32_t key = static_cast<std::uint32_t>(index) << 8 | subindex;
        const auto [first, isNew] =
            objects_.emplace(key, Place{lineNumber, indexColumn, direction});
        if (!isNew) {
          const Place& earlier = first->second;
          const std::string object = msg::object(index, subindex);
          const bool crossed = (earlier.direction == 0 && direction == 1) ||
                               (earlier.direction == 1 && direction == 0);
          Diagnostic duplicate{at(indexColumn),
                               Severity::warning,
                               code::kDuplicateObject,
                               crossed
                                   ? msg::inputAndOutput(object, directionName(earlier.direction),
                                                         directionName(direction), earlier.line)
                                   : msg::duplicateObject(object, earlier.line),
                               {}};
          duplicate.notes.push_back({{file_, earlier.line, earlier.column}, msg::kFirstMapped});
          found.push_back(std::move(duplicate));
        }
      }
    }

    std::optional<ResolvedObject> resolved;
    if (dictionary_.dictionary && indexUsable) {
      MappedObject mapped;
      mapped.file = file_;
      mapped.line = lineNumber;
      mapped.typeColumn = columnOf(statement.typeSpan);
      mapped.directionColumn = columnOf(statement.directionSpan);
      mapped.indexColumn = columnOf(statement.indexSpan);
      mapped.subindexColumn = columnOf(statement.subindexSpan);
      mapped.typeWord = statement.typeWord;
      mapped.widthBits = statement.widthBits;
      mapped.reads = statement.direction == bindscan::Direction::input ||
                     statement.direction == bindscan::Direction::inOut;
      mapped.writes = statement.direction == bindscan::Direction::output ||
                      statement.direction == bindscan::Direction::inOut;
      mapped.index = index;
      mapped.subindex = subindex;
      mapped.subindexText = statement.subindexText;
      checkAgainstDictionary(mapped, *dictionary_.dictionary, dictionary_.file, &found, &resolved);
    }

    if (records) {
      StatementRecord record;
      record.location = at(firstColumn);
      record.typeWord = statement.typeWord;
      record.name = statement.name;
      record.directionWord = statement.directionWord;
      record.index = statement.index;
      record.subindex = statement.subindex;
      record.widthBits = statement.widthBits;
      record.object = std::move(resolved);
      records->push_back(std::move(record));
    }
  }

  const bool inComment =
      context == LineContext::blockComment || context == LineContext::lineComment;
  if (inComment) {
    const bool block = context == LineContext::blockComment;
    bool faulty = false;
    for (Diagnostic& diagnostic : found) {
      if (diagnostic.severity != Severity::error) continue;
      faulty = true;
      diagnostic.notes.push_back(
          {opened, block ? msg::kLineInBlockComment : msg::kLineInLineComment});
    }
    if (!faulty && parsed.isStatement) {
      Diagnostic warning{at(firstColumn),
                         Severity::warning,
                         code::kStatementInComment,
                         block ? msg::kInBlockComment : msg::kInLineComment,
                         {}};
      warning.notes.push_back({opened, msg::kCommentOpens});
      found.insert(found.begin(), std::move(warning));
    }
  }
  diagnostics->insert(diagnostics->end(), std::make_move_iterator(found.begin()),
                      std::make_move_iterator(found.end()));

  // The compiler sees a statement as the line comment that bindscan makes of it.
  if (parsed.isStatement) {
    lexer_.feed("//" + std::string(trimmed), lineNumber, firstColumn - 2);
  } else {
    lexer_.feed(trimmed, lineNumber, firstColumn);
  }
}

bool checkSource(std::istream& in, const std::string& file, const DictionaryRef& dictionary,
                 Diagnostics* diagnostics, std::vector<StatementRecord>* records) {
  SourceChecker checker(file, dictionary);
  bindscan::LineReader reader(in);
  std::string_view line;
  std::int64_t lineNumber = 0;
  for (;;) {
    const bindscan::LineRead read = reader.next(&line);
    if (read == bindscan::LineRead::end) break;
    if (read == bindscan::LineRead::outOfMemory) return false;
    ++lineNumber;
    if (reader.hadReadError()) return false;
    checker.checkLine(line, lineNumber, diagnostics, records);
  }
  return !reader.hadReadError();
}

}  // namespace mapcheck
