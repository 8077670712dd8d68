/*
 * Keeps one exported text and its callback while a save dialog is open, then writes the text or
 * reports why not. deliver() stores both and asks for the dialog; save(), cancel() or fail() ends
 * the wait. An empty done_ means that nothing is waiting, and late answers are then ignored.
 */
#include "data_export/save_dialog_sink.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace kaltor {

SaveDialogSink::SaveDialogSink(AskForFile ask) : ask_(std::move(ask)) {}

void SaveDialogSink::deliver(const QByteArray& json, Done done) {
  if (done_) std::exchange(done_, nullptr)(Outcome::cancelled, {});
  json_ = json;
  // Both members are set before ask_ runs, so an answer given from inside ask_ already finds them.
  done_ = std::move(done);
  // The documents folder may not exist on a fresh system: then the home folder.
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  ask_(QUrl::fromLocalFile(folder), QUrl::fromLocalFile(QDir(folder).filePath(QString::fromLatin1(kFileName))),
       QString::fromLatin1(kTitle));
}

void SaveDialogSink::save(const QUrl& file) {
  if (!done_) return;
  // Callback and text are moved out first, so a callback that starts a new deliver() does not get
  // its new state mixed with the old.
  auto done = std::exchange(done_, nullptr);
  const QByteArray json = std::exchange(json_, QByteArray());
  if (!file.isLocalFile()) {
    done(Outcome::failed, QStringLiteral("not a local file: %1").arg(file.toDisplayString()));
    return;
  }
  const auto error = writeExportFile(file.toLocalFile(), json);
  if (error)
    done(Outcome::failed, *error);
  else
    done(Outcome::saved, {});
}

void SaveDialogSink::cancel() {
  json_.clear();
  if (done_) std::exchange(done_, nullptr)(Outcome::cancelled, {});
}

void SaveDialogSink::fail(const QString& error) {
  json_.clear();
  if (done_) std::exchange(done_, nullptr)(Outcome::failed, error);
}

}  // namespace kaltor
