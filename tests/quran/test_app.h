// Shared helpers of the reader tests.
#pragma once

#include "common_test_support.h"
#include "platform/preference_store.h"
#include "platform/preference_upload_hook.h"
#include "source_tree.h"
#include "temp_prefs.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QTemporaryDir>

#include <memory>

namespace kaltor::test {

inline QString fixturesDir() { return QStringLiteral(KALTOR_FIXTURES_DIR "/quran"); }

// The program's style for the views of these tests, as the program has it.
// Qt takes it only before the first QML that imports the controls loads, so
// it is set once, by whichever test comes first.
inline void useProgramStyle() {
  static const bool set = [] {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    return true;
  }();
  Q_UNUSED(set);
}

}  // namespace kaltor::test
