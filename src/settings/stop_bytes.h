#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/files.h"
#include "platform/run_error.h"

namespace keldo {

// The bytes that a run of ordinary field or item bytes stops at, each with a rule of its own: by
// byte value, and as a list for the scan that compares 16 bytes at once.
struct StopBytes {
  std::array<bool, 256> table{};
  std::array<char, 6> list{};
  std::size_t count = 0;
};

// NUL and Ctrl-Z always stop a run (a NUL is left out, a Ctrl-Z may end the file), then `ends`.
constexpr StopBytes MakeStopBytes(std::string_view ends) {
  StopBytes stops;
  for (const char c : std::string_view("\0\x1A", 2)) stops.list[stops.count++] = c;
  for (const char c : ends) stops.list[stops.count++] = c;
  for (std::size_t i = 0; i < stops.count; ++i) {
    stops.table[static_cast<unsigned char>(stops.list[i])] = true;
  }
  return stops;
}

// The length of the run of bytes before the first stop byte, at most limit.
template <const StopBytes& kStops>
std::size_t RunBeforeStop(const char* bytes, std::size_t limit) {
  std::size_t run = 0;
#if defined(__SSE2__)
  // 16 bytes a step while 16 remain: one compare per stop byte, instead of a look-up per byte.
  for (; limit - run >= 16; run += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + run));
    __m128i hits = _mm_setzero_si128();
    for (std::size_t i = 0; i < kStops.count; ++i) {
      hits = _mm_or_si128(hits, _mm_cmpeq_epi8(block, _mm_set1_epi8(kStops.list[i])));
    }
    const int mask = _mm_movemask_epi8(hits);
    if (mask != 0) return run + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  while (run < limit && !kStops.table[static_cast<unsigned char>(bytes[run])]) ++run;
  return run;
}

// Takes the bytes of the file's current block before the first stop byte and appends them to the
// item: the common bytes of an item in one scan and one append instead of a step each. counted:
// the bytes of the reading step so far. It stops short where the string limit would be passed,
// so that the byte past it is taken one by one, and reported. The stop byte is left for the
// step-by-step rules.
template <const StopBytes& kStops>
void TakeRun(ByteReader& file, std::size_t& counted, std::string& item) {
  if (file.Peek() == ByteReader::kEnd) return;
  const std::string_view block = file.Buffered();
  const std::size_t room = kStringLimit - counted;
  const std::size_t run = RunBeforeStop<kStops>(block.data(), std::min(block.size(), room));
  item.append(block.data(), run);
  counted += run;
  file.SkipBuffered(run);
}

}  // namespace keldo
