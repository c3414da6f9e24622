/*
 * Repairs the state file that a server left behind when it ended in the middle of a job.
 * EndInterruptedJobsOfServer first makes sure that no server answers, then reads the file, has
 * EndInterruptedJobs mark the unfinished jobs as aborted, and puts the new text in the old file's
 * place. It has to run before the server starts, because it does nothing once one is listening.
 * The jobs it returns are in the form that EndedJobMessages takes to explain them.
 */
#include "printer_app/interrupted_jobs.h"

#include <pappl/pappl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace keldo {
namespace {

// IPP's job states as PAPPL's state file holds them.
constexpr std::string_view kProcessing = "5";
constexpr std::string_view kProcessingStopped = "6";
constexpr char kAborted = '8';

// One NAME="VALUE" of a directive line, as PAPPL writes them (a backslash before \ and ").
struct Field {
  std::string name;
  std::string value;
  std::size_t value_start = 0;  // where the quoted value's text starts in the line
  std::size_t value_end = 0;    // and ends (before the closing quote)
};

// Reads the fields after the directive's first word. In Job id="7" state="5" the first space is at
// 3, the id's value starts at 8 and the state's at 18. The scan stops at the first thing that is
// not a quoted field, such as the > that closes a <Printer line, and keeps the fields found so
// far.
std::vector<Field> FieldsOf(std::string_view line) {
  std::vector<Field> fields;
  std::size_t at = line.find(' ');
  while (at != std::string_view::npos && at < line.size()) {
    at = line.find_first_not_of(' ', at);
    if (at == std::string_view::npos) break;
    const std::size_t equals = line.find('=', at);
    if (equals == std::string_view::npos || equals + 1 >= line.size() || line[equals + 1] != '"') {
      break;
    }
    Field field;
    field.name = std::string(line.substr(at, equals - at));
    std::size_t end = equals + 2;
    field.value_start = end;
    while (end < line.size() && line[end] != '"') {
      // Steps over the backslash and takes the next character as it is, so an escaped quote does
      // not end the value. The value can therefore be shorter than its text in the line, which is
      // why the positions are kept apart.
      if (line[end] == '\\' && end + 1 < line.size()) ++end;
      field.value.push_back(line[end]);
      ++end;
    }
    if (end >= line.size()) break;  // no closing quote: not a line PAPPL wrote
    field.value_end = end;
    fields.push_back(std::move(field));
    at = end + 1;
  }
  return fields;
}

const Field* Find(const std::vector<Field>& fields, std::string_view name) {
  for (const Field& field : fields) {
    if (field.name == name) return &field;
  }
  return nullptr;
}

// Takes a whole positive number or nothing: "12" gives 12, while "12a", "0", an empty text and a
// number too large for int give no value.
std::optional<int> NumberOf(std::string_view text) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size() || number <= 0) return std::nullopt;
  return number;
}

// Connects instead of looking for the socket's file, because a server that crashed can leave the
// file behind, and connecting to that fails.
bool ServerAnswers(const std::string& socket_path) {
  sockaddr_un address{};
  // The path has to fit together with its closing NUL, which the copy below includes.
  if (socket_path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answers = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return answers;
}

std::string SocketPath(std::string_view program) {
  const std::string name(program);
  if (getuid() == 0) return "/run/" + name + ".sock";
  return std::string(papplGetTempDir()) + "/" + name + std::to_string(getuid()) + ".sock";
}

bool Accessible(const char* path) { return path != nullptr && ::access(path, X_OK) == 0; }

}  // namespace

// Works on text alone and touches no file. Apart from the state digits it changes, the text comes
// out byte for byte as it went in, with a final newline only if there was one.
EndedState EndInterruptedJobs(std::string_view state) {
  EndedState ended;
  std::string printer;
  std::size_t start = 0;
  while (start < state.size()) {
    std::size_t end = state.find('\n', start);
    if (end == std::string_view::npos) end = state.size();
    std::string line(state.substr(start, end - start));
    if (line.starts_with("<Printer ")) {
      const std::vector<Field> fields = FieldsOf(line);
      const Field* name = Find(fields, "name");
      // Job lines do not name their printer, so the name is carried forward from the last <Printer
      // line above them.
      printer = name != nullptr ? name->value : "";
    } else if (line.starts_with("Job ")) {
      const std::vector<Field> fields = FieldsOf(line);
      const Field* job_state = Find(fields, "state");
      const Field* id = Find(fields, "id");
      const std::optional<int> number = id != nullptr ? NumberOf(id->value) : std::nullopt;
      // A job without a usable id is left as it stands, since it could not be reported afterwards.
      if (job_state != nullptr && number &&
          (job_state->value == kProcessing || job_state->value == kProcessingStopped)) {
        // Replacing one character by another keeps the line's length, so the other fields'
        // positions stay valid.
        line[job_state->value_start] = kAborted;  // the value is the one digit
        ended.jobs.push_back({printer, *number});
        if (const Field* document = Find(fields, "filename")) {
          ended.documents.push_back(document->value);
        }
      }
    }
    ended.text.append(line);
    if (end < state.size()) ended.text.push_back('\n');
    start = end + 1;
  }
  return ended;
}

std::string StateFilePath(std::string_view program) {
  const std::string name(program);
  // The order of PAPPL's own choice, which no option changes.
  if (const char* snap = std::getenv("SNAP_COMMON"); snap != nullptr) {
    // A variable that is set but names a folder without access does not lead on to the next
    // branch: the choice falls through to the temporary directory at the end.
    if (Accessible(snap)) return std::string(snap) + "/" + name + ".state";
  } else if (getuid() == 0) {
    return "/var/lib/" + name + ".state";
  } else if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr) {
    if (Accessible(config)) return std::string(config) + "/" + name + ".state";
  } else if (const char* home = std::getenv("HOME"); home != nullptr) {
    const std::string folder = std::string(home) + "/.config";
    if (Accessible(folder.c_str())) return folder + "/" + name + ".state";
  }
  return std::string(papplGetTempDir()) + "/" + name + std::to_string(getuid()) + ".state";
}

// An empty result means that nothing was changed in the state file: a server answers, the file
// cannot be read, no job was interrupted, or the new file could not be written or renamed.
std::vector<InterruptedJob> EndInterruptedJobsOfServer(std::string_view program) {
  if (ServerAnswers(SocketPath(program))) return {};
  const std::string path = StateFilePath(program);
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  in.close();
  EndedState ended = EndInterruptedJobs(text.str());
  if (ended.jobs.empty()) return {};
  // A new file renamed over the old one: a crash now leaves one of the two whole.
  const std::string temporary = path + ".keldo-new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << ended.text;
    // Closing flushes what is still buffered, so a full disk shows in the stream's state before
    // the old file is replaced.
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      return {};
    }
  }
  struct stat old {};
  // The new file was created with default permissions; it takes over the old one's, so that a
  // private state file stays private. The mask drops the file type bits.
  if (::stat(path.c_str(), &old) == 0) ::chmod(temporary.c_str(), old.st_mode & 07777);
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return {};
  }
  // Documents go only after the rename has succeeded. Removed earlier, a failed rename would leave
  // a state file whose unfinished jobs have lost their documents.
  for (const std::string& document : ended.documents) std::remove(document.c_str());
  return ended.jobs;
}

}  // namespace keldo
