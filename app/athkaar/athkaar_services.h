// The services the athkaar screens use, kept per QML engine. The application
// installs them once at start; tests install fakes. A screen created in an
// engine without installed services works without storage: defaults are
// shown and nothing is kept.
#pragma once

#include <QObject>
#include <QPointer>

namespace kaltor {

class AssetStore;
class Haptics;
class PreferenceStore;
class PreferenceUploadHook;

class AthkaarServices : public QObject {
  Q_OBJECT
 public:
  struct Set {
    PreferenceStore* prefs = nullptr;
    AssetStore* assets = nullptr;
    Haptics* haptics = nullptr;
    PreferenceUploadHook* upload = nullptr;
  };

  // Makes `services` the athkaar services of `engine` (they must outlive it).
  static void install(QObject* engine, Set services);
  // The installed services of `engine`; an empty set when none are installed.
  static Set forEngine(QObject* engine);

 private:
  explicit AthkaarServices(Set services, QObject* engine);
  Set services_;
};

}  // namespace kaltor
