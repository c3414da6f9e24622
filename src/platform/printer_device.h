#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace keldo {

// The system printer device (a file, a character device, a FIFO, a socket, a CUPS job); abstract
// so that tests can keep the byte stream and inject device errors. Failures are thrown as the
// run error of the printer message that the platform maps them to.
class PrinterDevice {
 public:
  // What a write asks of the destination.
  enum class Push {
    // Bytes that end no printed line (the set-up sequence, bare line ends): they may wait for the
    // next line, so that bare line ends that follow one another go out together.
    kMayWait,
    // A printed line with its line end (or none: a line boundary). A stream destination gets it
    // now, after what it buffers, in one system call; a regular file buffers it for its block.
    kLine,
    // The same bytes as the previous kLine write (a bar line sent again): a device that buffers
    // bytes stores them once.
    kLineAgain,
    // After a stop: kept for the bounded close, written by nothing before it.
    kForClose,
  };

  virtual ~PrinterDevice() = default;

  virtual void Open() = 0;
  // Takes every byte of the pieces, in order; the device decides when they are written. A write
  // interrupted or cut short is retried. A stop at a step boundary during the write keeps the
  // unwritten rest for CloseWithin; a failure keeps nothing, and nothing is written after it.
  virtual void Write(std::span<const std::string_view> pieces, Push push) = 0;
  // Every byte taken reaches the destination; errors end the run.
  virtual void Flush() = 0;
  // A normal end, after Flush: the job is complete at the printer (a CUPS document is finished),
  // so that a failure there is reported instead of the closing message. Most devices have
  // nothing to do.
  virtual void Finish() {}
  // A stop ended the run (an abort, a break, a signal), before CloseWithin: a job that the
  // destination would print later (a spooled CUPS or IPP job) is cancelled within about two
  // seconds, so that nothing more of it is printed. Never throws. Most devices hold no such job.
  virtual void CancelJob() {}
  // Of the bytes written to the destination since the open, how many the printer has taken, where
  // the destination can tell (a socket: what the printer's side acknowledged). None: every byte
  // written counts as taken.
  virtual std::optional<std::uint64_t> BytesTaken() const { return std::nullopt; }
  // The end of the run: writes what is buffered and what a stop left unwritten with a bounded wait
  // (about two seconds), dropping what the printer does not take by then, and closes the device.
  // Never throws: the run is already ending.
  virtual void CloseWithin() = 0;
};

// A device that buffers bytes as its destination needs: a stream destination (a device, a FIFO, a
// pipe, a socket, a CUPS job) buffers only bytes that end no line, until the next line; a regular
// file gathers bytes across lines into blocks, buffering one copy of a line that is sent again.
// The destination's own write is Transfer.
class BufferingPrinterDevice : public PrinterDevice {
 public:
  // A regular file is written in blocks of this size: larger than cat's 128 KiB, since a file on
  // disk then costs the kernel about a quarter less time per byte (measured on ext4).
  static constexpr std::size_t kFileBlock = 1024 * 1024;

  void Write(std::span<const std::string_view> pieces, Push push) override {
    const bool line = push == Push::kLine || push == Push::kLineAgain;
    if (blocks_) {
      if (!pieces.empty()) AddToBlock(pieces, push);  // none: a line boundary, the block waits
      return;
    }
    // The usual case of a stream destination, inline: the line goes out at once.
    if (line && used_ == 0) {
      if (!pieces.empty()) Transfer(pieces);
      return;
    }
    if (line) return SendBuffered(pieces);  // what is buffered first, in the same write
    for (const std::string_view piece : pieces) Append(piece);
  }
  void Flush() final;

 protected:
  // One system call's worth of the destination's write (every byte written, or a throw).
  virtual void Transfer(std::span<const std::string_view> pieces) = 0;
  // From the open on: bytes are buffered across lines into blocks (a regular file).
  void BufferAcrossLines(bool blocks);
  // What is buffered, for the bounded close; nothing is buffered afterwards.
  std::string ExtractBuffered();

 private:
  // A run of a regular file's buffered bytes; a line sent again is a second piece over the same
  // bytes.
  struct Piece {
    std::size_t offset;
    std::size_t size;
  };

  static constexpr std::size_t kFirstCapacity = 256;  // a stream's: the set-up, some line ends

  void AddToBlock(std::span<const std::string_view> pieces, Push push);
  void Append(std::string_view bytes) {
    if (bytes.size() > capacity_ - used_) Grow(bytes.size());
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  [[gnu::noinline]] void Grow(std::size_t more);
  void AddPiece(Piece piece) {
    buffered_bytes_ += piece.size;
    // Bytes that follow the last piece in the block lengthen it.
    if (!pieces_.empty() && pieces_.back().offset + pieces_.back().size == piece.offset) {
      pieces_.back().size += piece.size;
    } else if (piece.size > 0) {
      pieces_.push_back(piece);
    }
  }
  // One transfer of what is buffered followed by `tail`.
  void SendBuffered(std::span<const std::string_view> tail);
  void Drop();

  bool blocks_ = false;
  // The buffered bytes, the first used_ of the buffer: a stream's, one run; a regular file's block,
  // in which its pieces lie.
  std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(kFirstCapacity);
  std::size_t capacity_ = kFirstCapacity;
  std::size_t used_ = 0;
  std::vector<Piece> pieces_;       // of a regular file's block
  std::size_t buffered_bytes_ = 0;  // of all pieces, a repeated line counted each time
  Piece last_line_{0, 0};
  bool last_line_buffered_ = false;      // last_line_, with its line end, lies in the block
  std::vector<std::string_view> views_;  // the pieces of one transfer, reused
};

}  // namespace keldo
