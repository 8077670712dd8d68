// The source tree the test program was built from, and whether its generated
// surah files (scripts/generate-assets) are there.
#pragma once

#include <QFile>
#include <QString>

namespace kaltor::test {

inline QString sourceDir() { return QStringLiteral(KALTOR_SOURCE_DIR); }
inline bool realAssetsPresent() { return QFile::exists(sourceDir() + QStringLiteral("/assets/txt/114_an_naas.txt")); }

}  // namespace kaltor::test
