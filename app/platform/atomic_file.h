// Files written in one step, and the owner-only folders they live in.
//
// The new content replaces the old file only once every byte of it is on
// disk: on any failure the old file stays as it was, no temporary copy is left
// behind, and the failure is reported. QSaveFile alone is not enough: in Qt
// 6.4 its commit() reports success when the buffered bytes fail to reach a
// full disk at the final flush, and then replaces the old file with an empty
// one. Every file the application writes goes through AtomicFile.
#pragma once

#include <QByteArrayView>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>

#include <optional>

namespace kaltor {

inline constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Creates `folder` and each missing parent, for the owner only (0700).
// Folders that exist already are left as they are. False (with `error` set)
// when a level cannot be created or the path is not a folder.
bool makePrivateFolder(const QString& folder, QString* error = nullptr);

class AtomicFile {
 public:
  explicit AtomicFile(const QString& path);
  // Discards whatever was written unless commit() succeeded.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Starts the new content in a temporary copy beside the file, which gets
  // `permissions` before any byte is written. With `createFolder` the
  // file's folder and its missing parents are made owner-only first.
  bool open(QFileDevice::Permissions permissions = kOwnerOnlyFile, bool createFolder = false);
  bool write(QByteArrayView bytes);
  // Puts every byte on disk and checks it, then replaces the file. On
  // failure the old file is kept and the temporary copy removed.
  bool commit();
  // Drops the new content; the old file is kept.
  void cancel();

  // The text of the first failure.
  QString errorString() const { return error_; }

 private:
  bool fail(const QString& error);

  QSaveFile file_;
  QString error_;
  bool open_ = false;
};

// Writes `bytes` to `path` with AtomicFile. None on success, else the
// failure's text.
std::optional<QString> writeFileAtomically(const QString& path, QByteArrayView bytes,
                                           QFileDevice::Permissions permissions = kOwnerOnlyFile,
                                           bool createFolder = false);

}  // namespace kaltor
