/*
 * Ties one AppServices set to an engine by keeping it in a named child object, which install()
 * creates or updates and forEngine() looks up. The set is copied but its pointers are not owned,
 * so the services must outlive their use.
 */
#include "platform/app_services.h"

namespace kaltor {
namespace {

constexpr const char* kObjectName = "kaltor_app_services";

// Holds the set as a child of the engine, so it goes with the engine.
class InstalledServices : public QObject {
 public:
  InstalledServices(const AppServices& services, QObject* engine) : QObject(engine), services(services) {
    setObjectName(QString::fromLatin1(kObjectName));
  }
  AppServices services;
};

InstalledServices* installedIn(QObject* engine) {
  return engine ? engine->findChild<InstalledServices*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly)
                : nullptr;
}

}  // namespace

void AppServices::install(QObject* engine, const AppServices& services) {
  if (!engine) return;
  if (auto* existing = installedIn(engine)) {
    // Updating in place keeps one holder per engine, so a lookup cannot find an older set.
    existing->services = services;
    return;
  }
  new InstalledServices(services, engine);
}

AppServices AppServices::forEngine(QObject* engine) {
  const auto* installed = installedIn(engine);
  return installed ? installed->services : AppServices{};
}

}  // namespace kaltor
