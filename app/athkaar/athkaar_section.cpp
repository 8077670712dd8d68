/*
 * Chooses which athkaar category the home screen shows and feeds that category's content to the
 * reader. start() runs once: it fills in missing services, loads all content, restores the stored
 * category and only then starts the reader. Later choices come through select(), which updates the
 * reader and stores the choice. What is shown is computed from selected_ and the loaded content,
 * so a chosen category without content gives way to the first one that has some.
 */
#include "athkaar/athkaar_section.h"

#include "athkaar/athkaar_content_service.h"
#include "athkaar/athkaar_reader_controller.h"
#include "platform/asset_store.h"
#include "platform/haptics.h"
#include "shell/app_root.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlEngine>
#include <QVariantMap>

namespace kaltor {

namespace {

constexpr std::array<AthkaarType, 5> kCategories = {AthkaarType::morning, AthkaarType::evening, AthkaarType::afterZohr,
                                                    AthkaarType::afterAsr, AthkaarType::afterEsha};

// Where the assets lie beside the host program when the application has
// installed no asset store: bin/data/app_assets.
QString fallbackAssetsRoot() {
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app_assets"));
}

}  // namespace

// The reader keeps the address of prefs_, which is declared before it and is still without a store
// here. start() later assigns into the same object, so the reader sees the real store without
// being told.
AthkaarSection::AthkaarSection(QObject* parent)
    : QObject(parent),
      reader_(new AthkaarReaderController(&prefs_, nullptr, this)),
      categories_(new AthkaarCategoryModel(this)) {}

// Defined here because the unique_ptr member needs the complete AssetStore type, which the header
// only forward-declares.
AthkaarSection::~AthkaarSection() = default;

void AthkaarSection::setServices(AppServices services) {
  services_ = services;
  servicesGiven_ = true;
}

void AthkaarSection::componentComplete() {
  if (!servicesGiven_) services_ = AppRoot::servicesFor(qmlEngine(this));
  start();
}

void AthkaarSection::start() {
  if (started_) return;
  started_ = true;
  if (!services_.assets) {
    ownAssets_ = std::make_unique<AssetStore>(fallbackAssetsRoot());
    services_.assets = ownAssets_.get();
  }
  if (!services_.haptics) {
    ownHaptics_ = new DesktopHaptics(this);
    services_.haptics = ownHaptics_;
  }
  prefs_ = AthkaarPreferences(services_.prefs, services_.upload);
  reader_->setHaptics(services_.haptics);

  content_ = AthkaarContentService(services_.assets).loadAll();
  // Needs content_ filled first, since a stored category is accepted only when it has content. It
  // emits nothing; the signals at the end of start() cover it.
  restoreSubType();
  const AthkaarType shown = effectiveSelection();
  reader_->start(shown, content_.at(shown));
  categories_->setTypes(availableSubTypes());
  emit contentChanged();
  emit selectedChanged();
}

void AthkaarSection::restoreSubType() {
  const std::optional<AthkaarType> stored = prefs_.loadSubType();
  if (!stored || !availableSubTypes().contains(*stored)) return;  // left as it is
  if (selected_ == *stored) return;
  selected_ = *stored;
}

AthkaarType AthkaarSection::effectiveSelection() const {
  const QList<AthkaarType> available = availableSubTypes();
  if (available.isEmpty() || available.contains(selected_)) return selected_;
  return available.first();
}

QList<AthkaarType> AthkaarSection::availableSubTypes() const {
  QList<AthkaarType> list;
  for (AthkaarType type : kCategories) {
    if (!content_.at(type)->isEmpty()) list.append(type);
  }
  return list;
}

QObject* AthkaarSection::hapticsObject() const { return services_.haptics; }

void AthkaarSection::select(int value) {
  const std::optional<AthkaarType> type = athkaarTypeFromIndex(value);
  if (!type || !started_ || !availableSubTypes().contains(*type)) return;
  // Compares with the shown category, not selected_. If morning is selected but empty and evening
  // is shown, tapping evening returns here and stores nothing.
  if (*type == effectiveSelection()) return;
  selected_ = *type;
  emit selectedChanged();
  reader_->update(*type, content_.at(*type));
  prefs_.saveSubType(*type);
}

void AthkaarSection::openSurah(const QString& entry) {
  if (services_.haptics) services_.haptics->tapPulse();
  emit openSurahRequested(entry);
}

QVariantMap AthkaarSection::guideData() const {
  const AthkaarContentPtr& morning = content_.at(AthkaarType::morning);
  QVariantList repeats;
  if (morning) {
    for (const AthkaarItem& item : morning->items) repeats << QVariant::fromValue(item.repeat);
  }
  return {{QStringLiteral("morningRepeats"), repeats},
          {QStringLiteral("morningHasSurahs"), morning && !morning->surahs.isEmpty()}};
}

}  // namespace kaltor
