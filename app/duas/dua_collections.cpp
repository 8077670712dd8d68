/*
 * Stores the user's dua collections as one JSON text under a single preference key. A change reads
 * the whole list, alters it in memory and writes the whole list back through save(), which then
 * tells the upload hook. A stored text that cannot be read blocks these changes, so that it is not
 * overwritten; startNewList() is the way out, moving it to a file of its own before the key is
 * removed.
 */
#include "duas/dua_collections.h"

#include "duas/duas_content.h"

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/preference_upload_hook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace kaltor {

using Json = nlohmann::ordered_json;

namespace {

void logFailure(const char* operation, const QString& error) {
  logOperationError(QStringLiteral("DuaCollectionsService.%1").arg(QLatin1String(operation)), error);
}

// The "s" is left off for exactly 1: "0 duas", "1 dua", "3 duas".
QString pluralText(qsizetype count, const char* singular) {
  return QString::number(count) + u' ' + QLatin1String(singular) + (count == 1 ? QString() : QStringLiteral("s"));
}

}  // namespace

QString duaCountText(qsizetype count) { return pluralText(count, "dua"); }
QString collectionCountText(qsizetype count) { return pluralText(count, "collection"); }

// None keeps the present value, while an empty name or an empty list replaces it.
DuaCollection DuaCollection::copyWith(const std::optional<QString>& newName,
                                      const std::optional<QList<qint64>>& newDuaIds) const {
  DuaCollection copy = *this;
  if (newName) copy.name = *newName;
  if (newDuaIds) copy.duaIds = *newDuaIds;
  return copy;
}

QString DuaCollection::formatCreatedAt(const QDateTime& time) {
  // Qt keeps milliseconds only, so the microsecond digits are always zero and
  // never written.
  QString text = time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
  // The "Z" is what lets fromJson tell the two kinds apart: 10:00 UTC is written as
  // "10:00:00.000Z", a local 10:00 without a suffix, and each is read back as the same kind.
  if (time.timeSpec() == Qt::UTC) text += u'Z';
  return text;
}

Json DuaCollection::toJson() const {
  Json ids = Json::array();
  // qint64 and std::int64_t can be different types of the same width; the cast picks the one the
  // JSON library stores.
  for (qint64 id : duaIds) ids.push_back(static_cast<std::int64_t>(id));
  Json object = Json::object();
  object["id"] = id.toStdString();
  object["name"] = name.toStdString();
  object["duaIds"] = std::move(ids);
  object["createdAt"] = formatCreatedAt(createdAt).toStdString();
  return object;
}

// All four members must be present with the right type; there are no defaults, so one bad member
// makes the collection unreadable.
std::optional<DuaCollection> DuaCollection::fromJson(const Json& object) {
  if (!object.is_object()) return std::nullopt;
  const auto id = object.find("id");
  const auto name = object.find("name");
  const auto ids = object.find("duaIds");
  const auto created = object.find("createdAt");
  if (id == object.end() || !id->is_string() || name == object.end() || !name->is_string() || ids == object.end() ||
      !ids->is_array() || created == object.end() || !created->is_string()) {
    return std::nullopt;
  }
  DuaCollection collection;
  collection.id = QString::fromStdString(id->get_ref<const std::string&>());
  collection.name = QString::fromStdString(name->get_ref<const std::string&>());
  for (const Json& element : *ids) {
    const std::optional<qint64> value = truncatedInteger(element);
    // One bad id fails the whole collection. Skipping it would let the next save drop it from the
    // store unnoticed.
    if (!value) return std::nullopt;
    collection.duaIds.append(*value);
  }
  // "Z" or an offset gives a UTC time, no zone a local one.
  QDateTime time =
      QDateTime::fromString(QString::fromStdString(created->get_ref<const std::string&>()), Qt::ISODateWithMs);
  if (!time.isValid()) return std::nullopt;
  // "2024-05-01T12:00:00+02:00" becomes 10:00 UTC here. With the offset kept, formatCreatedAt
  // would write 12:00 without a zone, and the next read would take it for local time.
  if (time.timeSpec() == Qt::OffsetFromUTC) time = time.toUTC();
  collection.createdAt = time;
  return collection;
}

DuaCollectionsService::DuaCollectionsService(PreferenceStore* prefs, PreferenceUploadHook* upload, const Clock* clock)
    : prefs_(prefs), upload_(upload), clock_(clock) {}

// All or nothing: a single unreadable collection fails the list, since a shortened list would be
// written back by the next change.
std::optional<QList<DuaCollection>> DuaCollectionsService::decode(const QString& text, QString* error) {
  const QByteArray utf8 = text.toUtf8();
  // The last argument turns exceptions off; broken text gives a discarded value, which is checked
  // below.
  const Json doc = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
  const auto fail = [error](const QString& why) {
    if (error) *error = why;
    return std::nullopt;
  };
  if (doc.is_discarded()) return fail(QStringLiteral("the stored text is not JSON"));
  if (doc.is_null()) return QList<DuaCollection>{};  // no collections
  if (!doc.is_array()) return fail(QStringLiteral("the stored JSON is not an array"));
  QList<DuaCollection> list;
  list.reserve(static_cast<qsizetype>(doc.size()));
  for (std::size_t i = 0; i < doc.size(); ++i) {
    std::optional<DuaCollection> collection = DuaCollection::fromJson(doc[i]);
    if (!collection) return fail(QStringLiteral("collection %1 cannot be read").arg(i));
    list.append(std::move(*collection));
  }
  return list;
}

QString DuaCollectionsService::encode(const QList<DuaCollection>& collections) {
  Json doc = Json::array();
  for (const DuaCollection& c : collections) doc.push_back(c.toJson());
  return QString::fromStdString(doc.dump());
}

// Tells an empty store from an unreadable one. A missing, null or empty value gives a default
// Loaded; a value of another type or a text that decode() refuses is logged and marked unreadable.
DuaCollectionsService::Loaded DuaCollectionsService::read() const {
  const QString key = QString::fromLatin1(kKey);
  const PreferenceStore::Json* value = prefs_ ? prefs_->value(key) : nullptr;
  if (!value || value->is_null()) return {};
  if (!value->is_string()) {
    logFailure("load", QStringLiteral("the stored value is not a text"));
    return {{}, false};
  }
  const QString text = QString::fromStdString(value->get_ref<const std::string&>());
  if (text.isEmpty()) return {};
  QString error;
  if (std::optional<QList<DuaCollection>> list = decode(text, &error)) return {std::move(*list), true};
  logFailure("load", error);
  return {{}, false};
}

// The methods that change collections start here. None means that they must stop without calling
// save(), because writing would replace the stored text that could not be read.
std::optional<QList<DuaCollection>> DuaCollectionsService::readForChange(const char* operation) const {
  Loaded loaded = read();
  if (!loaded.readable) {
    logFailure(operation, QStringLiteral("the stored collections cannot be read; left unchanged"));
    return std::nullopt;
  }
  // A member of a local variable is not moved on return by itself; without std::move the list
  // would be copied.
  return std::move(loaded.collections);
}

QDateTime DuaCollectionsService::now() const { return clock_ ? clock_->now() : QDateTime::currentDateTime(); }

// Works only while the stored value is unreadable, so a readable list cannot be set aside by
// mistake. The copy must be on disk before the key is removed: if the write fails, the stored
// value is still in place.
std::optional<QString> DuaCollectionsService::startNewList() {
  const QString key = QString::fromLatin1(kKey);
  if (read().readable) {
    logFailure("startNewList", QStringLiteral("the stored collections read; nothing set aside"));
    return std::nullopt;
  }
  const PreferenceStore::Json* value = prefs_->value(key);
  // A text is kept as it is, without JSON quotes or escapes; a value of another type is kept as
  // its JSON form.
  const QByteArray text = value->is_string() ? QByteArray::fromStdString(value->get<std::string>())
                                             : QByteArray::fromStdString(value->dump());
  const QString base = prefs_->filePath() + QStringLiteral(".dua_collections.corrupt-") +
                       now().toString(QStringLiteral("yyyyMMddHHmmss"));
  QString copy = base;
  // A second copy within the same second gets "-2", the next "-3", so an earlier copy is not
  // overwritten.
  for (int n = 2; QFileInfo::exists(copy); ++n) copy = base + QStringLiteral("-%1").arg(n);
  if (const auto error = writeFileAtomically(copy, text)) {
    logFailure("startNewList", QStringLiteral("cannot keep the stored collections in %1: %2").arg(copy, *error));
    return std::nullopt;
  }
  if (!prefs_->remove(key)) {
    logFailure("startNewList",
               QStringLiteral("the stored collections could not be removed; kept in %1 as well").arg(copy));
    return std::nullopt;
  }
  logInfo(QStringLiteral("DuaCollectionsService.startNewList: the unreadable collections were kept in ") + copy);
  return copy;
}

DuaCollectionsService::NewListOutcome DuaCollectionsService::startNewListAndSay() {
  const std::optional<QString> copy = startNewList();
  if (!copy) return {false, QCoreApplication::translate("DuaCollections", "Failed to start a new list")};
  return {true, QCoreApplication::translate("DuaCollections", "Started a new list. The old one was kept in ") +
                    QDir::toNativeSeparators(*copy)};
}

QString DuaCollectionsService::storedFile() const {
  return prefs_ ? QDir::toNativeSeparators(prefs_->filePath()) : QString();
}

// The shared last step of a change. The hook is told only after the local write has succeeded, so
// a failed write starts no upload.
bool DuaCollectionsService::save(const QList<DuaCollection>& collections) {
  if (!prefs_) {
    logFailure("save (local)", QStringLiteral("no preference store"));
    return false;
  }
  if (!prefs_->setString(QString::fromLatin1(kKey), encode(collections))) {
    logFailure("save (local)", QStringLiteral("the write failed"));
    return false;
  }
  if (upload_) upload_->localPreferencesSaved();
  return true;
}

// The collection is returned only once it is stored. Its id is the time in milliseconds as decimal
// text: 2024-05-01T10:00:00Z gives "1714557600000".
std::optional<DuaCollection> DuaCollectionsService::create(const QString& name) {
  std::optional<QList<DuaCollection>> list = readForChange("create");
  if (!list) return std::nullopt;
  DuaCollection collection;
  collection.id = QString::number(now().toMSecsSinceEpoch());
  collection.name = name;
  collection.createdAt = now();
  list->append(collection);
  if (!save(*list)) return std::nullopt;
  return collection;
}

bool DuaCollectionsService::addDua(const QString& collectionId, qint64 duaId) {
  std::optional<QList<DuaCollection>> list = readForChange("addDua");
  if (!list) return false;
  for (DuaCollection& c : *list) {
    if (c.id != collectionId) continue;
    // A dua that is already there counts as success, without a write or an upload.
    if (c.duaIds.contains(duaId)) return true;
    QList<qint64> ids = c.duaIds;
    ids.append(duaId);
    c = c.copyWith(std::nullopt, ids);
    return save(*list);
  }
  return false;
}

// Gives true for added and false for removed. None means that nothing was changed: unreadable
// store, unknown collection or failed write. Callers must not treat none as false.
std::optional<bool> DuaCollectionsService::toggleDua(const QString& collectionId, qint64 duaId) {
  std::optional<QList<DuaCollection>> list = readForChange("toggleDua");
  if (!list) return std::nullopt;
  for (DuaCollection& c : *list) {
    if (c.id != collectionId) continue;
    QList<qint64> ids = c.duaIds;
    // With ids 3 and 7, toggling 7 finds index 1 and leaves 3; toggling 9 finds -1 and gives 3, 7,
    // 9.
    const qsizetype at = ids.indexOf(duaId);
    const bool added = at < 0;
    if (added) {
      ids.append(duaId);
    } else {
      ids.removeAt(at);
    }
    c = c.copyWith(std::nullopt, ids);
    if (!save(*list)) return std::nullopt;
    return added;
  }
  return std::nullopt;
}

bool DuaCollectionsService::removeDua(const QString& collectionId, qint64 duaId) {
  std::optional<QList<DuaCollection>> list = readForChange("removeDua");
  if (!list) return false;
  for (DuaCollection& c : *list) {
    if (c.id != collectionId) continue;
    QList<qint64> ids = c.duaIds;
    // An id that is not in the list changes nothing, but the list is still saved and the result is
    // that of the save.
    ids.removeOne(duaId);
    c = c.copyWith(std::nullopt, ids);
    return save(*list);
  }
  return false;
}

bool DuaCollectionsService::rename(const QString& collectionId, const QString& name) {
  std::optional<QList<DuaCollection>> list = readForChange("rename");
  if (!list) return false;
  for (DuaCollection& c : *list) {
    if (c.id != collectionId) continue;
    // Only the name is passed, so the dua ids, the id and the creation time stay. The name is
    // taken as given, even when empty.
    c = c.copyWith(name);
    return save(*list);
  }
  return false;
}

bool DuaCollectionsService::remove(const QString& collectionId) {
  std::optional<QList<DuaCollection>> list = readForChange("delete");
  if (!list) return false;
  // Unlike in rename(), an unknown id is not a failure: the list is saved unchanged and the save
  // decides the result.
  list->removeIf([&](const DuaCollection& c) { return c.id == collectionId; });
  return save(*list);
}

// Returns copies in stored order; changing them does not change the store.
QList<DuaCollection> DuaCollectionsService::collectionsContaining(qint64 duaId) const {
  QList<DuaCollection> result;
  for (const DuaCollection& c : load()) {
    if (c.duaIds.contains(duaId)) result.append(c);
  }
  return result;
}

}  // namespace kaltor
