#include "platform/preference_store.h"

#include "platform/clock.h"
#include "platform/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

#include <cmath>
#include <limits>

namespace kaltor {

namespace {

const QString kFileName = QStringLiteral("shared_preferences.json");
const QString kDefaultCompany = QStringLiteral("com.vestrin");
const QString kDefaultProduct = QStringLiteral("Kaltor");

constexpr QFile::Permissions kFileMode = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kFolderMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

void logLoadError(const QString& error) { logOperationError(QStringLiteral("PreferenceStore.load"), error); }
void logWriteError(const QString& error) { logOperationError(QStringLiteral("PreferenceStore.write"), error); }

std::string keyOf(const QString& key) { return key.toStdString(); }

// True when `value` or anything nested in it is a NaN or an infinity.
bool holdsNonFinite(const nlohmann::ordered_json& value) {
  if (value.is_number_float()) {
    return !std::isfinite(value.get<double>());
  }
  if (value.is_structured()) {
    for (const auto& item : value) {
      if (holdsNonFinite(item)) {
        return true;
      }
    }
  }
  return false;
}

// Creates `folder` and each missing parent, owner-only.
bool makeFolder(const QString& folder) {
  QStringList missing;
  QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  while (!QFileInfo::exists(path)) {
    missing.prepend(path);
    const QString parent = QFileInfo(path).absolutePath();
    if (parent == path) {
      break;
    }
    path = parent;
  }
  QDir dir;
  for (const QString& level : missing) {
    if (!dir.mkdir(level, kFolderMode)) {
      return false;
    }
  }
  return QFileInfo(folder).isDir();
}

// The product name set on the application, or none when Qt only reports its
// fallback (the executable's name).
QString explicitApplicationName() {
  const QString name = QCoreApplication::applicationName();
  if (name.isEmpty() || QCoreApplication::instance() == nullptr) {
    return name;
  }
  const QFileInfo program(QCoreApplication::applicationFilePath());
  const QString argv0 = QFileInfo(QCoreApplication::arguments().value(0)).fileName();
  if (name == program.fileName() || name == program.completeBaseName() || name == argv0) {
    return QString();
  }
  return name;
}

}  // namespace

PreferenceStore::PreferenceStore(QString filePath) : filePath_(std::move(filePath)) {
  const SystemClock clock;
  load(clock);
}

PreferenceStore::PreferenceStore(QString filePath, const Clock& clock) : filePath_(std::move(filePath)) {
  load(clock);
}

QString PreferenceStore::filePathIn(const QString& dataDir, const QString& company, const QString& product) {
  return QDir(dataDir).filePath(company + QLatin1Char('/') + product + QLatin1Char('/') + kFileName);
}

QString PreferenceStore::defaultFilePath() {
  QString company = QCoreApplication::organizationName();
  if (company.isEmpty()) {
    company = kDefaultCompany;
  }
  QString product = explicitApplicationName();
  if (product.isEmpty()) {
    product = kDefaultProduct;
  }
  QString dataDir;
#ifdef Q_OS_WIN
  // The roaming application-data folder, %APPDATA%.
  dataDir = qEnvironmentVariable("APPDATA");
#endif
  if (dataDir.isEmpty()) {
    dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  }
  return filePathIn(dataDir, company, product);
}

void PreferenceStore::load(const Clock& clock) {
  const QFileInfo info(filePath_);
  if (!info.exists()) {
    return;
  }
  QFile file(filePath_);
  if (!file.open(QIODevice::ReadOnly)) {
    moveAside(QStringLiteral("cannot read the file: ") + file.errorString(), clock);
    return;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    const QString error = file.errorString();
    file.close();
    moveAside(QStringLiteral("cannot read the file: ") + error, clock);
    return;
  }
  file.close();
  Json parsed = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (parsed.is_discarded()) {
    moveAside(QStringLiteral("the file is not valid JSON"), clock);
    return;
  }
  if (!parsed.is_object()) {
    moveAside(QStringLiteral("the file does not hold a JSON object"), clock);
    return;
  }
  data_ = std::move(parsed);
}

void PreferenceStore::moveAside(const QString& reason, const Clock& clock) {
  const QString aside =
      filePath_ + QStringLiteral(".corrupt-") + clock.now().toString(QStringLiteral("yyyyMMddHHmmss"));
  // QFile::rename never replaces an existing file, so an earlier copy is safe.
  QFile file(filePath_);
  if (file.rename(aside)) {
    logLoadError(reason + QStringLiteral("; kept it as ") + aside + QStringLiteral(" and started empty"));
    return;
  }
  readOnly_ = true;
  logLoadError(reason + QStringLiteral("; could not move it aside (") + file.errorString() +
               QStringLiteral("), so nothing is written to it in this run"));
}

std::optional<QString> PreferenceStore::getString(const QString& key) const {
  const Json* v = value(key);
  if (v == nullptr || !v->is_string()) {
    return std::nullopt;
  }
  return QString::fromStdString(v->get_ref<const std::string&>());
}

std::optional<bool> PreferenceStore::getBool(const QString& key) const {
  const Json* v = value(key);
  if (v == nullptr || !v->is_boolean()) {
    return std::nullopt;
  }
  return v->get<bool>();
}

std::optional<qint64> PreferenceStore::getInt(const QString& key) const {
  const Json* v = value(key);
  if (v == nullptr || !v->is_number_integer()) {
    return std::nullopt;
  }
  if (v->is_number_unsigned()) {
    const auto u = v->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
      return std::nullopt;
    }
    return static_cast<qint64>(u);
  }
  return v->get<std::int64_t>();
}

std::optional<double> PreferenceStore::getDouble(const QString& key) const {
  const Json* v = value(key);
  if (v == nullptr || !v->is_number_float()) {
    return std::nullopt;
  }
  return v->get<double>();
}

std::optional<QStringList> PreferenceStore::getStringList(const QString& key) const {
  const Json* v = value(key);
  if (v == nullptr || !v->is_array()) {
    return std::nullopt;
  }
  QStringList list;
  list.reserve(static_cast<qsizetype>(v->size()));
  for (const Json& item : *v) {
    if (!item.is_string()) {
      return std::nullopt;
    }
    list.append(QString::fromStdString(item.get_ref<const std::string&>()));
  }
  return list;
}

const PreferenceStore::Json* PreferenceStore::value(const QString& key) const {
  const auto it = data_.find(keyOf(key));
  return it == data_.end() ? nullptr : &*it;
}

bool PreferenceStore::contains(const QString& key) const { return data_.contains(keyOf(key)); }

QStringList PreferenceStore::keys() const {
  QStringList result;
  for (const auto& item : data_.items()) {
    result.append(QString::fromStdString(item.key()));
  }
  return result;
}

bool PreferenceStore::setString(const QString& key, const QString& value) { return put(key, value.toStdString()); }

bool PreferenceStore::setBool(const QString& key, bool value) { return put(key, value); }

bool PreferenceStore::setInt(const QString& key, qint64 value) { return put(key, static_cast<std::int64_t>(value)); }

bool PreferenceStore::setDouble(const QString& key, double value) {
  if (!std::isfinite(value)) {
    // JSON has no NaN or infinity; writing null would lose the type.
    logWriteError(QStringLiteral("refused a non-finite number for ") + key);
    return false;
  }
  return put(key, value);
}

bool PreferenceStore::setStringList(const QString& key, const QStringList& value) {
  Json list = Json::array();
  for (const QString& item : value) {
    list.push_back(item.toStdString());
  }
  return put(key, std::move(list));
}

bool PreferenceStore::remove(const QString& key) {
  if (readOnly_) {
    return writeFile(data_);  // fails and logs
  }
  if (!contains(key)) {
    return true;
  }
  Json next = data_;
  next.erase(keyOf(key));
  if (!writeFile(next)) {
    return false;
  }
  data_ = std::move(next);
  return true;
}

bool PreferenceStore::setValues(const std::vector<std::pair<QString, Json>>& values, const QStringList& removals) {
  Json next = data_;
  for (const auto& [key, value] : values) {
    if (holdsNonFinite(value)) {
      logWriteError(QStringLiteral("refused a non-finite number for ") + key);
      return false;
    }
    if (removals.contains(key)) {
      logWriteError(QStringLiteral("refused a batch that both sets and removes ") + key);
      return false;
    }
    next[keyOf(key)] = value;
  }
  for (const QString& key : removals) {
    next.erase(keyOf(key));
  }
  if (!writeFile(next)) {
    return false;
  }
  data_ = std::move(next);
  return true;
}

bool PreferenceStore::put(const QString& key, Json value) {
  Json next = data_;
  next[keyOf(key)] = std::move(value);
  if (!writeFile(next)) {
    return false;
  }
  data_ = std::move(next);
  return true;
}

bool PreferenceStore::writeFile(const Json& data) {
  if (readOnly_) {
    logWriteError(QStringLiteral("the damaged file ") + filePath_ +
                  QStringLiteral(" could not be moved aside, so it is not overwritten"));
    return false;
  }
  std::string text;
  try {
    text = data.dump(2);
  } catch (const Json::exception& e) {
    logWriteError(QString::fromUtf8(e.what()));
    return false;
  }
  const QString folder = QFileInfo(filePath_).absolutePath();
  if (!makeFolder(folder)) {
    logWriteError(QStringLiteral("cannot create the folder ") + folder);
    return false;
  }
  QSaveFile file(filePath_);
  if (!file.open(QIODevice::WriteOnly)) {
    logWriteError(file.errorString());
    return false;
  }
  if (!file.setPermissions(kFileMode)) {
    logWriteError(QStringLiteral("cannot set the file mode: ") + file.errorString());
    file.cancelWriting();
    return false;
  }
  const auto size = static_cast<qint64>(text.size());
  if (file.write(text.data(), size) != size) {
    logWriteError(file.errorString());
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    logWriteError(file.errorString());
    return false;
  }
  return true;
}

}  // namespace kaltor
