// How a Quran screen made in QML finds the application's services: the
// preference store of the application root and an asset store over the
// engine's assets folder.
#include "quran_screen_controller.h"

#include "platform/asset_store.h"
#include "shell/app_root.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QPointer>
#include <QQmlEngine>

namespace kaltor {
namespace {

template <typename Root>
QString assetsPathOf(Root* root) {
  if constexpr (requires { root->assetsPath(); }) {
    if (!root->assetsPath().isEmpty()) return root->assetsPath();
  }
  // The host's layout: data/app_assets beside the executable.
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app_assets"));
}

AssetStore* assetStoreFor(const QString& root) {
  static QHash<QString, AssetStore*> stores;  // one per folder, for the run
  AssetStore*& store = stores[root];
  if (!store) store = new AssetStore(root);
  return store;
}

}  // namespace

QuranScreenController::Services QuranScreenController::defaultServices(QQmlEngine* engine) {
  Services services;
  AppRoot* root = engine ? AppRoot::forEngine(engine) : nullptr;
  if (!root) return services;
  services.prefs = root->prefs();
  services.assets = assetStoreFor(assetsPathOf(root));
  return services;
}

}  // namespace kaltor
