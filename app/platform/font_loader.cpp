#include "platform/font_loader.h"

#include "platform/log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMutex>
#include <QMutexLocker>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>

namespace kaltor {

namespace {

using json = nlohmann::ordered_json;

const QString kOperation = QStringLiteral("FontLoader.load");

// No font we ship comes near these; a larger file is not ours.
constexpr qint64 kMaxManifestSize = 1 << 20;
constexpr qint64 kMaxFontSize = 64 << 20;

struct Entry {
  QString file;
  QString family;
  QByteArray sha256;  // lower-case hex
  qint64 size = 0;
};

// A file name inside the fonts folder: no folder part, no "..", no drive.
bool isPlainFileName(const QString& name) {
  return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
         !name.contains(u'/') && !name.contains(u'\\') && !name.contains(u':') &&
         !name.contains(QChar(u'\0'));
}

bool isSha256Hex(const std::string& text) {
  if (text.size() != 64) {
    return false;
  }
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

// One manifest entry, or none (with the reason) when a field is missing or
// of the wrong type or range.
std::optional<Entry> readEntry(const json& item, QString* reason) {
  if (!item.is_object()) {
    *reason = QStringLiteral("an entry is not an object");
    return std::nullopt;
  }
  const auto file = item.find("file");
  const auto family = item.find("family");
  const auto sha256 = item.find("sha256");
  const auto size = item.find("size");
  if (file == item.end() || !file->is_string() || family == item.end() || !family->is_string() ||
      sha256 == item.end() || !sha256->is_string() || size == item.end() || !size->is_number_integer()) {
    *reason = QStringLiteral("an entry lacks file, family, sha256 or size");
    return std::nullopt;
  }
  Entry entry;
  entry.file = QString::fromStdString(file->get<std::string>());
  entry.family = QString::fromStdString(family->get<std::string>());
  if (!isPlainFileName(entry.file)) {
    *reason = QStringLiteral("not a plain file name in the fonts folder");
    return std::nullopt;
  }
  const std::string digest = sha256->get<std::string>();
  if (!isSha256Hex(digest)) {
    *reason = QStringLiteral("the SHA-256 is not 64 lower-case hex digits");
    return std::nullopt;
  }
  entry.sha256 = QByteArray::fromStdString(digest);
  if (size->is_number_unsigned() ? size->get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxFontSize)
                                 : (size->get<std::int64_t>() < 0 || size->get<std::int64_t>() > kMaxFontSize)) {
    *reason = QStringLiteral("the size is out of range");
    return std::nullopt;
  }
  entry.size = size->get<std::int64_t>();
  return entry;
}

}  // namespace

FontLoader::FontLoader(QString assetsRoot) : root_(std::move(assetsRoot)) {}

void FontLoader::refuse(const QString& file, const QString& reason) {
  refused_files_.append(file);
  logOperationError(kOperation, file + QStringLiteral(": ") + reason);
}

QStringList FontLoader::load() {
  loaded_files_.clear();
  refused_files_.clear();
  QStringList families;

  const QDir root(root_);
  QFile manifestFile(root.filePath(QString::fromLatin1(kManifestPath)));
  if (!manifestFile.open(QIODevice::ReadOnly)) {
    logOperationError(kOperation, QStringLiteral("%1: %2").arg(manifestFile.fileName(), manifestFile.errorString()));
    return families;
  }
  if (manifestFile.size() > kMaxManifestSize) {
    logOperationError(kOperation, manifestFile.fileName() + QStringLiteral(": the manifest is too large"));
    return families;
  }
  const QByteArray manifestBytes = manifestFile.readAll();
  const json manifest = json::parse(manifestBytes.constBegin(), manifestBytes.constEnd(), nullptr, false);
  if (manifest.is_discarded() || !manifest.is_array()) {
    logOperationError(kOperation, manifestFile.fileName() + QStringLiteral(": the manifest is not a JSON list"));
    return families;
  }

  const QDir fontsDir(QFileInfo(manifestFile.fileName()).absolutePath());
  for (const json& item : manifest) {
    QString reason;
    const std::optional<Entry> entry = readEntry(item, &reason);
    if (!entry) {
      // Name the entry by its file when it has one.
      const auto file = item.is_object() ? item.find("file") : item.end();
      if (item.is_object() && file != item.end() && file->is_string()) {
        refuse(QString::fromStdString(file->get<std::string>()), QStringLiteral("manifest entry: ") + reason);
      } else {
        logOperationError(kOperation, manifestFile.fileName() + QStringLiteral(": ") + reason);
      }
      continue;
    }

    QFile fontFile(fontsDir.filePath(entry->file));
    if (!fontFile.open(QIODevice::ReadOnly)) {
      refuse(entry->file, fontFile.errorString());
      continue;
    }
    if (fontFile.size() != entry->size) {
      refuse(entry->file, QStringLiteral("size %1, the manifest says %2").arg(fontFile.size()).arg(entry->size));
      continue;
    }
    // Register the very bytes that were checked.
    const QByteArray data = fontFile.readAll();
    if (fontFile.error() != QFileDevice::NoError || data.size() != entry->size) {
      refuse(entry->file, QStringLiteral("could not be read whole"));
      continue;
    }
    const QByteArray digest = QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
    if (digest != entry->sha256) {
      refuse(entry->file, QStringLiteral("the SHA-256 differs from the manifest"));
      continue;
    }
    const int id = QFontDatabase::addApplicationFontFromData(data);
    if (id < 0) {
      refuse(entry->file, QStringLiteral("Qt cannot read it as a font"));
      continue;
    }
    // Qt lists the typographic family first; for a weight such as Inter
    // Light it adds the legacy family ("Inter Light") after it.
    const QStringList registered = QFontDatabase::applicationFontFamilies(id);
    const QString family = registered.value(0);
    if (family != entry->family) {
      logWarning(QStringLiteral("FontLoader.load: %1 registers \"%2\", the manifest says \"%3\"")
                     .arg(entry->file, family, entry->family));
    }
    loaded_files_.append(entry->file);
    if (!family.isEmpty() && !families.contains(family)) {
      families.append(family);
    }
  }
  return families;
}

QStringList FontLoader::loadOnce(const QString& assetsRoot) {
  static QMutex mutex;
  static std::optional<QStringList> families;
  QMutexLocker lock(&mutex);
  if (!families) {
    families = FontLoader(assetsRoot).load();
  }
  return *families;
}

}  // namespace kaltor
