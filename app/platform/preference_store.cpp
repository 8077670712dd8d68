#include "platform/preference_store.h"

#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/json_guard.h"
#include "platform/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

namespace kaltor {

namespace {

const QString kFileName = QStringLiteral("shared_preferences.json");
const QString kDefaultCompany = QStringLiteral("com.vestrin");
const QString kDefaultProduct = QStringLiteral("Kaltor");

void logLoadError(const QString& error) { logOperationError(QStringLiteral("PreferenceStore.load"), error); }
void logWriteError(const QString& error) { logOperationError(QStringLiteral("PreferenceStore.write"), error); }

std::string keyOf(const QString& key) { return key.toStdString(); }

// Why `value` cannot be stored, or an empty text when it can: a NaN or an
// infinity anywhere in it, or arrays and objects nested more than `maxDepth`
// deep. Walks with its own stack, so a hostile value cannot exhaust the call
// stack.
QString unstorable(const nlohmann::ordered_json& value, int maxDepth) {
  std::vector<std::pair<const nlohmann::ordered_json*, int>> pending{{&value, 0}};
  while (!pending.empty()) {
    const auto [item, depth] = pending.back();
    pending.pop_back();
    if (item->is_number_float() && !std::isfinite(item->get<double>())) {
      return QStringLiteral("a non-finite number");
    }
    if (item->is_structured()) {
      if (depth + 1 > maxDepth) {
        return QStringLiteral("a value nested too deep");
      }
      for (const auto& child : *item) {
        pending.emplace_back(&child, depth + 1);
      }
    }
  }
  return {};
}

// ---- Reading the file ------------------------------------------------------

bool isJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

// The decimal exponent of the number text [p, last): about log10 of its
// magnitude. Only its sign is used, to tell an overflow from an underflow.
long long decimalExponent(const char* p, const char* last) {
  if (p < last && *p == '-') {
    ++p;
  }
  long long lead = 0;
  bool found = false;
  bool fraction = false;
  long long fractionDigits = 0;
  for (; p < last && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      fraction = true;
      continue;
    }
    if (fraction) {
      ++fractionDigits;
    }
    if (!found && *p != '0') {
      found = true;
      lead = fraction ? -fractionDigits : 0;
    } else if (found && !fraction) {
      ++lead;
    }
  }
  if (!found) {
    return 0;  // zero
  }
  long long exponent = 0;
  bool negative = false;
  if (p < last) {
    ++p;  // 'e' or 'E'
    if (p < last && (*p == '-' || *p == '+')) {
      negative = *p == '-';
      ++p;
    }
    constexpr long long kCeiling = 1'000'000'000'000LL;
    for (; p < last && *p >= '0' && *p <= '9'; ++p) {
      exponent = std::min(exponent * 10 + (*p - '0'), kCeiling);
    }
  }
  return lead + (negative ? -exponent : exponent);
}

// True when the number text [first, last) is too large for a double, which
// the JSON parser refuses (for the whole document).
bool overflowsDouble(const char* first, const char* last) {
  double value = 0;
  const std::from_chars_result result = std::from_chars(first, last, value);
  // Out of range is also reported for numbers too close to zero, which the
  // parser reads as zero.
  return result.ec == std::errc::result_out_of_range && decimalExponent(first, last) > 0;
}

struct ScannedText {
  // Document-order numbers, counted over the scalar values (not the keys), of
  // the numbers too large for a double.
  std::vector<std::size_t> overflowing;
};

// One pass over the text before parsing: the numbers too large for a
// double, which are overwritten in `text` with a zero padded by spaces (so
// the parser accepts them and nothing else moves). Invalid JSON is left for
// the parser to refuse.
ScannedText scanAndNeutralise(QByteArray& text) {
  ScannedText scanned;
  std::size_t scalars = 0;
  char* const begin = text.data();
  char* const end = begin + text.size();
  char* p = begin;
  while (p < end) {
    const char c = *p;
    if (c == '"') {
      for (++p; p < end && *p != '"'; ++p) {
        if (*p == '\\' && p + 1 < end) {
          ++p;
        }
      }
      if (p < end) {
        ++p;
      }
      const char* next = p;
      while (next < end && isJsonSpace(*next)) {
        ++next;
      }
      if (next == end || *next != ':') {
        ++scalars;  // a text value, not a key
      }
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      char* const first = p;
      while (p < end && isNumberChar(*p)) {
        ++p;
      }
      if (overflowsDouble(first, p)) {
        scanned.overflowing.push_back(scalars);
        *first = '0';
        std::fill(first + 1, p, ' ');
      }
      ++scalars;
    } else if (c >= 'a' && c <= 'z') {  // true, false, null
      while (p < end && *p >= 'a' && *p <= 'z') {
        ++p;
      }
      ++scalars;
    } else {
      ++p;
    }
  }
  return scanned;
}

// The parsed document, or the reason the text is damaged.
struct ParsedText {
  nlohmann::ordered_json document;
  QString damage;  // empty when parsed
};

ParsedText parseText(QByteArray text, int maxDepth) {
  using Json = nlohmann::ordered_json;
  if (jsonNestsDeeperThan(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), maxDepth)) {
    return {Json(), QStringLiteral("the file nests more than %1 levels deep").arg(maxDepth)};
  }
  const ScannedText scanned = scanAndNeutralise(text);
  std::size_t scalar = 0;
  auto next = scanned.overflowing.begin();
  const Json::parser_callback_t markOverflows = [&](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::value) {
      if (next != scanned.overflowing.end() && *next == scalar) {
        parsed = std::numeric_limits<double>::quiet_NaN();
        ++next;
      }
      ++scalar;
    }
    return true;
  };
  Json parsed = Json::parse(text.cbegin(), text.cend(), markOverflows, false);
  if (parsed.is_discarded()) {
    return {Json(), QStringLiteral("the file is not valid JSON")};
  }
  if (!parsed.is_object()) {
    return {Json(), QStringLiteral("the file does not hold a JSON object")};
  }
  if (!scanned.overflowing.empty()) {
    logInfo(QStringLiteral("PreferenceStore.load: %1 number(s) too large for a double, read as NaN")
                .arg(scanned.overflowing.size()));
  }
  return {std::move(parsed), QString()};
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

PreferenceStore::PreferenceStore(QString filePath, const Clock& clock) : filePath_(std::move(filePath)) { load(clock); }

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
  if (!info.isFile()) {
    keepUnread(QStringLiteral("the path is not a regular file"));
    return;
  }
  if (info.size() > kMaxFileSize) {
    moveAside(QStringLiteral("the file is larger than %1 bytes").arg(kMaxFileSize), clock);
    return;
  }
  QFile file(filePath_);
  if (!file.open(QIODevice::ReadOnly)) {
    keepUnread(QStringLiteral("cannot open the file: ") + file.errorString());
    return;
  }
  // Never more than one byte past the limit, whatever the file claims.
  QByteArray bytes;
  for (;;) {
    const QByteArray chunk = file.read(kMaxFileSize + 1 - bytes.size());
    if (file.error() != QFileDevice::NoError) {
      keepUnread(QStringLiteral("cannot read the file: ") + file.errorString());
      return;
    }
    if (chunk.isEmpty()) {
      break;
    }
    bytes += chunk;
    if (bytes.size() > kMaxFileSize) {
      break;
    }
  }
  file.close();
  if (bytes.size() > kMaxFileSize) {
    moveAside(QStringLiteral("the file is larger than %1 bytes").arg(kMaxFileSize), clock);
    return;
  }
  ParsedText parsed = parseText(std::move(bytes), kMaxDepth);
  if (!parsed.damage.isEmpty()) {
    moveAside(parsed.damage, clock);
    return;
  }
  data_ = std::move(parsed.document);
  removeLeftoverCopies();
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
  readOnlyReason_ = QStringLiteral("the damaged file ") + filePath_ +
                    QStringLiteral(" could not be moved aside, so it is not overwritten");
  logLoadError(reason + QStringLiteral("; could not move it aside (") + file.errorString() +
               QStringLiteral("), so nothing is written to it in this run"));
}

void PreferenceStore::keepUnread(const QString& reason) {
  readOnly_ = true;
  readOnlyReason_ = QStringLiteral("the file ") + filePath_ +
                    QStringLiteral(" could not be read at start, so it is not overwritten in this run");
  logLoadError(filePath_ + QStringLiteral(": ") + reason +
               QStringLiteral("; left it as it is, started empty and read-only for this run"));
}

void PreferenceStore::removeLeftoverCopies() const {
  // QSaveFile writes "<name>.XXXXXX" and renames it over the file; a kill in
  // between leaves it. One older than the file was overtaken by a later write.
  // A newer one may belong to a write in progress, or hold the last change.
  const QFileInfo live(filePath_);
  const QDateTime liveTime = live.lastModified();
  const QRegularExpression ours(QRegularExpression::anchoredPattern(QRegularExpression::escape(live.fileName()) +
                                                                    QStringLiteral("\\.[A-Za-z0-9]{6}")));
  const QFileInfoList entries =
      live.absoluteDir().entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::NoSort);
  for (const QFileInfo& entry : entries) {
    if (!ours.match(entry.fileName()).hasMatch() || !(entry.lastModified() < liveTime)) {
      continue;
    }
    if (QFile::remove(entry.absoluteFilePath())) {
      logInfo(QStringLiteral("PreferenceStore.load: removed the leftover temporary copy ") + entry.absoluteFilePath());
    } else {
      logLoadError(QStringLiteral("cannot remove the leftover temporary copy ") + entry.absoluteFilePath());
    }
  }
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
  if (v == nullptr || !v->is_number_float() || !std::isfinite(v->get<double>())) {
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
  for (const auto& [key, value] : values) {
    if (const QString why = unstorable(value, kMaxDepth - 1); !why.isEmpty()) {
      logWriteError(QStringLiteral("refused ") + why + QStringLiteral(" for ") + key);
      return false;
    }
    if (removals.contains(key)) {
      logWriteError(QStringLiteral("refused a batch that both sets and removes ") + key);
      return false;
    }
  }
  Json next = data_;
  for (const auto& [key, value] : values) {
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
    logWriteError(readOnlyReason_);
    return false;
  }
  std::string text;
  try {
    text = data.dump(2);
  } catch (const Json::exception& e) {
    logWriteError(QString::fromUtf8(e.what()));
    return false;
  }
  if (text.size() > static_cast<std::size_t>(kMaxFileSize)) {
    // It would be set aside as damaged at the next start.
    logWriteError(
        QStringLiteral("refused a write of %1 bytes, above the limit of %2").arg(text.size()).arg(kMaxFileSize));
    return false;
  }
  if (const auto error = writeFileAtomically(filePath_, text, kOwnerOnlyFile, true)) {
    logWriteError(*error);
    return false;
  }
  return true;
}

}  // namespace kaltor
