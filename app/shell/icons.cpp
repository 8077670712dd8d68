#include "icons.h"
#include "platform/log.h"

#include "engine_singleton.h"

#include <QDebug>
#include <QFile>
#include <QJSEngine>
#include <QQmlEngine>

#include <nlohmann/json.hpp>

namespace kaltor {

namespace {
constexpr const char* kDirectional[] = {
    "arrow_back",
    "arrow_forward",
    "arrow_back_ios",
    "arrow_forward_ios",
    "arrow_back_ios_new",
    "chevron_left",
    "chevron_right",
    "navigate_before",
    "navigate_next",
    "keyboard_arrow_left",
    "keyboard_arrow_right",
    "menu_open",
    "send",
    "first_page",
    "last_page",
    "keyboard_double_arrow_left",
    "keyboard_double_arrow_right",
    "logout",
    "login",
    "open_in_new",
    "label",
    "label_outline",
};

std::optional<char32_t> parseCodePoint(const nlohmann::ordered_json& v) {
  if (v.is_number_unsigned() || v.is_number_integer()) {
    const auto n = v.get<long long>();
    if (n > 0 && n <= 0x10FFFF) return static_cast<char32_t>(n);
    return std::nullopt;
  }
  if (!v.is_string()) return std::nullopt;
  QString text = QString::fromStdString(v.get<std::string>()).trimmed();
  if (text.startsWith(QLatin1String("U+"), Qt::CaseInsensitive)) text = text.mid(2);
  if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) text = text.mid(2);
  bool ok = false;
  const uint n = text.toUInt(&ok, 16);
  if (!ok || n == 0 || n > 0x10FFFF) return std::nullopt;
  return static_cast<char32_t>(n);
}
}  // namespace

Icons::Icons(QObject* parent) : QObject(parent) {}

Icons* Icons::create(QQmlEngine* qml, QJSEngine*) { return engineSingleton<Icons>(qml); }

int Icons::loadTable(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  const QByteArray bytes = file.readAll();
  const auto json = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    qCWarning(lcShell) << "Icons: the icon table is not an object:" << path;
    return 0;
  }
  int count = 0;
  for (auto it = json.begin(); it != json.end(); ++it) {
    if (auto cp = parseCodePoint(it.value())) {
      codePoints_.insert(QString::fromStdString(it.key()), *cp);
      ++count;
    }
  }
  return count;
}

QString Icons::glyph(const QString& name) const {
  auto it = codePoints_.constFind(name);
  if (it == codePoints_.constEnd()) return name;
  const char32_t cp = *it;
  return QString::fromUcs4(&cp, 1);
}

bool Icons::isDirectional(const QString& name) const {
  for (const char* d : kDirectional) {
    if (name == QLatin1String(d)) return true;
  }
  return false;
}

}  // namespace kaltor
