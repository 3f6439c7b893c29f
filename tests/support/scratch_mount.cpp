/*
 * Mounts a small tmpfs over a fresh temporary folder, so that tests can meet a full disk, a
 * read-only folder or a file that cannot be replaced. A refused mount is recorded in reason_
 * instead of thrown, so callers check Available() before using the methods that cause faults:
 * these act on whatever lies at the folder's path. Pinned paths are remembered for the destructor,
 * which undoes them before the tmpfs itself.
 */
#include "tests/support/scratch_mount.h"

#include <stdexcept>

#ifdef __linux__
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace romaflux::testing {

#ifdef __linux__

namespace {

// A private mount namespace makes every mount vanish with the test process,
// even when a test crashes. Where unsharing is refused, mounts are made in
// the shared namespace and undone by the destructor.
void EnterPrivateMountNamespace() {
  static const bool entered = [] {
    if (unshare(CLONE_NEWNS) != 0) return false;
    // A new namespace inherits the propagation of the old one. Without the recursive switch to
    // private, later mounts could still spread back through shared mount points.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  (void)entered;
}

std::string Native(const QString& path) {
  return path.toLocal8Bit().toStdString();
}

}  // namespace

ScratchMount::ScratchMount(long sizeBytes) {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
  EnterPrivateMountNamespace();
  const std::string options = "size=" + std::to_string(sizeBytes) + ",mode=0755";
  if (mount("tmpfs", Native(dir_.path()).c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) !=
      0) {
    reason_ = std::string("mounting a tmpfs is not permitted here: ") + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

ScratchMount::~ScratchMount() {
  // Pins lie inside the tmpfs, so they are detached first, newest first. dir_ is destroyed after
  // this body and then removes the plain folder, no longer covered by a mount.
  for (auto it = pinned_.rbegin(); it != pinned_.rend(); ++it) umount2(it->c_str(), MNT_DETACH);
  if (mounted_) umount2(Native(dir_.path()).c_str(), MNT_DETACH);
}

void ScratchMount::Fill(const QString& name, int freePages) {
  const std::string path = Native(File(name));
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("fill: open");
  const long page = sysconf(_SC_PAGESIZE);
  const std::string chunk(static_cast<size_t>(page), 'x');
  off_t size = 0;
  for (;;) {
    const ssize_t n = write(fd, chunk.data(), chunk.size());
    if (n <= 0) break;
    size += n;
  }
  // With 4096-byte pages and 16 of them written, size is 65536, and freePages 2 keeps 57344 bytes.
  // A negative result means fewer pages were written than must be freed.
  const off_t keep = size - static_cast<off_t>(freePages) * page;
  if (keep < 0 || ftruncate(fd, keep) != 0) {
    close(fd);
    throw std::runtime_error("fill: not enough room to free the pages asked for");
  }
  close(fd);
}

void ScratchMount::MakeReadOnly() {
  if (mount(nullptr, Native(dir_.path()).c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    throw std::runtime_error(std::string("remount read-only: ") + std::strerror(errno));
  }
}

void ScratchMount::PinFile(const QString& name) {
  const std::string path = Native(File(name));
  if (mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    throw std::runtime_error(std::string("bind mount: ") + std::strerror(errno));
  }
  pinned_.push_back(path);
}

#else

ScratchMount::ScratchMount(long) : reason_("scratch mounts need Linux") {}
ScratchMount::~ScratchMount() = default;
void ScratchMount::Fill(const QString&, int) {}
void ScratchMount::MakeReadOnly() {}
void ScratchMount::PinFile(const QString&) {}

#endif

}  // namespace romaflux::testing
