#pragma once

#include <chrono>

namespace keldo {

// How the wait for a pipe's reader ended.
enum class PipeDrain {
  kEmpty,        // the reader has taken every byte written so far
  kNoReader,     // nobody will read what is left
  kNotAPipe,     // a file or a terminal (or a pipe that tells no count): nothing to wait for
  kLimitPassed,  // bytes are still waiting after the limit
};

// Waits until the reader of fd, the write end of a pipe, has taken everything in it, for at most
// `limit`. The scheduler reads a filter's standard error as it comes, but it may see the filter's
// exit before its last lines: a filter that exits with an error then has "Filter failed" as the
// job's state message in place of its own first ERROR: line, which CUPS keeps only when it reads
// the line first. Waiting until the pipe is empty puts the lines ahead of the exit.
PipeDrain WaitUntilPipeDrained(int fd, std::chrono::milliseconds limit);

}  // namespace keldo
