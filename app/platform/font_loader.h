// Registers the bundled fonts with Qt. The fonts folder holds a manifest,
// assets/fonts/manifest.json: a list of { "file", "family", "sha256", "size" }.
// Each listed file is registered only when its size and SHA-256 digest are
// the manifest's; a missing or altered file is logged and skipped.
//
// Hashing every font at every start is slow, so a loader can remember the
// files it has checked in a small cache file: per file the manifest's digest
// and size and the file's identity at the time of the check (device, inode,
// size, modification and status-change times in nanoseconds). A font whose
// identity still matches is registered without hashing it again. The
// status-change time cannot be set back by a program (writing, replacing,
// touching or renaming the file moves it to the present), so a file changed
// since its check no longer matches. The cache is used only when it is a
// regular file owned by the user and writable by nobody else; a file checked
// less than kRacyWindowMs after its last change is not remembered (a
// change within the same clock tick would not show in its times); and every
// doubt (unreadable or malformed cache, other digest or size in the
// manifest, no file identity on this platform) means hashing the file as
// before. Whoever can write the user's own cache file can also write the
// user's other files; the cache trusts nothing beyond that.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace kaltor {

class FontLoader {
 public:
  // The manifest's path relative to the assets root.
  static constexpr const char* kManifestPath = "assets/fonts/manifest.json";
  // Files changed less than this long before their check are not cached.
  static constexpr qint64 kRacyWindowMs = 2000;

  // `assetsRoot` is the folder that asset paths are relative to (the one that
  // holds assets/fonts/), the same root that AssetStore reads from.
  // `cachePath` is the cache file of checked fonts; empty: no cache.
  explicit FontLoader(QString assetsRoot, QString cachePath = {});

  // Another racy window (tests: files they have just written).
  void setRacyWindowMs(qint64 ms) { racyWindowMs_ = ms; }

  // Which manifest files a load() call handles.
  using FileFilter = std::function<bool(const QString& file)>;

  // Checks and registers with QFontDatabase::addApplicationFontFromData the
  // fonts of the manifest that `wanted` accepts (all when it is empty) and
  // that this loader has not handled yet, so the fonts a first frame needs
  // can be registered before it and the others after it. Returns the family
  // of each font this loader has registered so far (the first family Qt
  // reports for it, which the manifest names), each once, in manifest order.
  // Needs a QGuiApplication.
  QStringList load(const FileFilter& wanted = {});

  // Writes the cache file (atomically, readable by the user alone) when a
  // load() checked a file by its digest that the cache did not hold. Returns
  // false when writing failed (logged) and true otherwise.
  bool saveCache();

  // The manifest's file names that load() registered and those it refused
  // (missing, unreadable, wrong size or digest, not a font, or an entry that
  // is not a plain file name), over every call.
  const QStringList& loadedFiles() const { return loaded_files_; }
  const QStringList& refusedFiles() const { return refused_files_; }
  // The files whose SHA-256 was computed (not found in the cache).
  const QStringList& hashedFiles() const { return hashed_files_; }

  // The application's loader, so the fonts are loaded once per process: the
  // first call creates it for `assetsRoot` and `cachePath`; a later call
  // must name the same two. One naming others gets no loader of its own: it
  // is refused (nullptr) and the refusal logged.
  static FontLoader* shared(const QString& assetsRoot, const QString& cachePath = {});
  // shared(assetsRoot)->load(): every font, once per process; empty when
  // shared() refused the root.
  static QStringList loadOnce(const QString& assetsRoot);

  // The file identity compared with the cache; none where it cannot be read.
  struct Identity {
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    bool operator==(const Identity&) const = default;
  };

  // The identity of an open file, read from its descriptor; none where the
  // platform gives no status-change time (or for what is not a plain file).
  static std::optional<Identity> identityOf(QFile& file);

  // One font of the manifest.
  struct Entry {
    QString file;
    QString family;
    QByteArray sha256;  // lower-case hex
    qint64 size = 0;
  };

 private:
  struct Checked {  // one cache record
    QString file;
    QByteArray sha256;
    QByteArray identity;  // Identity as text
  };

  bool readManifest();
  void readCache();
  void handle(const Entry& entry);
  const Checked* cached(const Entry& entry) const;
  void remember(const Entry& entry, const Identity& identity);
  void refuse(const QString& file, const QString& reason);

  QString root_;
  QString cachePath_;
  bool manifestRead_ = false;
  std::vector<Entry> entries_;
  std::vector<bool> handled_;
  std::vector<QString> families_;  // per entry; empty until registered
  std::vector<Checked> cache_;
  qint64 racyWindowMs_ = kRacyWindowMs;
  bool cacheRead_ = false;
  bool cacheDirty_ = false;
  QStringList loaded_files_;
  QStringList refused_files_;
  QStringList hashed_files_;
};

}  // namespace kaltor
