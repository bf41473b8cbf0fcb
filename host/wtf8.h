#pragma once

#include <string>
#include <string_view>

namespace host {

// A Windows name is any sequence of 16-bit units, paired surrogates or not. Inside the programs it
// is a std::string of generalized UTF-8 ("WTF-8"): UTF-8 that also writes a lone surrogate as the
// three bytes of its code point. A name converted there and back is the name it was, so a file
// whose name holds a lone surrogate still opens.

// Appends the code point in generalized UTF-8: a surrogate as the three bytes of its code point,
// any other code point as UTF-8 writes it.
void appendWtf8(char32_t point, std::string* bytes);

// Each pair of surrogates as its code point, a lone surrogate as itself.
std::string wtf8FromUtf16(std::u16string_view units);

// The units again. A byte that begins no code point (not UTF-8, or a code point written longer
// than it need be) becomes U+FFFD; nothing the conversion above makes holds one.
std::u16string utf16FromWtf8(std::string_view bytes);

// The text with each lone surrogate replaced by U+FFFD, as Windows converts such a name to UTF-8:
// for what must be UTF-8 proper (JSON, a source file).
std::string withoutSurrogates(std::string_view bytes);

}  // namespace host
