// Registers the bundled fonts with Qt. The fonts folder holds a manifest,
// assets/fonts/manifest.json: a list of { "file", "family", "sha256", "size" }.
// Each listed file is registered only when its size and SHA-256 digest are
// the manifest's; a missing or altered file is logged and skipped.
#pragma once

#include <QString>
#include <QStringList>

namespace kaltor {

class FontLoader {
 public:
  // The manifest's path relative to the assets root.
  static constexpr const char* kManifestPath = "assets/fonts/manifest.json";

  // `assetsRoot` is the folder that asset paths are relative to (the one that
  // holds assets/fonts/), the same root that AssetStore reads from.
  explicit FontLoader(QString assetsRoot);

  // Checks and registers every font of the manifest with
  // QFontDatabase::addApplicationFontFromData. Returns the family of each
  // font registered (the first family Qt reports for it, which the manifest
  // names), each once, in manifest order. Needs a QGuiApplication.
  QStringList load();

  // The manifest's file names that load() registered and those it refused
  // (missing, unreadable, wrong size or digest, not a font, or an entry that
  // is not a plain file name).
  const QStringList& loadedFiles() const { return loaded_files_; }
  const QStringList& refusedFiles() const { return refused_files_; }

  // load() for the application: runs once per process; later calls return
  // the families of the first call whatever root they name.
  static QStringList loadOnce(const QString& assetsRoot);

 private:
  void refuse(const QString& file, const QString& reason);

  QString root_;
  QStringList loaded_files_;
  QStringList refused_files_;
};

}  // namespace kaltor
