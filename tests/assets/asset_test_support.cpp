/*
 * Builds asset paths from a root folder fixed at compile time.
 */
#include "asset_test_support.h"

#include <gtest/gtest.h>

#include <QDir>

namespace kaltor::test {

QString sourceAssetsRoot() { return QStringLiteral(KALTOR_SOURCE_DIR); }

// An absolute assetPath comes back unchanged, without the root.
QString sourceAsset(const QString& assetPath) { return QDir(sourceAssetsRoot()).filePath(assetPath); }

}  // namespace kaltor::test
