/*
 * Builds a one-line QML document that instantiates the requested type and keeps the resulting
 * component. Failures are remembered too, so a missing type is compiled and logged only once per
 * lookup object.
 */
#include "component_lookup.h"
#include "platform/log.h"

#include <QDebug>
#include <QQmlEngine>
#include <QRegularExpression>

namespace kaltor {

QQmlComponent* ComponentLookup::component(const QString& module, const QString& type) {
  static const QRegularExpression moduleName(QStringLiteral("^[A-Za-z][A-Za-z0-9]*(\\.[A-Za-z][A-Za-z0-9]*)*$"));
  static const QRegularExpression typeName(QStringLiteral("^[A-Z][A-Za-z0-9_]*$"));
  // Both names are pasted into QML source below, so only plain identifiers may pass.
  if (!moduleName.match(module).hasMatch() || !typeName.match(type).hasMatch()) return nullptr;
  const QString key = module + QLatin1Char('/') + type;
  if (missing_.contains(key)) return nullptr;
  // The QPointer turns null if the component was destroyed; it is then built again.
  if (auto it = cache_.constFind(key); it != cache_.constEnd() && *it) return *it;
  QQmlEngine* engine = qmlEngine(this);
  // Not recorded as missing, so a later call can still succeed.
  if (!engine) return nullptr;
  auto* c = new QQmlComponent(engine, this);
  const QByteArray source = QStringLiteral("import QtQuick\nimport %1\n%2 {}\n").arg(module, type).toUtf8();
  c->setData(source, QUrl(QStringLiteral("qrc:/kaltor/lookup/%1/%2.qml").arg(module, type)));
  if (c->isError()) {
    qCInfo(lcShell).noquote() << "ComponentLookup:" << key << "is not available";
    missing_.insert(key, true);
    delete c;
    return nullptr;
  }
  QQmlEngine::setObjectOwnership(c, QQmlEngine::CppOwnership);
  cache_.insert(key, c);
  return c;
}

}  // namespace kaltor
