// The athkaar section of the home screen: the available categories, the
// chosen one (restored from and saved to the preference store) and the reader
// that shows it.
#pragma once

#include "athkaar/athkaar_content.h"
#include "athkaar/athkaar_models.h"
#include "athkaar/athkaar_preferences.h"
#include "platform/app_services.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQmlParserStatus>
#include <QVariantMap>

#include <memory>

namespace kaltor {

class AssetStore;
class AthkaarReaderController;
class Haptics;

class AthkaarSection : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  // The chips: the available categories.
  Q_PROPERTY(kaltor::AthkaarCategoryModel* categories READ categories CONSTANT FINAL)
  Q_PROPERTY(bool hasContent READ hasContent NOTIFY contentChanged FINAL)
  Q_PROPERTY(QVariantMap guideData READ guideData NOTIFY contentChanged FINAL)
  Q_PROPERTY(int selected READ selectedValue NOTIFY selectedChanged FINAL)
  Q_PROPERTY(kaltor::AthkaarReaderController* reader READ reader CONSTANT FINAL)
  Q_PROPERTY(QObject* haptics READ hapticsObject CONSTANT FINAL)
 public:
  explicit AthkaarSection(QObject* parent = nullptr);
  ~AthkaarSection() override;

  // Uses these services instead of the engine's; call before start().
  void setServices(AppServices services);
  // Loads the content and restores the stored category, then starts the
  // reader with it. Done once; QML calls it when the element is complete.
  void start();

  void classBegin() override {}
  void componentComplete() override;

  // Morning, evening, after Zohr, after Asr and after Esha, in this order,
  // those with at least one item or one surah entry.
  QList<AthkaarType> availableSubTypes() const;
  AthkaarCategoryModel* categories() const { return categories_; }
  // What the athkaar guide reads: the morning items' repeat counts
  // (`morningRepeats`) and whether the morning has surah entries
  // (`morningHasSurahs`).
  QVariantMap guideData() const;
  bool hasContent() const { return !availableSubTypes().isEmpty(); }
  // The shown category: the chosen one, or the first available one when the
  // chosen one has no content.
  AthkaarType selected() const { return effectiveSelection(); }
  int selectedValue() const { return static_cast<int>(effectiveSelection()); }
  AthkaarReaderController* reader() const { return reader_; }
  QObject* hapticsObject() const;
  const AthkaarContentMap& content() const { return content_; }

  // A chip was tapped: shows its category and stores the choice; the chosen
  // chip itself does nothing.
  Q_INVOKABLE void select(int type);
  // A surah chip was tapped: a short pulse, then the request goes to the
  // home screen exactly as stored.
  Q_INVOKABLE void openSurah(const QString& entry);

 signals:
  void contentChanged();
  void selectedChanged();
  void openSurahRequested(const QString& request);

 private:
  void restoreSubType();
  AthkaarType effectiveSelection() const;

  AppServices services_;
  bool servicesGiven_ = false;
  bool started_ = false;
  std::unique_ptr<AssetStore> ownAssets_;
  Haptics* ownHaptics_ = nullptr;
  AthkaarPreferences prefs_{nullptr, nullptr};
  AthkaarContentMap content_;
  AthkaarType selected_ = AthkaarType::morning;
  AthkaarReaderController* reader_ = nullptr;
  AthkaarCategoryModel* categories_ = nullptr;
};

}  // namespace kaltor
