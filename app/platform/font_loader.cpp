/*
 * Checks each font the manifest lists and hands the checked bytes to Qt. load() reads the manifest
 * and then the cache, at most once per loader, and passes each accepted, not yet handled entry to
 * handle(), which compares size, file identity and, when the cache has no match, the SHA-256.
 * entries_, handled_ and families_ run in parallel by index, so entries_ must not change after
 * readManifest(). Confirmed digests go through remember() into cache_ and set cacheDirty_;
 * saveCache() then writes them to disk, so it has work only after load(). A failing font is logged
 * and skipped without stopping the rest.
 */
#include "platform/font_loader.h"

#include "platform/atomic_file.h"
#include "platform/log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMutex>
#include <QMutexLocker>

#include <nlohmann/json.hpp>

#if defined(Q_OS_LINUX)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

namespace kaltor {

namespace {

using json = nlohmann::ordered_json;

const QString kOperation = QStringLiteral("FontLoader.load");

// No font we ship comes near these; a larger file is not ours.
constexpr qint64 kMaxManifestSize = 1 << 20;
// 67,108,864 bytes. readEntry() limits the manifest's size field to this and handle() demands that
// the file has that very size, so a larger font is refused before it is read.
constexpr qint64 kMaxFontSize = 64 << 20;
constexpr qint64 kMaxCacheSize = 64 << 10;
constexpr int kCacheVersion = 1;

using Entry = FontLoader::Entry;

// A file name inside the fonts folder: no folder part, no "..", no drive.
bool isPlainFileName(const QString& name) {
  // "Inter.ttf" passes; "../Inter.ttf" and "C:Inter.ttf" do not. handle() joins the name to the
  // fonts folder, so a separator here would let an entry reach outside it.
  return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(u'/') &&
         !name.contains(u'\\') && !name.contains(u':') && !name.contains(QChar(u'\0'));
}

// Upper-case digits are refused because handle() compares the text with toHex(), which gives lower
// case, so such a digest would never match.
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
  // A number parsed as unsigned is compared as unsigned, so one above the signed 64-bit maximum is
  // refused rather than wrapping negative. 0 and 67108864 are accepted, -1 and 67108865 are not.
  if (size->is_number_unsigned() ? size->get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxFontSize)
                                 : (size->get<std::int64_t>() < 0 || size->get<std::int64_t>() > kMaxFontSize)) {
    *reason = QStringLiteral("the size is out of range");
    return std::nullopt;
  }
  entry.size = size->get<std::int64_t>();
  return entry;
}

// The cache is trusted only as a regular file of the user's own that nobody
// else may write.
bool isTrustworthyCache(QFile& file) {
#if defined(Q_OS_LINUX)
  struct stat st {};
  // Asks the open descriptor, not the path, so the file judged is the one that is read. Mode 0644
  // passes; 0664 fails on its group write bit.
  return file.handle() >= 0 && ::fstat(file.handle(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
#else
  Q_UNUSED(file);
  return false;
#endif
}

// A file changed within the last moments may change again in the same
// clock tick without its times showing it.
bool changedTooRecently(const FontLoader::Identity& id, qint64 windowMs) {
  timespec now{};
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) return true;
  const qint64 nowNs = static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
  const qint64 last = std::max(id.mtimeNs, id.ctimeNs);
  // With 2000 ms, a file changed 1.5 s ago is too recent and one changed 2 s ago is not. A time in
  // the future gives a negative age and also counts as too recent.
  return nowNs - last < windowMs * 1000000;
}

// Cache records store and compare this text, so changing the order or the separator makes older
// records miss and their fonts be hashed again.
std::string identityText(const FontLoader::Identity& id) {
  return std::to_string(id.device) + ':' + std::to_string(id.inode) + ':' + std::to_string(id.size) + ':' +
         std::to_string(id.mtimeNs) + ':' + std::to_string(id.ctimeNs);
}

}  // namespace

std::optional<FontLoader::Identity> FontLoader::identityOf(QFile& file) {
#if defined(Q_OS_LINUX)
  struct stat st {};
  if (file.handle() < 0 || ::fstat(file.handle(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  FontLoader::Identity id;
  id.device = static_cast<qint64>(st.st_dev);
  id.inode = static_cast<qint64>(st.st_ino);
  id.size = static_cast<qint64>(st.st_size);
  id.mtimeNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  id.ctimeNs = static_cast<qint64>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return id;
#else
  Q_UNUSED(file);
  return std::nullopt;
#endif
}

FontLoader::FontLoader(QString assetsRoot, QString cachePath)
    : root_(std::move(assetsRoot)), cachePath_(std::move(cachePath)) {}

void FontLoader::refuse(const QString& file, const QString& reason) {
  refused_files_.append(file);
  logOperationError(kOperation, file + QStringLiteral(": ") + reason);
}

bool FontLoader::readManifest() {
  if (manifestRead_) return true;
  // Set before reading, so a manifest that fails is not tried again: the first call returns false,
  // later ones true with no entries.
  manifestRead_ = true;
  const QDir root(root_);
  QFile manifestFile(root.filePath(QString::fromLatin1(kManifestPath)));
  if (!manifestFile.open(QIODevice::ReadOnly)) {
    logOperationError(kOperation, QStringLiteral("%1: %2").arg(manifestFile.fileName(), manifestFile.errorString()));
    return false;
  }
  if (manifestFile.size() > kMaxManifestSize) {
    logOperationError(kOperation, manifestFile.fileName() + QStringLiteral(": the manifest is too large"));
    return false;
  }
  const QByteArray manifestBytes = manifestFile.readAll();
  // The last argument turns exceptions off: broken JSON comes back as a discarded value, tested
  // next.
  const json manifest = json::parse(manifestBytes.constBegin(), manifestBytes.constEnd(), nullptr, false);
  if (manifest.is_discarded() || !manifest.is_array()) {
    logOperationError(kOperation, manifestFile.fileName() + QStringLiteral(": the manifest is not a JSON list"));
    return false;
  }
  for (const json& item : manifest) {
    QString reason;
    std::optional<Entry> entry = readEntry(item, &reason);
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
    entries_.push_back(std::move(*entry));
  }
  // Sized once all entries are in, so the three vectors share their indexes; bad entries were left
  // out and take no slot.
  handled_.assign(entries_.size(), false);
  families_.assign(entries_.size(), QString());
  return true;
}

void FontLoader::readCache() {
  if (cacheRead_ || cachePath_.isEmpty()) return;
  cacheRead_ = true;
  QFile file(cachePath_);
  if (!file.exists()) return;
  if (!file.open(QIODevice::ReadOnly)) {
    logWarning(QStringLiteral("FontLoader: cannot read the cache %1: %2").arg(cachePath_, file.errorString()));
    return;
  }
  if (!isTrustworthyCache(file) || file.size() > kMaxCacheSize) {
    logWarning(
        QStringLiteral("FontLoader: the cache %1 is not a small file of this user's alone; ignored").arg(cachePath_));
    cacheDirty_ = true;  // replace it
    return;
  }
  const QByteArray bytes = file.readAll();
  const json cache = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
  const auto version = cache.is_object() ? cache.find("version") : cache.end();
  const auto fonts = cache.is_object() ? cache.find("fonts") : cache.end();
  if (!cache.is_object() || version == cache.end() || *version != kCacheVersion || fonts == cache.end() ||
      !fonts->is_array()) {
    logWarning(QStringLiteral("FontLoader: the cache %1 is malformed; ignored").arg(cachePath_));
    cacheDirty_ = true;
    return;
  }
  for (const json& item : *fonts) {
    // From here a bad record is dropped on its own; its font is just hashed again.
    if (!item.is_object()) continue;
    const auto file = item.find("file");
    const auto sha256 = item.find("sha256");
    const auto identity = item.find("identity");
    if (file == item.end() || !file->is_string() || sha256 == item.end() || !sha256->is_string() ||
        !isSha256Hex(sha256->get<std::string>()) || identity == item.end() || !identity->is_string()) {
      continue;
    }
    Checked checked;
    checked.file = QString::fromStdString(file->get<std::string>());
    checked.sha256 = QByteArray::fromStdString(sha256->get<std::string>());
    checked.identity = QByteArray::fromStdString(identity->get<std::string>());
    cache_.push_back(std::move(checked));
  }
}

// Looks up by file name and takes the first match; a digest other than the manifest's makes the
// record useless, so the font is hashed. The pointer goes into cache_ and is valid only until
// remember() changes it.
const FontLoader::Checked* FontLoader::cached(const Entry& entry) const {
  for (const Checked& c : cache_) {
    if (c.file == entry.file) return c.sha256 == entry.sha256 ? &c : nullptr;
  }
  return nullptr;
}

// Call it only with a digest just confirmed, since the record lets later runs skip hashing. An
// existing record for the file is replaced, because cached() would stop at the old one.
void FontLoader::remember(const Entry& entry, const Identity& identity) {
  if (cachePath_.isEmpty() || changedTooRecently(identity, racyWindowMs_)) return;
  Checked checked{entry.file, entry.sha256, QByteArray::fromStdString(identityText(identity))};
  for (Checked& c : cache_) {
    if (c.file == entry.file) {
      c = std::move(checked);
      cacheDirty_ = true;
      return;
    }
  }
  cache_.push_back(std::move(checked));
  cacheDirty_ = true;
}

// `entry` must be an element of entries_, not a copy, as its address gives the index at the end:
// the third entry writes families_[2]. Each failure goes to refuse() and leaves the entry's family
// empty, so load() omits it.
void FontLoader::handle(const Entry& entry) {
  const QDir fontsDir(QDir(root_).filePath(QStringLiteral("assets/fonts")));
  QFile fontFile(fontsDir.filePath(entry.file));
  if (!fontFile.open(QIODevice::ReadOnly)) {
    refuse(entry.file, fontFile.errorString());
    return;
  }
  if (fontFile.size() != entry.size) {
    refuse(entry.file, QStringLiteral("size %1, the manifest says %2").arg(fontFile.size()).arg(entry.size));
    return;
  }
  // Register the very bytes that were checked: the identity is read from the
  // open file before and after reading it, so the bytes are those of the
  // file the cache vouches for, unchanged while they were read.
  const std::optional<Identity> before = identityOf(fontFile);
  const QByteArray data = fontFile.readAll();
  if (fontFile.error() != QFileDevice::NoError || data.size() != entry.size) {
    refuse(entry.file, QStringLiteral("could not be read whole"));
    return;
  }
  const std::optional<Identity> after = identityOf(fontFile);
  // Steady means the file kept its identity while it was read. Otherwise, or where identityOf()
  // gives none, the bytes are hashed and may still be registered, but nothing is remembered.
  const bool steady = before && after && *before == *after && before->size == entry.size;
  const Checked* known = steady ? cached(entry) : nullptr;
  if (!(known && known->identity == QByteArray::fromStdString(identityText(*before)))) {
    hashed_files_.append(entry.file);
    const QByteArray digest = QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
    if (digest != entry.sha256) {
      refuse(entry.file, QStringLiteral("the SHA-256 differs from the manifest"));
      return;
    }
    if (steady) remember(entry, *before);
  }
  const int id = QFontDatabase::addApplicationFontFromData(data);
  if (id < 0) {
    refuse(entry.file, QStringLiteral("Qt cannot read it as a font"));
    return;
  }
  // Qt lists the typographic family first; for a weight such as Inter
  // Light it adds the legacy family ("Inter Light") after it.
  const QStringList registered = QFontDatabase::applicationFontFamilies(id);
  const QString family = registered.value(0);
  // A different family is only warned about; the name Qt reports is the one kept, as that is what
  // a QFont must ask for.
  if (family != entry.family) {
    logWarning(QStringLiteral("FontLoader.load: %1 registers \"%2\", the manifest says \"%3\"")
                   .arg(entry.file, family, entry.family));
  }
  loaded_files_.append(entry.file);
  families_[static_cast<size_t>(&entry - entries_.data())] = family;
}

QStringList FontLoader::load(const FileFilter& wanted) {
  QStringList families;
  if (!readManifest()) return families;
  readCache();
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (handled_[i] || (wanted && !wanted(entries_[i].file))) continue;
    // Marked before handle(), so a refused font is not tried again by a later call.
    handled_[i] = true;
    handle(entries_[i]);
  }
  for (const QString& family : families_) {
    // Two files of one family, such as a regular and a bold, give one name; an empty string marks
    // an entry not registered.
    if (!family.isEmpty() && !families.contains(family)) families.append(family);
  }
  return families;
}

bool FontLoader::saveCache() {
  if (cachePath_.isEmpty() || !cacheDirty_) return true;
  json fonts = json::array();
  for (const Checked& c : cache_) {
    // Only files of the manifest as it is now.
    const bool listed = std::any_of(entries_.begin(), entries_.end(),
                                    [&c](const Entry& e) { return e.file == c.file && e.sha256 == c.sha256; });
    // Leaves out records of fonts removed from the manifest or given another digest, so the file
    // does not grow with old ones. cache_ itself keeps them.
    if (!listed) continue;
    fonts.push_back(
        {{"file", c.file.toStdString()}, {"sha256", c.sha256.toStdString()}, {"identity", c.identity.toStdString()}});
  }
  const json cache = {{"version", kCacheVersion}, {"fonts", fonts}};
  const std::string text = cache.dump(2);
  // On failure cacheDirty_ stays set, so a later call tries again.
  if (const auto error = writeFileAtomically(cachePath_, text, kOwnerOnlyFile, true)) {
    logOperationError(QStringLiteral("FontLoader.saveCache"), cachePath_ + QStringLiteral(": ") + *error);
    return false;
  }
  cacheDirty_ = false;
  return true;
}

// The static loader is never deleted and keeps the paths of the first call. The lock makes
// concurrent first calls create just one.
FontLoader* FontLoader::shared(const QString& assetsRoot, const QString& cachePath) {
  static QMutex mutex;
  static FontLoader* loader = nullptr;
  QMutexLocker lock(&mutex);
  if (!loader) loader = new FontLoader(assetsRoot, cachePath);
  if (loader->root_ != assetsRoot || loader->cachePath_ != cachePath) {
    logOperationError(QStringLiteral("FontLoader.shared"),
                      QStringLiteral("the fonts are loaded from %1 (cache %2), not from %3 (cache %4)")
                          .arg(loader->root_, loader->cachePath_, assetsRoot, cachePath));
    return nullptr;
  }
  return loader;
}

// shared() gets its default cache path here, so a loader created with another one makes this
// return an empty list.
QStringList FontLoader::loadOnce(const QString& assetsRoot) {
  FontLoader* loader = shared(assetsRoot);
  return loader ? loader->load() : QStringList();
}

}  // namespace kaltor
