#include "asset_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>

namespace kaltor::test {

QString sourceAssetsRoot() { return QStringLiteral(KALTOR_SOURCE_DIR); }

QString sourceAsset(const QString& assetPath) { return QDir(sourceAssetsRoot()).filePath(assetPath); }

QByteArray readBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << path.toStdString() << ": " << file.errorString().toStdString();
    return {};
  }
  return file.readAll();
}

void ensureGuiApplication() {
  if (QCoreApplication::instance() != nullptr) {
    return;
  }
  static int argc = 1;
  static char name[] = "assets_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: tearing it down among the static destructors, after
  // application fonts were registered, crashes at exit.
  new QGuiApplication(argc, argv);
}

}  // namespace kaltor::test
