// Helpers every test program shares: its one QGuiApplication, waiting for a
// condition and reading a file whole.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTest>

namespace kaltor::test {

// The program's QGuiApplication, made by the shared test main (test_main.cpp).
inline QGuiApplication& guiApplication() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  Q_ASSERT(app);
  return *app;
}

// Kept for the suites' set-up: the application exists from the start.
inline void ensureGuiApplication(const char* /*name*/) { guiApplication(); }

// Runs events until `done()` holds or `timeoutMs` passed; returns `done()`.
template <class Predicate>
bool waitUntil(Predicate done, int timeoutMs = 20000) {
  return QTest::qWaitFor(done, timeoutMs);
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
