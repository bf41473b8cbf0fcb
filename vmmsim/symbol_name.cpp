#include "symbol_name.h"

#include <cxxabi.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "bounded_child.h"

namespace vmmsim {

std::string readableName(const std::string& symbol, const DemangleBound& bound) {
  if (symbol.compare(0, 2, "_Z") != 0) return symbol;
  // In a child process, so that a name that would demangle for too long is stopped, and its
  // memory given back, when the time is up.
  const std::optional<std::string> text = host::runInBoundedChild(
      [&] {
        int status = 0;
        const std::unique_ptr<char, decltype(&std::free)> demangled(
            abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status), &std::free);
        return status == 0 && demangled ? std::string(demangled.get()) : std::string();
      },
      bound.maxLength, std::chrono::milliseconds(bound.milliseconds));
  if (!text || text->empty()) return symbol;
  return *text;
}

}  // namespace vmmsim
