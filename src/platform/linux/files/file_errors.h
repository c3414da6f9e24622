#pragma once

namespace keldo {

// Where a data file's failure was met: a directory of its name, the file itself, or a read.
enum class FilePhase { kDirectory, kFile, kRead };

// The error number for what the system reported, in one place.
int FileErrorNumber(int err, FilePhase phase);

// Throws the run error for a file failure.
[[noreturn]] void ThrowFileError(int err, FilePhase phase);

// Throws "ファイル名が不適切です" for a name that matches two or more entries without case.
[[noreturn]] void ThrowAmbiguousName();

}  // namespace keldo
