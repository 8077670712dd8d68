/*
 * Looks up preshaped words in a memory-mapped file, and encodes such files. open finds the chain's
 * manifest entry, maps the file, compares its digest or accepts an identity recorded by trust,
 * then checks the header and the ends of the offset table. find checks each record it meets again,
 * since open does not look at single records. A failure yields no shapes or no word rather than
 * partial data. encode writes the layout the readers expect, so both sides must change together.
 */
#include "arabic_text/bundled_word_shapes.h"

#include "platform/log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QtEndian>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace kaltor {

namespace {

constexpr char kMagic[8] = {'K', 'L', 'T', 'B', 'W', 'S', 'H', 'P'};
constexpr qint64 kKeySize = 64;
// 80 bytes, so the offset table starts at byte 80: magic at 0, version at 8, count at 12, key at
// 16. open reads the fields at these positions.
constexpr qint64 kHeaderSize = 8 + 4 + 4 + kKeySize;
constexpr qint64 kWordHeader = 2 + 2;
constexpr qint64 kShapeFields = 5 * 4;
// Records are packed without padding: a word of 3 code units with 2 glyphs takes 4 + 6 + 20 + 2 *
// 15 = 60 bytes. Fields can lie at odd addresses, so they are read through readAt and floatAt, not
// by casting the pointer.
constexpr qint64 kGlyphSize = 4 + 4 + 4 + 2 + 1;
constexpr qint64 kMaxManifestSize = 1 << 20;

template <typename T>
T readAt(const uchar* p) {
  return qFromLittleEndian<T>(p);
}

float floatAt(const uchar* p) {
  const quint32 bits = qFromLittleEndian<quint32>(p);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

void put16(QByteArray& out, quint16 v) {
  uchar b[2];
  qToLittleEndian(v, b);
  out.append(reinterpret_cast<const char*>(b), 2);
}

void put32(QByteArray& out, quint32 v) {
  uchar b[4];
  qToLittleEndian(v, b);
  out.append(reinterpret_cast<const char*>(b), 4);
}

void putFloat(QByteArray& out, float f) {
  quint32 bits;
  std::memcpy(&bits, &f, sizeof bits);
  put32(out, bits);
}

void refuse(const QString& path, const QString& why) {
  logWarning(QStringLiteral("BundledWordShapes: %1: %2; its words are shaped here").arg(path, why));
}

struct ManifestEntry {
  QString file;
  qint64 size = 0;
  QByteArray sha256;
};

// A file of shapes: a chain's key (64 lower-case hex digits) and ".bin";
// nothing else of a manifest is opened.
bool isShapesFileName(const QString& name) {
  static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{64}\\.bin$"));
  return pattern.match(name).hasMatch();
}

// The manifest's entries that name a file of shapes with its size and
// digest.
QList<ManifestEntry> manifestOf(const QString& folder) {
  QList<ManifestEntry> out;
  QFile manifest(QDir(folder).filePath(QString::fromLatin1(BundledWordShapes::kManifestName)));
  if (!manifest.open(QIODevice::ReadOnly) || manifest.size() > kMaxManifestSize) return out;
  const QByteArray bytes = manifest.readAll();
  const auto list = nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
  if (list.is_discarded() || !list.is_array()) {
    refuse(manifest.fileName(), QStringLiteral("not a JSON list"));
    return out;
  }
  for (const auto& entry : list) {
    if (!entry.is_object()) continue;
    const auto name = entry.find("file");
    const auto digest = entry.find("sha256");
    const auto size = entry.find("size");
    if (name == entry.end() || !name->is_string() || digest == entry.end() || !digest->is_string() ||
        size == entry.end() || !size->is_number_unsigned()) {
      refuse(manifest.fileName(), QStringLiteral("an entry lacks its file, sha256 or size"));
      continue;
    }
    const QString file = QString::fromStdString(name->get<std::string>());
    if (!isShapesFileName(file)) continue;
    // The JSON size is unsigned; capping it at INT64_MAX keeps the cast from turning a huge value
    // negative.
    out.append({file, static_cast<qint64>(std::min<std::uint64_t>(size->get<std::uint64_t>(), INT64_MAX)),
                QByteArray::fromStdString(digest->get<std::string>())});
  }
  return out;
}

// toHex gives lower-case digits and the callers compare bytes, so the manifest's digests must be
// lower case too.
QByteArray sha256Of(const uchar* data, qint64 size) {
  return QCryptographicHash::hash(QByteArrayView(reinterpret_cast<const char*>(data), size),
                                  QCryptographicHash::Sha256)
      .toHex();
}

// The files trusted unhashed, by path; the UI thread's.
QList<BundledWordShapes::Checked>& trusted() {
  static QList<BundledWordShapes::Checked> files;
  return files;
}

}  // namespace

QList<BundledWordShapes::Checked> BundledWordShapes::checkFiles(const QString& folder) {
  QList<Checked> out;
  for (const ManifestEntry& entry : manifestOf(folder)) {
    QFile file(QDir(folder).filePath(entry.file));
    if (!file.open(QIODevice::ReadOnly) || file.size() != entry.size || entry.size <= 0) continue;
    // The identity is taken before and after hashing. If the two differ, the file changed
    // meanwhile and the digest may not belong to the identity that would be recorded, so the file
    // is left out.
    const std::optional<FontLoader::Identity> before = FontLoader::identityOf(file);
    const uchar* data = file.map(0, entry.size);
    if (!before || !data) continue;
    const bool same = sha256Of(data, entry.size) == entry.sha256;
    file.unmap(const_cast<uchar*>(data));
    const std::optional<FontLoader::Identity> after = FontLoader::identityOf(file);
    if (same && after && *after == *before) out.append({file.fileName(), *before});
  }
  return out;
}

void BundledWordShapes::trust(const QList<Checked>& files) {
  for (const Checked& c : files) {
    // A newer check of a path replaces the older one.
    trusted().removeIf([&c](const Checked& t) { return t.path == c.path; });
    trusted().append(c);
  }
}

BundledWordShapes::~BundledWordShapes() {
  if (data_) file_.unmap(const_cast<uchar*>(data_));
}

std::unique_ptr<BundledWordShapes> BundledWordShapes::open(const QString& folder, const QString& chainKey) {
  if (folder.isEmpty() || chainKey.size() != kKeySize) return nullptr;
  const QString name = fileName(chainKey);
  const QList<ManifestEntry> manifest = manifestOf(folder);
  const auto entry = std::find_if(manifest.begin(), manifest.end(), [&name](const ManifestEntry& e) { return e.file == name; });
  if (entry == manifest.end()) return nullptr;
  const qint64 size = entry->size;
  // The object owns the file and, once data_ is set, the mapping, so an early return below cleans
  // up through its destructor.
  std::unique_ptr<BundledWordShapes> shapes(new BundledWordShapes);
  QFile& file = shapes->file_;
  file.setFileName(QDir(folder).filePath(name));
  if (!file.open(QIODevice::ReadOnly)) {
    refuse(file.fileName(), file.errorString());
    return nullptr;
  }
  if (file.size() != size || size < kHeaderSize + 4) {
    refuse(file.fileName(), QStringLiteral("size %1, the manifest says %2").arg(file.size()).arg(size));
    return nullptr;
  }
  const uchar* data = file.map(0, size);
  if (!data) {
    refuse(file.fileName(), file.errorString());
    return nullptr;
  }
  shapes->data_ = data;
  shapes->size_ = size;
  const QByteArrayView bytes(reinterpret_cast<const char*>(data), size);
  // Checked ahead and the same file still, or hashed now.
  const std::optional<FontLoader::Identity> identity = FontLoader::identityOf(file);
  // Paths are compared as text, so an earlier check only helps when checkFiles was given the
  // folder spelled as it is here.
  const bool checked = identity && std::any_of(trusted().cbegin(), trusted().cend(), [&](const Checked& c) {
                         return c.path == file.fileName() && c.identity == *identity;
                       });
  if (!checked && sha256Of(data, size) != entry->sha256) {
    refuse(file.fileName(), QStringLiteral("the SHA-256 differs from the manifest"));
    return nullptr;
  }
  // The digest shows that the file is the one listed; this shows that it has the layout read here
  // and belongs to this chain, which its name alone does not prove.
  if (std::memcmp(data, kMagic, 8) != 0 || readAt<quint32>(data + 8) != kVersion ||
      bytes.sliced(16, kKeySize) != chainKey.toLatin1()) {
    refuse(file.fileName(), QStringLiteral("not the shapes of its chain"));
    return nullptr;
  }
  const quint32 count = readAt<quint32>(data + 12);
  // The count is widened before 1 is added, so the largest 32-bit count cannot wrap to 0.
  const qint64 records = kHeaderSize + (static_cast<qint64>(count) + 1) * 4;
  // The order matters: offset may read the table's ends only once the table is known to fit. With
  // 2 words it has 3 entries and the records start at 80 + 12 = 92; the last entry must equal the
  // file's size. The entries between are left to compare.
  if (records > size || shapes->offset(0) != records || shapes->offset(count) != size) {
    refuse(file.fileName(), QStringLiteral("malformed"));
    return nullptr;
  }
  shapes->count_ = count;
  return shapes;
}

void BundledWordShapes::releasePages() const {
#if defined(Q_OS_LINUX)
  if (data_) ::madvise(const_cast<uchar*>(data_), static_cast<size_t>(size_), MADV_DONTNEED);
#endif
}

quint32 BundledWordShapes::offset(quint32 i) const { return readAt<quint32>(data_ + kHeaderSize + 4 * qint64(i)); }

// Offset i + 1 exists for the last word too, thanks to the closing entry. The record's span and
// the word length inside it are both checked before a code unit is read.
int BundledWordShapes::compare(QStringView word, quint32 i, bool* ok) const {
  const qint64 from = offset(i);
  const qint64 to = offset(i + 1);
  *ok = from >= kHeaderSize && from <= to && to <= size_ && to - from >= kWordHeader;
  if (!*ok) return 0;
  const qint64 length = readAt<quint16>(data_ + from);
  *ok = kWordHeader + 2 * length <= to - from;
  if (!*ok) return 0;
  const uchar* units = data_ + from + kWordHeader;
  const qint64 common = std::min<qint64>(length, word.size());
  for (qint64 k = 0; k < common; ++k) {
    const char16_t mine = word[k].unicode();
    const char16_t theirs = readAt<quint16>(units + 2 * k);
    if (mine != theirs) return mine < theirs ? -1 : 1;
  }
  // With an equal start the shorter word comes first, as in the stored order.
  return word.size() < length ? -1 : word.size() > length ? 1 : 0;
}

// Bisects the sorted records. out is written only on success, so the caller's value survives a
// false result. A broken record met on the way ends the search, because it gives no direction to
// go on.
bool BundledWordShapes::find(QStringView word, int faceCount, ShapedWord* out) const {
  quint32 low = 0;
  quint32 high = count_;
  while (low < high) {
    const quint32 mid = low + (high - low) / 2;
    bool ok = false;
    const int order = compare(word, mid, &ok);
    if (!ok) return false;
    if (order == 0) {
      const qint64 from = offset(mid);
      const qint64 to = offset(mid + 1);
      const uchar* p = data_ + from;
      const qint64 length = readAt<quint16>(p);
      const qint64 glyphs = readAt<quint16>(p + 2);
      // The exact length covers the reads below, so neither the resize nor the glyph loop goes by
      // a count the record does not hold.
      if (to - from != kWordHeader + 2 * length + kShapeFields + glyphs * kGlyphSize) return false;
      p += kWordHeader + 2 * length;
      ShapedWord shaped;
      shaped.advance = floatAt(p);
      const float x = floatAt(p + 4), y = floatAt(p + 8), w = floatAt(p + 12), h = floatAt(p + 16);
      if (!std::isfinite(shaped.advance) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) ||
          !std::isfinite(h) || w < 0 || h < 0)
        return false;
      shaped.ink = QRectF(x, y, w, h);
      p += kShapeFields;
      shaped.glyphs.resize(glyphs);
      for (ShapedGlyph& g : shaped.glyphs) {
        g.glyph = readAt<quint32>(p);
        g.x = floatAt(p + 4);
        g.y = floatAt(p + 8);
        g.charIndex = readAt<quint16>(p + 12);
        g.face = p[14];
        // The face serves as an index into the chain's faces: with 3 faces, 0 to 2 pass.
        if (!std::isfinite(g.x) || !std::isfinite(g.y) || g.face >= faceCount) return false;
        p += kGlyphSize;
      }
      *out = std::move(shaped);
      return true;
    }
    if (order < 0)
      high = mid;
    else
      low = mid + 1;
  }
  return false;
}

// Builds the records first while collecting their absolute offsets, then joins header, table and
// records. The words are written in the order given; find relies on them being sorted by code
// unit.
QByteArray BundledWordShapes::encode(const QString& chainKey,
                                     const std::vector<std::pair<QString, const ShapedWord*>>& words) {
  QByteArray records;
  QList<quint32> offsets;
  const qint64 start = kHeaderSize + (static_cast<qint64>(words.size()) + 1) * 4;
  for (const auto& [word, shaped] : words) {
    offsets.append(static_cast<quint32>(start + records.size()));
    put16(records, static_cast<quint16>(word.size()));
    put16(records, static_cast<quint16>(shaped->glyphs.size()));
    for (QChar c : word) put16(records, c.unicode());
    putFloat(records, shaped->advance);
    putFloat(records, static_cast<float>(shaped->ink.x()));
    putFloat(records, static_cast<float>(shaped->ink.y()));
    putFloat(records, static_cast<float>(shaped->ink.width()));
    putFloat(records, static_cast<float>(shaped->ink.height()));
    for (const ShapedGlyph& g : shaped->glyphs) {
      put32(records, g.glyph);
      putFloat(records, g.x);
      putFloat(records, g.y);
      put16(records, g.charIndex);
      records.append(static_cast<char>(g.face));
    }
  }
  // The closing offset bounds the last record and equals the file's size, which open checks.
  offsets.append(static_cast<quint32>(start + records.size()));
  QByteArray out(kMagic, 8);
  put32(out, kVersion);
  put32(out, static_cast<quint32>(words.size()));
  out += chainKey.toLatin1().leftJustified(kKeySize, '\0', true);
  for (quint32 o : offsets) put32(out, o);
  return out + records;
}

}  // namespace kaltor
