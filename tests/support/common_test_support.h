// Helpers every test program shares: its one QGuiApplication and reading a
// file whole.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QString>

namespace kaltor::test {

// Makes the program's QGuiApplication, named `name`, unless an application
// already exists. It is never destroyed: tearing it down among the static
// destructors, after application fonts were registered, crashes at exit.
inline void ensureGuiApplication(const char* name) {
  if (QCoreApplication::instance() != nullptr) return;
  static int argc = 1;
  static QByteArray programName(name);
  static char* argv[] = {programName.data(), nullptr};
  new QGuiApplication(argc, argv);
}

// The whole content of a file; a test failure (and nothing) when it cannot be read.
inline QByteArray readBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << path.toStdString() << ": " << file.errorString().toStdString();
    return {};
  }
  return file.readAll();
}

}  // namespace kaltor::test
