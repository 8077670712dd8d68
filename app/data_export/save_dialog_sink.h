// The hand-over of the exported text through a save-file dialog: deliver()
// asks for the dialog, opened in the user's documents folder (the home folder
// when there is none) with data-export.json suggested, and the dialog's
// answer writes the text there or declines it.
#pragma once

#include "data_export/data_export.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace kaltor {

class SaveDialogSink : public DataExportSink {
 public:
  static constexpr const char* kFileName = "data-export.json";
  static constexpr const char* kTitle = "Data export";

  // Opens the dialog in `folder` with `suggested` as the file and `title`.
  using AskForFile = std::function<void(const QUrl& folder, const QUrl& suggested, const QString& title)>;

  explicit SaveDialogSink(AskForFile ask);

  // A hand-over still waiting is answered as declined first.
  void deliver(const QByteArray& json, Done done) override;

  // The dialog's answers; each ends the hand-over waiting, if any.
  void save(const QUrl& file);
  void cancel();
  void fail(const QString& error);

 private:
  AskForFile ask_;
  QByteArray json_;
  Done done_;
};

}  // namespace kaltor
