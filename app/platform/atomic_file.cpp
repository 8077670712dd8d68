/*
 * Writes a file through a temporary copy that takes the file's place at commit(). The order is
 * open(), write() as often as needed, then commit(), with open_ true in between. A failure before
 * the final replacement goes through fail(), which records the error and drops the copy.
 */
#include "platform/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace kaltor {

bool makePrivateFolder(const QString& folder, QString* error) {
  QStringList missing;
  QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  while (!QFileInfo::exists(path)) {
    // Prepending puts parents before children for the mkdir loop: with only /a present, /a/b/c
    // gives [/a/b, /a/b/c].
    missing.prepend(path);
    const QString parent = QFileInfo(path).absolutePath();
    // A root is its own parent, so a missing root would loop forever without this stop.
    if (parent == path) break;
    path = parent;
  }
  QDir dir;
  for (const QString& level : missing) {
    if (!dir.mkdir(level, kOwnerOnlyFolder)) {
      if (error) *error = QStringLiteral("cannot create the folder ") + level;
      return false;
    }
  }
  // The walk above also stops at a plain file, since exists() is true for one; this check catches
  // that.
  if (!QFileInfo(folder).isDir()) {
    if (error) *error = folder + QStringLiteral(" is not a folder");
    return false;
  }
  return true;
}

AtomicFile::AtomicFile(const QString& path) : file_(path) {}

AtomicFile::~AtomicFile() { cancel(); }

bool AtomicFile::fail(const QString& error) {
  // Calls made after a failure land here too, with "the file is not open"; keeping the first text
  // preserves the cause.
  if (error_.isEmpty()) error_ = error.isEmpty() ? QStringLiteral("unknown error") : error;
  cancel();
  return false;
}

bool AtomicFile::open(QFileDevice::Permissions permissions, bool createFolder) {
  if (createFolder) {
    QString error;
    if (!makePrivateFolder(QFileInfo(file_.fileName()).absolutePath(), &error)) return fail(error);
  }
  if (!file_.open(QIODevice::WriteOnly)) return fail(file_.errorString());
  // Set before the permissions step, so that fail() finds an open copy to cancel if that step
  // fails.
  open_ = true;
  if (!file_.setPermissions(permissions)) return fail(QStringLiteral("cannot set the file's permissions"));
  return true;
}

bool AtomicFile::write(QByteArrayView bytes) {
  if (!open_) return fail(QStringLiteral("the file is not open"));
  const qint64 size = bytes.size();
  // An empty view writes nothing and succeeds, so committing after it leaves an empty file.
  if (size > 0 && file_.write(bytes.data(), size) != size) return fail(file_.errorString());
  return true;
}

bool AtomicFile::commit() {
  if (!open_) return fail(QStringLiteral("the file is not open"));
  // The buffered bytes go to disk here, where a full disk shows; commit()
  // would close the file without reporting it.
  if (!file_.flush() || file_.error() != QFileDevice::NoError) return fail(file_.errorString());
  // Cleared first, so that the destructor's cancel() does nothing once the replacement has been
  // tried.
  open_ = false;
  if (!file_.commit()) {
    error_ = file_.errorString();
    return false;
  }
  return true;
}

void AtomicFile::cancel() {
  if (!open_) return;
  open_ = false;
  file_.cancelWriting();
  // cancelWriting() only marks the copy; commit() removes it and reports the
  // cancellation, which is no failure of ours.
  (void)file_.commit();
}

std::optional<QString> writeFileAtomically(const QString& path, QByteArrayView bytes,
                                           QFileDevice::Permissions permissions, bool createFolder) {
  AtomicFile file(path);
  if (file.open(permissions, createFolder) && file.write(bytes) && file.commit()) return std::nullopt;
  return file.errorString();
}

}  // namespace kaltor
