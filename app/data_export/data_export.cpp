#include "data_export/data_export.h"

#include "platform/atomic_file.h"

#include <QDateTime>

namespace kaltor {
namespace {

// A member that must be a text or null; absent counts as null.
bool readOptionalText(const nlohmann::ordered_json& object, const char* key, std::optional<QString>* out,
                      QString* error) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) {
    out->reset();
    return true;
  }
  if (!it->is_string()) {
    if (error) *error = QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key));
    return false;
  }
  *out = QString::fromStdString(it->get<std::string>());
  return true;
}

}  // namespace

std::optional<DataExportStatus> DataExportStatus::fromJson(const nlohmann::ordered_json* data, QString* error) {
  DataExportStatus status;
  if (!data || data->is_null()) return status;
  if (!data->is_object()) {
    if (error) *error = QStringLiteral("\"data\" is not an object");
    return std::nullopt;
  }
  const auto can = data->find("can_export");
  status.canExport = can != data->end() && can->is_boolean() && can->get<bool>();
  if (!readOptionalText(*data, "last_export_at", &status.lastExportAt, error) ||
      !readOptionalText(*data, "next_available_at", &status.nextAvailableAt, error))
    return std::nullopt;
  return status;
}

std::optional<QString> writeExportFile(const QString& path, const QByteArray& bytes) {
  return writeFileAtomically(path, bytes, kOwnerOnlyFile);
}

QString formatDateYmd(const QString& text) {
  QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!parsed.isValid() || parsed.timeSpec() == Qt::LocalTime) {
    // No zone in the text (a local time may even fall into a clock change
    // here): read it as written, never through the local zone's rules.
    parsed = QDateTime::fromString(text + QLatin1Char('Z'), Qt::ISODateWithMs);
    if (!parsed.isValid()) return text;
  }
  const QDate date = parsed.toUTC().date();
  return QStringLiteral("%1-%2-%3")
      .arg(date.year())
      .arg(date.month(), 2, 10, QLatin1Char('0'))
      .arg(date.day(), 2, 10, QLatin1Char('0'));
}

}  // namespace kaltor
