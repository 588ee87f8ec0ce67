// Opening a file only nobody else can have put or changed there: the path walked from "/" one
// component at a time on descriptors, each folder and link checked before it is used.
#include "sdl_module/trusted_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <deque>
#include <string_view>
#include <vector>

namespace duo {

namespace {

// Linux's own bound on the links of one path.
constexpr int kMostLinks = 40;

bool TrustedOwner(uid_t owner) {
  return owner == 0 || owner == geteuid();
}

void SplitInto(std::string_view path, std::deque<std::string>& parts) {
  std::deque<std::string> found;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    found.emplace_back(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  parts.insert(parts.begin(), found.begin(), found.end());
}

std::string Joined(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// One folder on the way, open, with the path it was reached by for the messages.
struct Folder {
  int fd;
  std::string shown;
};

// The walk from "/" to the file: the folders open on the way, and what went wrong.
class Walk {
 public:
  Walk() {
    const int root = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (root >= 0) {
      folders_.push_back({root, "/"});
    }
  }
  ~Walk() {
    for (const Folder& folder : folders_) {
      close(folder.fd);
    }
  }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

  // The file's descriptor, or -1 with `missing` or `refusal` set.
  int To(const std::string& path, bool& missing, std::string& refusal);

 private:
  // Empty when names in the innermost folder can be trusted, or why not.
  std::string CheckFolder() const;
  void Up();
  void BackToRoot();

  std::vector<Folder> folders_;
};

std::string Walk::CheckFolder() const {
  const Folder& folder = folders_.back();
  struct stat status {};
  if (fstat(folder.fd, &status) != 0) {
    return folder.shown + ": " + std::strerror(errno);
  }
  if (!TrustedOwner(status.st_uid)) {
    return folder.shown + " belongs to another user";
  }
  // In a sticky folder others may add names but not replace the owner's.
  if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (status.st_mode & S_ISVTX) == 0) {
    return folder.shown + " is writable by other users";
  }
  return "";
}

void Walk::Up() {
  if (folders_.size() > 1) {
    close(folders_.back().fd);
    folders_.pop_back();
  }
}

void Walk::BackToRoot() {
  while (folders_.size() > 1) {
    Up();
  }
}

int Walk::To(const std::string& path, bool& missing, std::string& refusal) {
  if (folders_.empty() || !path.starts_with('/')) {
    refusal = path + " is not an absolute path";
    return -1;
  }
  std::deque<std::string> parts;
  SplitInto(path, parts);
  int links = 0;
  while (!parts.empty()) {
    const std::string name = parts.front();
    parts.pop_front();
    if (name.empty() || name == ".") {
      continue;
    }
    if (name == "..") {
      Up();
      continue;
    }
    if (refusal = CheckFolder(); !refusal.empty()) {
      return -1;
    }
    const Folder& folder = folders_.back();
    const std::string shown = Joined(folder.shown, name);
    struct stat entry {};
    if (fstatat(folder.fd, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0) {
      missing = errno == ENOENT || errno == ENOTDIR;
      refusal = missing ? "" : shown + ": " + std::strerror(errno);
      return -1;
    }
    if (!TrustedOwner(entry.st_uid)) {
      refusal = shown + " belongs to another user";
      return -1;
    }
    if (S_ISLNK(entry.st_mode)) {
      std::array<char, 4096> target{};
      const ssize_t length = readlinkat(folder.fd, name.c_str(), target.data(), target.size());
      if (++links > kMostLinks || length <= 0 ||
          static_cast<std::size_t>(length) >= target.size()) {
        refusal = shown + ": " + std::strerror(ELOOP);
        return -1;
      }
      const std::string_view link(target.data(), static_cast<std::size_t>(length));
      if (link.starts_with('/')) {
        BackToRoot();
      }
      SplitInto(link, parts);
      continue;
    }
    const bool last = parts.empty();
    if (!S_ISDIR(entry.st_mode) && !last) {
      missing = true;
      return -1;
    }
    const int opened =
        openat(folder.fd, name.c_str(),
               O_PATH | O_NOFOLLOW | O_CLOEXEC | (S_ISDIR(entry.st_mode) ? O_DIRECTORY : 0));
    struct stat now {};
    if (opened < 0 || fstat(opened, &now) != 0 || now.st_dev != entry.st_dev ||
        now.st_ino != entry.st_ino) {
      refusal = shown + " changed while it was opened";
      if (opened >= 0) {
        close(opened);
      }
      return -1;
    }
    if (S_ISDIR(now.st_mode)) {
      folders_.push_back({opened, shown});
      continue;
    }
    if (!S_ISREG(now.st_mode)) {
      refusal = shown + " is not a regular file";
    } else if ((now.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
      refusal = shown + " is writable by other users";
    } else {
      return opened;
    }
    close(opened);
    return -1;
  }
  refusal = path + " is not a regular file";
  return -1;
}

}  // namespace

TrustedFile::TrustedFile(const std::string& path) {
  Walk walk;
  fd_ = walk.To(path, missing_, refusal_);
}

TrustedFile::~TrustedFile() {
  if (fd_ >= 0) {
    close(fd_);
  }
}

std::string TrustedFile::ProcPath() const {
  return "/proc/self/fd/" + std::to_string(fd_);
}

}  // namespace duo
