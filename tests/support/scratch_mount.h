// A tiny tmpfs for tests of full disks, read-only folders and files that
// cannot be replaced. Root ignores file modes, so these faults need a real
// file system. Linux only; elsewhere, or when mounting is not permitted,
// Available() is false and Reason() says why (tests skip then).
#pragma once

#include <string>
#include <vector>

#include <QString>
#include <QTemporaryDir>

namespace romaflux::testing {

class ScratchMount {
 public:
  // A tmpfs of sizeBytes (whole pages) mounted on a fresh temporary folder,
  // in a mount namespace of this test process where that is allowed.
  explicit ScratchMount(long sizeBytes = 64 * 1024);
  ~ScratchMount();
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  bool Available() const { return mounted_; }
  const std::string& Reason() const { return reason_; }
  QString Path() const { return dir_.path(); }
  QString File(const QString& name) const { return dir_.filePath(name); }

  // Fills the free space with the file `name`, then frees `freePages` pages
  // of it again, so that exactly that many pages are left.
  void Fill(const QString& name, int freePages = 0);
  // Remounts the file system read-only.
  void MakeReadOnly();
  // Bind-mounts the file `name` on itself: it stays readable, but renaming
  // another file over it fails (EBUSY).
  void PinFile(const QString& name);

 private:
  QTemporaryDir dir_;
  bool mounted_ = false;
  std::string reason_;
  std::vector<std::string> pinned_;
};

}  // namespace romaflux::testing
