#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/diagnostics.h"
#include "platform/files.h"
#include "platform/iconv_handle.h"
#include "platform/text_encoding.h"

namespace keldo {

// The data file as CP932, whatever it was written in: a UTF-8 byte-order mark at the start marks
// it as UTF-8 (and is no part of the first line); otherwise `encoding` names it (CP932 when
// empty). Text is converted as it streams in, before the data file's byte rules see it: bytes
// that are not valid text stay as they are, text that CP932 cannot show stays as it is and is
// warned about. A CP932 file is handed over block by block, unchanged; only its start, gathered
// for the mark, is a copy. The conversion runs a block ahead of the reading, so a warning waits
// until the reading reaches the text it names: warnings come in the order of the lines.
class ConvertingReader final : public ByteReader {
 public:
  // The warnings name the file as diagnostics.data_file() does.
  ConvertingReader(std::unique_ptr<ByteReader> raw, std::string encoding, Diagnostics& diagnostics);
  ConvertingReader(const ConvertingReader&) = delete;
  ConvertingReader& operator=(const ConvertingReader&) = delete;

  // The file's size, while its bytes are handed over as they are: converted bytes are no share
  // of it.
  std::optional<std::uint64_t> Size() const override;
  // Known once the first block is read: no encoding named, or CP932, and no byte-order mark.
  bool ReadAsCp932() const override { return !converter_.is_open(); }

 protected:
  bool Refill() override;

 private:
  // Reads the start of the file for a byte-order mark and opens the converter.
  void Start();
  // Converts work_ into next_, leaving a sequence cut short at its end in work_ unless at_end.
  void Convert(bool at_end);
  // The length of the valid character at the start of bytes in the source encoding, or 0.
  std::size_t CharacterLength(std::string_view bytes) const;
  void WarnUnshowable(std::string_view bytes);
  // Hands over out_ from out_at_ up to the next waiting warning, after the warnings at out_at_.
  bool HandOver();

  // A warning about the character at an offset of its block (at most four bytes), kept small: a
  // block may hold one for every few bytes.
  struct Waiting {
    std::size_t offset;
    std::size_t line;
    std::array<char, 4> bytes;
    std::size_t length;
  };
  void Warn(const Waiting& waiting);
  // The line feeds converted so far, before the end of next_.
  std::size_t LinesBefore();

  std::unique_ptr<ByteReader> raw_;
  std::string encoding_;
  Diagnostics& diagnostics_;
  bool started_ = false;
  EncodingFamily family_ = EncodingFamily::kCp932;  // of the text converted
  IconvHandle converter_;                           // not open: CP932, handed over as it is
  std::string work_;                                // raw bytes not yet converted
  std::string out_;                                 // the converted block handed over
  std::size_t out_at_ = 0;                          // where its next part starts
  std::vector<Waiting> waiting_;                    // for out_, by offset
  std::size_t waiting_at_ = 0;                      // the first not yet written
  std::vector<Waiting> next_waiting_;               // for next_
  std::string next_;                                // the block being converted
  std::size_t lines_out_ = 0;                       // line feeds in the blocks before out_
  std::size_t lines_in_out_ = 0;
  std::size_t lines_in_next_ = 0;  // in next_ up to scanned_
  std::size_t scanned_ = 0;
};

}  // namespace keldo
