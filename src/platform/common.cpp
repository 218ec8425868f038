// The parts of the platform layer that are the same on every system.
#include <chrono>
#include <optional>
#include <string>

#include "platform/platform.hpp"

namespace platform {

namespace {
std::int64_t (*clock_override)() = nullptr;
std::filesystem::path opener_program;

bool is_base64_symbol(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

unsigned base64_value(unsigned char c) {
  if (c >= 'A' && c <= 'Z')
    return c - 'A';
  if (c >= 'a' && c <= 'z')
    return c - 'a' + 26;
  if (c >= '0' && c <= '9')
    return c - '0' + 52;
  return c == '+' ? 62 : 63;
}

std::string symbol_fault(const char *what, unsigned char byte, std::size_t offset) {
  return std::string(what) + " " + std::to_string(byte) + ", offset " + std::to_string(offset) +
         ".";
}
} // namespace

void override_opener(const std::filesystem::path &program) { opener_program = program; }

const std::filesystem::path &opener_override() { return opener_program; }

void override_clock(std::int64_t (*clock)()) { clock_override = clock; }

std::int64_t clock_nanoseconds() {
  if (clock_override)
    return clock_override();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

namespace {
// What is wrong in a text that is not canonical padded standard Base64; nothing when it is. The
// system decoders are not trusted to refuse every such text (one reads bytes above 0x7F as
// symbols), so every text is checked here before it reaches them.
std::optional<std::string> fault_in(std::string_view text) {
  const std::size_t size = text.size();
  std::size_t symbols = 0;
  while (symbols < size && is_base64_symbol(static_cast<unsigned char>(text[symbols])))
    ++symbols;
  std::size_t padding = symbols;
  while (padding < size && text[padding] == '=')
    ++padding;
  if (padding < size) {
    // A symbol after padding, or any byte outside the alphabet. A "=" that some symbol
    // follows is itself the misplaced byte.
    std::size_t at = padding;
    if (padding > symbols && is_base64_symbol(static_cast<unsigned char>(text[padding])))
      at = symbols;
    return symbol_fault("Invalid symbol", static_cast<unsigned char>(text[at]), at);
  }
  if (size % 4 != 0)
    return "Invalid input length.";
  const std::size_t pads = size - symbols;
  const std::size_t tail = symbols % 4;
  if (pads > 2 || (tail == 0 && pads != 0) || (tail != 0 && tail + pads != 4) || tail == 1)
    return "Invalid padding";
  if (tail != 0) {
    const auto last = static_cast<unsigned char>(text[symbols - 1]);
    const unsigned spare_bits = tail == 2 ? 4 : 2;
    if ((base64_value(last) & ((1u << spare_bits) - 1)) != 0)
      return symbol_fault("Invalid last symbol", last, symbols - 1);
  }
  return std::nullopt;
}
} // namespace

bool is_canonical_base64(std::string_view text) { return !fault_in(text).has_value(); }

// The decoders say only that a text is refused; the user is told where and why.
std::string base64_fault(std::string_view text) {
  return fault_in(text).value_or("Invalid input.");
}

} // namespace platform
