#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace keldo {

// Tests on every byte of a string a word at a time, for the checks that file mode makes on each
// datum: a few instructions a datum instead of a test and a branch per byte. A word test takes
// bytes packed in an unsigned word and returns a word with the top bit set in each byte that
// passes; whether that word is zero is exact, which is all that AnyByte asks.
namespace byte_words {

template <typename Word>
inline constexpr Word kOnes = static_cast<Word>(0x0101010101010101);

// The bytes below limit (at most 0x80). A borrow reaches a byte only from a byte below it that
// is itself below limit, so the result is zero exactly when no byte is below.
template <typename Word>
constexpr Word BytesBelow(Word word, unsigned char limit) {
  return (word - kOnes<Word> * limit) & ~word & (kOnes<Word> << 7);
}

// The bytes equal to byte: those that are zero once byte is XORed out.
template <typename Word>
constexpr Word BytesEqual(Word word, unsigned char byte) {
  return BytesBelow<Word>(word ^ (kOnes<Word> * byte), 1);
}

template <typename Word>
Word Load(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

}  // namespace byte_words

// True when some byte of bytes passes test, a word test callable with a std::uint64_t and a
// std::uint32_t.
template <typename Test>
bool AnyByte(std::string_view bytes, Test test) {
  using byte_words::Load;
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  if (size >= 8) {
    // Eight bytes a step; the last step ends at the string's end, over bytes already seen.
    const char* const last = data + size - 8;
    std::uint64_t found = test(Load<std::uint64_t>(last));
    for (const char* word = data; word < last; word += 8) found |= test(Load<std::uint64_t>(word));
    return found != 0;
  }
  if (size >= 4) {
    return (test(Load<std::uint32_t>(data)) | test(Load<std::uint32_t>(data + size - 4))) != 0;
  }
  // Each byte alone, copied into every byte of a word.
  std::uint32_t found = 0;
  for (std::size_t at = 0; at < size; ++at) {
    found |= test(byte_words::kOnes<std::uint32_t> * static_cast<unsigned char>(data[at]));
  }
  return found != 0;
}

}  // namespace keldo
