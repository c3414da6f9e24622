#include "platform/linux/files/name_lookup.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "platform/linux/files/file_errors.h"
#include "platform/shift_jis.h"

namespace keldo {
namespace {

// Equal when ASCII letters are compared without case; a double-byte pair of `a` is compared
// exactly, so that its trail byte is no letter.
bool SameWithoutCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto fold = [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (StartsWithSjisPair(a.substr(i))) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (fold(a[i]) != fold(b[i])) {
      return false;
    }
  }
  return true;
}

std::string Join(const std::string& directory, std::string_view part) {
  if (directory.empty()) return std::string(part);
  std::string path = directory;
  if (path.back() != '/') path += '/';
  path += part;
  return path;
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// The entry of the directory that equals part (CP932): byte for byte, else the one that equals it
// without case; none is a missing entry.
std::string MatchWithoutCase(const std::string& directory, std::string_view part,
                             EncodingConverter& from_console, FilePhase phase) {
  std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.empty() ? "." : directory.c_str()));
  if (!dir) ThrowFileError(ENOENT, phase);  // an unreadable directory shows no other spelling
  std::string found;
  int matches = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string as_held = from_console.Convert(entry->d_name);
    if (as_held == part) return entry->d_name;
    if (!SameWithoutCase(part, as_held)) continue;
    ++matches;
    found = entry->d_name;
  }
  if (matches == 0) ThrowFileError(ENOENT, phase);
  if (matches > 1) ThrowAmbiguousName();
  return found;
}

std::vector<std::string_view> Parts(std::string_view name) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t slash = name.find('/', start);
    if (slash == std::string_view::npos) slash = name.size();
    if (slash > start) parts.push_back(name.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// True when the entry exists; false when it does not; any other failure ends the run.
bool Exists(const std::string& path, FilePhase phase) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) return true;
  if (errno != ENOENT) ThrowFileError(errno, phase);
  return false;
}

}  // namespace

std::string LookUpName(std::string_view name, const NameConverters& converters) {
  // "/" is never part of a double-byte character: the parts are cut in CP932.
  std::string path = !name.empty() && name.front() == '/' ? "/" : "";
  const std::vector<std::string_view> parts = Parts(name);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const FilePhase phase = i + 1 == parts.size() ? FilePhase::kFile : FilePhase::kDirectory;
    const std::string as_text = converters.to_console.Convert(parts[i]);
    if (as_text.size() > NAME_MAX || parts[i].size() > NAME_MAX) {
      ThrowFileError(ENAMETOOLONG, phase);
    }
    if (std::string exact = Join(path, as_text); Exists(exact, phase)) {
      path = std::move(exact);
    } else if (std::string own = Join(path, parts[i]); own != exact && Exists(own, phase)) {
      path = std::move(own);  // bytes that were no console text, as they were given
    } else {
      path = Join(path, MatchWithoutCase(path, parts[i], converters.from_console, phase));
    }
  }
  // A final slash stays: it asks for a directory, which the open then refuses.
  if (!name.empty() && name.back() == '/' && !path.empty() && path.back() != '/') path += '/';
  return path;
}

}  // namespace keldo
