#include "platform/asset_store.h"

#include "platform/log.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

namespace kaltor {

namespace {

void logAssetLoadError(const QString& assetPath, const QString& error) {
  logOperationError(QStringLiteral("AssetStore.loadText"), assetPath + QStringLiteral(": ") + error);
}

// A relative path that stays inside the assets folder: no root, no drive, no
// "..", no empty segment other than a trailing one.
bool staysInside(const QString& assetPath) {
  if (assetPath.isEmpty() || assetPath.contains(QChar(u'\0')) || QDir::isAbsolutePath(assetPath) ||
      assetPath.startsWith(u'/') || assetPath.startsWith(u'\\') || assetPath.contains(u':')) {
    return false;
  }
  const QStringList segments = QString(assetPath).replace(u'\\', u'/').split(u'/');
  for (const QString& segment : segments) {
    if (segment == QStringLiteral("..")) {
      return false;
    }
  }
  return true;
}

}  // namespace

AssetStore::AssetStore(QString root) : root_(std::move(root)) {}

std::optional<QString> AssetStore::loadText(const QString& assetPath) {
  const auto cached = cache_.constFind(assetPath);
  if (cached != cache_.constEnd()) {
    return *cached;
  }
  if (!staysInside(assetPath)) {
    logAssetLoadError(assetPath, QStringLiteral("the path leaves the assets folder"));
    return std::nullopt;
  }
  QFile file(QDir(root_).filePath(assetPath));
  if (!file.open(QIODevice::ReadOnly)) {
    logAssetLoadError(assetPath, file.errorString());
    return std::nullopt;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    logAssetLoadError(assetPath, file.errorString());
    return std::nullopt;
  }
  // Stateless: a sequence cut off at the end counts as an error too.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder(bytes);
  if (decoder.hasError()) {
    logAssetLoadError(assetPath, QStringLiteral("the file is not valid UTF-8"));
    return std::nullopt;
  }
  cache_.insert(assetPath, text);
  return text;
}

}  // namespace kaltor
