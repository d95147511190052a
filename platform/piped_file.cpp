/*
 * Makes a named pipe in a fresh temporary folder and copies what arrives in it to a replacing file
 * on a thread of its own. Open prepares both, Start launches the copy, and Commit or Abandon joins
 * that thread before closing the descriptors it uses. Trouble during the copy is recorded in the
 * file.
 */
#include "platform/piped_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

constexpr std::size_t kPieceSize = std::size_t{1} << 16;

void CloseIfOpen(int& descriptor) {
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
}

}  // namespace

FcPipedFile::~FcPipedFile() { Abandon(); }

bool FcPipedFile::Open(const std::string& target) {
  Abandon();
  if (!file_.Open(target)) return false;
  std::error_code error;
  std::string pattern = (std::filesystem::temp_directory_path(error) / "kovra-pipe-XXXXXX").string();
  if (error || ::mkdtemp(pattern.data()) == nullptr) {
    // errno is read before Abandon, whose own system calls may change it.
    file_.MarkFailed(error ? error.value() : errno);
    Abandon();
    return false;
  }
  // Set only once mkdtemp has made the folder, because RemovePipe deletes whatever folder_ names.
  folder_ = pattern;
  pipe_ = folder_ + "/output.pdf";
  // Opened without waiting, so that the writer finds a reader when it
  // opens the pipe and is not held up until Start.
  if (::mkfifo(pipe_.c_str(), 0600) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0 ||
      (readEnd_ = ::open(pipe_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
    file_.MarkFailed(errno);
    Abandon();
    return false;
  }
  return true;
}

void FcPipedFile::Start() {
  // Assigning over a thread that is still joinable would terminate the program, so a second Start
  // does nothing.
  if (readEnd_ < 0 || copier_.joinable()) return;
  copier_ = std::thread([this] { Drain(); });
}

void FcPipedFile::Drain() {
  std::vector<char> piece(kPieceSize);
  pollfd watched[2] = {{readEnd_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  for (;;) {
    if (::poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      file_.MarkFailed(errno);
      return;
    }
    // Tested before the pipe, so Abandon can stop the copy even while the writer keeps sending.
    if (watched[1].revents != 0) {
      file_.MarkFailed();
      return;
    }
    // A hang-up leads here too, since bytes may remain in the pipe after the writer has closed it.
    const ssize_t n = ::read(readEnd_, piece.data(), piece.size());
    if (n > 0) {
      file_.Write(std::string_view(piece.data(), static_cast<std::size_t>(n)));
      continue;
    }
    // A pipe whose writer has closed it reads as ended.
    if (n == 0) return;
    if (errno == EINTR || errno == EAGAIN) continue;
    file_.MarkFailed(errno);
    return;
  }
}

bool FcPipedFile::Commit() {
  if (!copier_.joinable()) {
    Abandon();
    return false;
  }
  // Drain ends at the writer's close, so a writer that keeps the pipe open holds this up.
  copier_.join();
  RemovePipe();
  return file_.Commit();
}

void FcPipedFile::Abandon() {
  if (copier_.joinable()) {
    const char wake = 0;
    while (::write(wake_[1], &wake, 1) < 0 && errno == EINTR) {
    }
    copier_.join();
  }
  RemovePipe();
  file_.Abandon();
}

void FcPipedFile::RemovePipe() {
  CloseIfOpen(readEnd_);
  CloseIfOpen(wake_[0]);
  CloseIfOpen(wake_[1]);
  std::error_code error;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
  folder_.clear();
  pipe_.clear();
}
