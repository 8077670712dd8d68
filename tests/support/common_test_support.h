// Helpers every test program shares: its one QGuiApplication, waiting for a
// condition and reading a file whole.
#pragma once

#include <gtest/gtest.h>

#include "ci_skips.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <QTest>

namespace kaltor::test {

// The one limit of a wait that only guards against a hang: generous enough
// that a loaded machine (or a sanitizer build) never reaches it while the
// awaited thing is on its way. A time that is the behaviour under test is
// never this: it is set on the object under test and driven by the test.
inline constexpr int kHangGuardMs = 30000;

// The program's QGuiApplication, made by the shared test main (test_main.cpp).
inline QGuiApplication& guiApplication() {
  auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
  Q_ASSERT(app);
  return *app;
}

// Runs events until `done()` holds or the hang guard passed; returns `done()`.
template <class Predicate>
bool waitUntil(Predicate done, int timeoutMs = kHangGuardMs) {
  return QTest::qWaitFor(done, timeoutMs);
}

// Runs the events already posted, and those they post in turn, a few hops
// deep, without waiting for any timer: what a synchronous action set going
// on the event loop has then happened.
inline void drainEvents() {
  for (int i = 0; i < 10; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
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
