// Shared helpers of the asset tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

#include "common_test_support.h"

// Readable QString output in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace kaltor::test {

// The repository's assets root (the folder that holds assets/).
QString sourceAssetsRoot();
// A file of the repository under assets/, e.g. "assets/txt/001_al_faatiha.txt".
QString sourceAsset(const QString& assetPath);

}  // namespace kaltor::test
