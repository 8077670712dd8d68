// A real full filesystem for the writers' tests: a small tmpfs mounted on a
// fresh folder. A test lays out its old files while there is room, calls
// fill(), and then every write of a new file fails with "no space left".
//
// Mounting needs root or a private user and mount namespace. The cases that
// use it are named *FullDisk*, and their program is registered with
// kaltor_gtest(... FULL_DISK), whose CTest command runs them in such a
// namespace where root is absent (tests/support/with_full_disk); by hand:
//   unshare -rm build/tests/bin/<suite> --gtest_filter='*FullDisk*'
// Where neither is available the tests skip, saying so (under CI a skip
// fails the program: test_main.cpp).
#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

namespace kaltor::test {

class FullFilesystem {
 public:
  explicit FullFilesystem(const char* size = "256k") {
    if (!folder_.isValid()) {
      why_ = QStringLiteral("no temporary folder");
      return;
    }
    const QByteArray options = QByteArray("size=") + size + ",mode=0700";
    if (::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
      why_ = QStringLiteral("cannot mount a tmpfs here (%1); run as root or under `unshare -rm`")
                 .arg(QString::fromLocal8Bit(std::strerror(errno)));
      return;
    }
    mounted_ = true;
  }
  ~FullFilesystem() {
    if (mounted_) ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
  }
  FullFilesystem(const FullFilesystem&) = delete;
  FullFilesystem& operator=(const FullFilesystem&) = delete;

  bool mounted() const { return mounted_; }
  // Why it is not mounted.
  QString skipReason() const { return why_; }
  QString path() const { return folder_.path(); }
  QString filePath(const QString& name) const { return QDir(folder_.path()).filePath(name); }

  // Takes every free byte with a filler file. True when the disk is full
  // afterwards: a new one-byte file cannot be written.
  bool fill() {
    QFile filler(filePath(QStringLiteral(".filler")));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    filler.close();
    QFile probe(filePath(QStringLiteral(".probe")));
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return true;
    const bool full = probe.write("x", 1) != 1;
    probe.close();
    probe.remove();
    return full;
  }

 private:
  QTemporaryDir folder_;
  bool mounted_ = false;
  QString why_;
};

}  // namespace kaltor::test
