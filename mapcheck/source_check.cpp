/*
 * Checks one source for mapping statements and turns what it finds into diagnostics. checkSource
 * pulls lines from a scan over a length-limited stream, passes them in order to one SourceChecker,
 * and hands the findings to the sink line by line. Within checkLine the parser's faults come
 * first, then the name, then the checks against earlier statements and the dictionary, and last
 * the remark about an enclosing comment or literal. The checker carries a lexer that knows whether
 * a line starts inside a comment or literal, and maps of the first use of names, type words and
 * objects, so skipped or reordered lines would change the results. finish belongs after the last
 * line, because the missing include can be judged only then.
 */
#include "source_check.h"

#include <utility>

#include "bounded_lines.h"
#include "dictionary_check.h"
#include "identifier.h"
#include "include_directive.h"
#include "mapcheck/messages.h"
#include "statement/direction.h"
#include "statement/line_trim.h"
#include "statement/statement_match.h"
#include "statement/type_word.h"
#include "statement_hint.h"
#include "text/hex_digit.h"

namespace mapcheck {

namespace {

// Spans count bytes from 0 while a Location counts columns from 1, so a span at offset 4 gives
// column 5.
std::int64_t columnOf(const statement::TextSpan& span) {
  return static_cast<std::int64_t>(span.offset) + 1;
}

// Its first word, from a literal: the text ends with a zero byte.
const char* directionName(int slot) {
  return statement::kDirectionWords[static_cast<std::size_t>(slot)].words[0].data();
}

// Builds an error whose optional hint becomes a note at the same place. An empty hint adds no
// note, which callers use when they attach a note pointing at another line instead.
Diagnostic errorAt(const Location& location, const char* code, std::string message,
                   std::string hint) {
  Diagnostic diagnostic{location, Severity::error, code, std::move(message), {}};
  if (!hint.empty()) diagnostic.notes.push_back({location, std::move(hint)});
  return diagnostic;
}

// bindscan's faults of the line, each with its word, column and hint.
void reportParserFaults(const statement::ParsedStatement& parsed, std::string_view trimmed,
                        const Location& lineStart, Diagnostics* found) {
  const statement::MapStatement& statement = parsed.statement;
  auto at = [&lineStart](std::int64_t column) {
    return Location{lineStart.file, lineStart.line, column};
  };
  // A line can carry several faults, and each becomes an error of its own. The words quoted come
  // from the parsed statement, the column from the fault's span.
  for (const statement::StatementFault& fault : parsed.faults) {
    const Location place = at(columnOf(fault.span));
    switch (fault.kind) {
      case statement::FaultKind::wrongSyntax: {
        const SyntaxFinding finding = diagnoseWrongSyntax(trimmed);
        // The finding's offset counts within the trimmed text, unlike the fault spans, so the
        // line's first column is added. With two leading blanks the column of the line start is 3,
        // and an offset of 5 gives column 8.
        found->push_back(errorAt(at(lineStart.column + static_cast<std::int64_t>(finding.offset)),
                                 code::kWrongSyntax, finding.message, finding.hint));
        break;
      }
      case statement::FaultKind::undefinedType:
        found->push_back(errorAt(place, code::kUndefinedType,
                                 msg::undefinedType(statement.typeWord),
                                 undefinedTypeHint(statement.typeWord, statement.name)));
        break;
      case statement::FaultKind::undefinedDirection:
        found->push_back(errorAt(place, code::kUndefinedDirection,
                                 msg::undefinedDirection(statement.directionWord),
                                 undefinedDirectionHint(statement.directionWord)));
        break;
      case statement::FaultKind::indexNotFourDigits:
        found->push_back(errorAt(place, code::kIndexLength, msg::indexLength(statement.index),
                                 indexLengthHint(statement.index)));
        break;
      case statement::FaultKind::subindexOutOfRange:
        found->push_back(errorAt(place, code::kSubindexRange,
                                 msg::subindexRange(statement.subindexText),
                                 subindexRangeHint(statement.subindexText)));
        break;
    }
  }
}

// The name must declare exactly one member of the generated structure.
void checkName(const statement::MapStatement& statement, const Location& place,
               Diagnostics* found) {
  if (statement.name.empty()) return;  // the type's fault already tells why
  // The tests form one chain, so a name gets at most one of these errors, the first that applies.
  if (isKeyword(statement.name)) {
    found->push_back(errorAt(place, code::kNameIsKeyword, msg::nameIsKeyword(statement.name),
                             msg::kHintKeyword));
  } else if (!isIdentifier(statement.name)) {
    found->push_back(errorAt(place, code::kNameNotIdentifier,
                             msg::nameNotIdentifier(statement.name), msg::kHintIdentifier));
  } else if (isHeaderMacro(statement.name)) {
    found->push_back(
        errorAt(place, code::kNameIsMacro, msg::nameIsMacro(statement.name), msg::kHintMacro));
  }
}

// A written leading zero before two more digits ("010", "0010") suggests that the subindex was
// meant in hex; it is decimal. Without one, or where the digits read as hex are no subindex
// ("100" to "254") or the same value ("009"), nothing can have been meant otherwise.
void noteLongSubindex(const statement::MapStatement& statement, const Location& place,
                      Diagnostics* found) {
  const std::string& digits = statement.subindexText;
  // The size test comes first, so that digits[0] is read only when there are digits. "10" stops
  // here for its length and "100" for its missing leading zero.
  if (digits.size() <= 2 || digits[0] != '0' || statement.subindex > statement::kMaxSubindex)
    return;
  // "010" is 10 in decimal and 16 in hex, so the note is given. "009" is 9 both ways and returns
  // on the next line.
  const std::optional<std::uint64_t> asHex = text::digitsValue(digits, 16, statement::kMaxSubindex);
  if (!asHex || *asHex == static_cast<std::uint64_t>(statement.subindex)) return;
  found->push_back({place,
                    Severity::note,
                    code::kSubindexDecimal,
                    msg::subindexDecimal(digits, statement.subindex),
                    {}});
}

// The UTF-8 form of the mark takes three bytes, and those bytes count as columns.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// What a statement inside a comment or a literal is told: the warning, the note of an error and
// the warning's note.
struct InsideTexts {
  const char* inside;
  const char* lineInside;
  const char* opens;
};

// Returns null for plain code, which tells markComment that there is nothing to add. The texts are
// static, so the pointer stays valid after the call.
const InsideTexts* insideTextsOf(LineContext context) {
  static const InsideTexts kBlockComment{msg::kInBlockComment, msg::kLineInBlockComment,
                                         msg::kCommentOpens};
  static const InsideTexts kLineComment{msg::kInLineComment, msg::kLineInLineComment,
                                        msg::kCommentOpens};
  static const InsideTexts kRawString{msg::kInRawString, msg::kLineInRawString, msg::kLiteralOpens};
  static const InsideTexts kLiteral{msg::kInLiteral, msg::kLineInLiteral, msg::kLiteralOpens};
  switch (context) {
    case LineContext::code:
      break;
    case LineContext::blockComment:
      return &kBlockComment;
    case LineContext::lineComment:
      return &kLineComment;
    case LineContext::rawString:
      return &kRawString;
    case LineContext::stringLiteral:
      return &kLiteral;
  }
  return nullptr;
}

// A line inside a comment or a literal: a faulty statement's errors get a note at its opening, a
// valid one a warning of its own, since bindscan maps it all the same.
void markComment(LineContext context, const Location& opened, bool isStatement,
                 const Location& lineStart, Diagnostics* found) {
  const InsideTexts* texts = insideTextsOf(context);
  if (texts == nullptr) return;
  // Only errors count as faults here. A statement that merely has a warning, such as a duplicate
  // object, still gets the warning about its surroundings.
  bool faulty = false;
  for (Diagnostic& diagnostic : *found) {
    if (diagnostic.severity != Severity::error) continue;
    faulty = true;
    diagnostic.notes.push_back({opened, texts->lineInside});
  }
  // A candidate line that is no statement and has no error gets nothing.
  if (faulty || !isStatement) return;
  Diagnostic warning{lineStart, Severity::warning, code::kStatementInComment, texts->inside, {}};
  warning.notes.push_back({opened, texts->opens});
  // Put in front, so that it is read before the line's other warnings and notes.
  found->insert(found->begin(), std::move(warning));
}

}  // namespace

// The DictionaryRef holds plain pointers to the dictionary and to the set of mapped objects, so
// both must outlive the checker.
SourceChecker::SourceChecker(std::string file, DictionaryRef dictionary)
    : file_(std::move(file)), dictionary_(std::move(dictionary)) {}

// Every line must pass through here, also those without a statement, because the lexer learns from
// them where comments and literals open and close. Findings are appended to diagnostics; records
// may be null.
void SourceChecker::checkLine(const statement::ScannedLine& line, Diagnostics* diagnostics,
                              std::vector<StatementRecord>* records) {
  const std::string_view trimmed = line.trimmed;
  const std::int64_t lineNumber = line.number;
  const std::int64_t firstColumn = static_cast<std::int64_t>(line.leading) + 1;
  if (!line.candidate) {
    // The compiler skips a byte order mark at the start; bindscan takes it for text of the line.
    std::size_t markLeading = 0;
    const bool marked =
        lineNumber == 1 && line.text.substr(0, kByteOrderMark.size()) == kByteOrderMark;
    const std::string_view text =
        marked ? statement::trimLine(line.text.substr(kByteOrderMark.size()), &markLeading)
               : trimmed;
    // The scan did not take the line for a candidate, yet it would be one without the mark. It
    // gets this one error and none of the statement checks below.
    if (marked && statement::isCandidateLine(text)) {
      diagnostics->push_back(
          errorAt({file_, 1, 1}, code::kBomHidesStatement, msg::kBomHidesStatement, msg::kHintBom));
    }
    // The context is asked before the line is fed, so it is the state at the line's start. An
    // include inside a block comment therefore does not count.
    if (lexer_.context() == LineContext::code) noteInclude(text);
    // The skipped bytes are added back so that columns fit the file: a three-byte mark and two
    // blanks put the code at column 6.
    const std::int64_t codeColumn =
        marked ? static_cast<std::int64_t>(kByteOrderMark.size() + markLeading) + 1 : firstColumn;
    lexer_.feed(text, lineNumber, codeColumn);
    return;
  }

  // Context and opening place are copied before the lexer is fed at the end of this method, since
  // feeding this line may change both.
  const LineContext context = lexer_.context();
  const Location opened{file_, lexer_.openedLine(), lexer_.openedColumn()};
  const Location lineStart{file_, lineNumber, firstColumn};
  const statement::ParsedStatement& parsed = line.parsed;
  // A list for this line alone, because markComment adds notes to every error in the list it is
  // given and must not touch those of earlier lines.
  Diagnostics found;
  reportParserFaults(parsed, trimmed, lineStart, &found);
  if (parsed.isStatement) {
    const statement::MapStatement& statement = parsed.statement;
    // Set by the first statement even if it is faulty; finish places its warning there.
    if (!firstStatement_) firstStatement_ = lineStart;
    checkName(statement, {file_, lineNumber, columnOf(statement.nameSpan)}, &found);
    // Runs for faulty statements too, since they still count as earlier uses for the lines that
    // follow.
    std::optional<ResolvedObject> resolved = checkMapping(line, &found);
    if (records) {
      StatementRecord record;
      record.location = lineStart;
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
  if (parsed.isStatement && parsed.faults.empty()) {
    noteLongSubindex(parsed.statement, {file_, lineNumber, columnOf(parsed.statement.subindexSpan)},
                     &found);
  }
  // Comes after all other checks of the line, as it decides by the errors found so far whether the
  // statement is faulty.
  markComment(context, opened, parsed.isStatement, lineStart, &found);
  diagnostics->insert(diagnostics->end(), std::make_move_iterator(found.begin()),
                      std::make_move_iterator(found.end()));

  // The compiler sees a statement as the line comment that bindscan makes of it.
  if (parsed.isStatement) {
    lexer_.feed("//" + std::string(trimmed), lineNumber, firstColumn - 2);
  } else {
    lexer_.feed(trimmed, lineNumber, firstColumn);
  }
}

// Records the statement in the per-source maps and compares it with what they already hold. The
// result is empty without a dictionary or a usable index, and otherwise whatever the dictionary
// check resolved.
std::optional<ResolvedObject> SourceChecker::checkMapping(const statement::ScannedLine& line,
                                                          Diagnostics* found) {
  const statement::MapStatement& statement = line.parsed.statement;
  const std::int64_t lineNumber = statement.lineNumber;
  auto at = [&](std::int64_t column) { return Location{file_, lineNumber, column}; };
  // An index such as "200" has too few digits to name an object. The zero then stored in index and
  // subindex is a filler, so each use of the pair below is guarded by this flag.
  const bool indexUsable =
      statement.index.size() == 4 && statement.subindex <= statement::kMaxSubindex;
  // The parser's index is hex digits, so four of them always have a value.
  const auto index = static_cast<std::uint16_t>(
      indexUsable ? text::digitsValue(statement.index, 16, 0xFFFF).value_or(0) : 0);
  const auto subindex = static_cast<std::uint8_t>(indexUsable ? statement.subindex : 0);

  // Like bindscan, count every statement of a defined direction, a faulty one too.
  if (statement.direction != statement::Direction::undefined) {
    // The slot selects one map in each array, so the same name under two different directions is
    // no duplicate.
    const std::size_t slot = statement::directionSlot(statement.direction);
    const int direction = static_cast<int>(slot);
    if (line.isPastLimit()) {
      found->push_back(
          errorAt(at(columnOf(statement.directionSpan)), code::kTooManyStatements,
                  msg::tooManyStatements(directionName(direction), line.directionCount),
                  msg::kHintTooMany));
    }
    checkTypeWordNames(statement, slot, found);
    const std::int64_t nameColumn = columnOf(statement.nameSpan);
    if (!statement.name.empty()) {
      const auto [first, isNew] =
          names_[slot].emplace(statement.name, Place{lineNumber, nameColumn, direction});
      if (!isNew) {
        Diagnostic duplicate = errorAt(
            at(nameColumn), code::kDuplicateName,
            msg::duplicateName(statement.name, directionName(direction), first->second.line), "");
        duplicate.notes.push_back(
            {{file_, first->second.line, first->second.column}, msg::firstUse(statement.name)});
        found->push_back(std::move(duplicate));
      }
    }
    if (indexUsable) {
      const std::int64_t indexColumn = columnOf(statement.indexSpan);
      // Index and subindex share one number, the subindex in the low eight bits: index 0x6040 with
      // subindex 2 gives 0x604002. The map has no slot, so an object is compared across
      // directions.
      const std::uint32_t key = static_cast<std::uint32_t>(index) << 8 | subindex;
      const auto [first, isNew] = objects_.emplace(key, Place{lineNumber, indexColumn, direction});
      if (!isNew) {
        const Place& earlier = first->second;
        const std::string object = msg::object(index, subindex);
        // Slots 0 and 1, in either order, get the message that names both directions. Any other
        // pair, including the same slot twice, gets the plain duplicate message.
        const bool crossed = (earlier.direction == 0 && direction == 1) ||
                             (earlier.direction == 1 && direction == 0);
        Diagnostic duplicate{at(indexColumn),
                             Severity::warning,
                             code::kDuplicateObject,
                             crossed ? msg::inputAndOutput(object, directionName(earlier.direction),
                                                           directionName(direction), earlier.line)
                                     : msg::duplicateObject(object, earlier.line),
                             {}};
        duplicate.notes.push_back({{file_, earlier.line, earlier.column}, msg::kFirstMapped});
        found->push_back(std::move(duplicate));
      }
    }
  }

  std::optional<ResolvedObject> resolved;
  // Outside the direction test on purpose of the result: a statement with an undefined direction
  // is still looked up, with reads and writes left at their defaults.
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
    if (statement.direction != statement::Direction::undefined) {
      mapped.reads = statement::wordsOf(statement.direction).reads;
      mapped.writes = statement::wordsOf(statement.direction).writes;
    }
    mapped.index = index;
    mapped.subindex = subindex;
    mapped.subindexText = statement.subindexText;
    // Entered before the lookup and whatever its outcome. The run later uses the set to report the
    // description's faults in objects that no statement mapped.
    if (dictionary_.mapped) dictionary_.mapped->insert((std::uint32_t{index} << 8) | subindex);
    checkAgainstDictionary(mapped, *dictionary_.dictionary, dictionary_.file, found, &resolved);
  }
  return resolved;
}

// A member named like a type word hides the type from the members of its structure: the compiler
// says the declaration "changes meaning" of the type, or that the type names no type.
void SourceChecker::checkTypeWordNames(const statement::MapStatement& statement, std::size_t slot,
                                       Diagnostics* found) {
  // The clash can arise in two orders, so each statement is tested twice: its type against member
  // names seen so far, then its name against types used so far. Both maps belong to one slot, as
  // the clash exists only within one structure.
  const std::int64_t line = statement.lineNumber;
  const char* direction = directionName(static_cast<int>(slot));
  if (statement.widthBits > 0) {
    const std::int64_t typeColumn = columnOf(statement.typeSpan);
    // The type is recorded before the name is looked at. A statement whose type and name are the
    // same word thus gets one error, at its name; recording the name first would report it twice.
    typesUsed_[slot].emplace(statement.typeWord, Place{line, typeColumn, static_cast<int>(slot)});
    const auto named = typeWordNames_[slot].find(statement.typeWord);
    if (named != typeWordNames_[slot].end()) {
      Diagnostic error =
          errorAt({file_, line, typeColumn}, code::kNameIsTypeWord,
                  msg::typeWordIsName(statement.typeWord, direction, named->second.line), "");
      error.notes.push_back({{file_, named->second.line, named->second.column},
                             msg::memberNamedHere(statement.typeWord)});
      found->push_back(std::move(error));
    }
  }
  // A width of 0 means that the name is no type word and can hide nothing.
  if (statement::widthOfTypeWord(statement.name) == 0) return;
  const Location place{file_, line, columnOf(statement.nameSpan)};
  // Stored even when the type has not been used yet, so that a later statement using it finds this
  // place.
  typeWordNames_[slot].emplace(statement.name, Place{line, place.column, static_cast<int>(slot)});
  const auto used = typesUsed_[slot].find(statement.name);
  if (used == typesUsed_[slot].end()) return;
  Diagnostic error = errorAt(place, code::kNameIsTypeWord,
                             msg::nameIsTypeWord(statement.name, direction), msg::kHintOtherName);
  error.notes.push_back(
      {{file_, used->second.line, used->second.column}, msg::typeUsedHere(statement.name)});
  found->push_back(std::move(error));
}

void SourceChecker::noteInclude(std::string_view trimmed) {
  // Once found, the include stays found; without this return, the assignment below would let a
  // later line reset it.
  if (includesMapping_) return;
  const IncludeDirective include = includeDirectiveOf(trimmed);
  includesMapping_ = include.namesMapping || include.quoted;
}

// One warning for the whole source, however many statements it has. Since it is decided after the
// last line, an include below the first statement also prevents it.
void SourceChecker::finish(Diagnostics* diagnostics) {
  if (!firstStatement_ || includesMapping_) return;
  Diagnostic warning{
      *firstStatement_, Severity::warning, code::kMappingNotIncluded, msg::kMappingNotIncluded, {}};
  warning.notes.push_back({*firstStatement_, msg::kHintIncludeMapping});
  diagnostics->push_back(std::move(warning));
}

// The sink keeps the pointer, so the list must outlive it. The findings are moved out but their
// emptied elements remain, and the caller has to clear its list.
FindingsSink collectInto(Diagnostics* all) {
  return [all](Diagnostics* found) {
    all->insert(all->end(), std::make_move_iterator(found->begin()),
                std::make_move_iterator(found->end()));
  };
}

bool checkSource(std::istream& in, const std::string& file, const DictionaryRef& dictionary,
                 std::vector<StatementRecord>* records, const FindingsSink& found,
                 std::size_t maxLine, SourceFailure* failure) {
  // A new checker for each call, so that names, objects and limits of one source do not carry over
  // to the next.
  SourceChecker checker(file, dictionary);
  // Reads from the stream's buffer directly. The limiter, the stream and the scan each refer to
  // the one before, so this order of declaration also keeps them alive long enough.
  BoundedLines bounded(in.rdbuf(), maxLine);
  std::istream limited(&bounded);
  statement::StatementScan scan(limited);
  statement::ScannedLine line;
  Diagnostics lineFindings;
  for (;;) {
    const statement::LineRead read = scan.next(&line);
    if (read == statement::LineRead::end) break;
    if (read == statement::LineRead::outOfMemory) {
      *failure = {host::IoResult::outOfMemory, 0};
      return false;
    }
    // The limit cuts a line only where it is exceeded: the line that ran into the cut.
    if (bounded.lineTooLong() && limited.eof()) {
      *failure = {host::IoResult::readFailed, line.number};
      return false;
    }
    // Tested before the line is checked, so that text possibly cut short by the failure yields no
    // findings. The zero line number tells the caller that reading failed, not that a line was too
    // long.
    if (scan.hadReadError()) {
      *failure = {host::IoResult::readFailed, 0};
      return false;
    }
    checker.checkLine(line, &lineFindings, records);
    // The sink is called only when there is something to take. The list is cleared afterwards
    // because a sink may move the elements out without removing them, and they would be handed
    // over again.
    if (!lineFindings.empty()) {
      found(&lineFindings);
      lineFindings.clear();
    }
  }
  // The scan can also end because of a read error. Returning here keeps finish from warning of a
  // missing include that may stand in the unread rest.
  if (scan.hadReadError()) {
    *failure = {host::IoResult::readFailed, 0};
    return false;
  }
  checker.finish(&lineFindings);
  if (!lineFindings.empty()) found(&lineFindings);
  return true;
}

}  // namespace mapcheck
