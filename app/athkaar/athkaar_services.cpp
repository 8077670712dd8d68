/*
 * Keeps one set of service pointers per engine in a named child object, so it is destroyed with
 * the engine. A second install overwrites the set in that child, while sets already returned by
 * forEngine() are copies and keep the earlier pointers.
 */
#include "athkaar/athkaar_services.h"

namespace kaltor {

namespace {
constexpr const char* kObjectName = "kaltor_athkaar_services";
}

AthkaarServices::AthkaarServices(Set services, QObject* engine)
    : QObject(engine), services_(services) {
  setObjectName(QString::fromLatin1(kObjectName));
}

void AthkaarServices::install(QObject* engine, Set services) {
  if (!engine) return;
  const QString name = QString::fromLatin1(kObjectName);
  if (auto* existing = engine->findChild<AthkaarServices*>(name, Qt::FindDirectChildrenOnly)) {
    existing->services_ = services;
    return;
  }
  new AthkaarServices(services, engine);
}

AthkaarServices::Set AthkaarServices::forEngine(QObject* engine) {
  if (!engine) return {};
  const auto* installed =
      engine->findChild<AthkaarServices*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
  return installed ? installed->services_ : Set{};
}

}  // namespace kaltor
