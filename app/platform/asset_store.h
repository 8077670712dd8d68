// Read-only text assets shipped in app_assets/ beside the application library.
#pragma once

#include <QHash>
#include <QString>

#include <optional>

namespace kaltor {

class AssetStore {
 public:
  // `root` is the engine's assets folder; asset paths are relative to it,
  // for example "assets/txt/001_al_faatiha.txt".
  explicit AssetStore(QString root);
  virtual ~AssetStore() = default;

  const QString& root() const { return root_; }

  // The file's text (UTF-8), cached after the first read. None for a missing
  // or unreadable file, or a path that leaves the assets folder.
  virtual std::optional<QString> loadText(const QString& assetPath);

 private:
  QString root_;
  QHash<QString, QString> cache_;
};

}  // namespace kaltor
