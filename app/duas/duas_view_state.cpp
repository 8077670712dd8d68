/*
 * Loads the duas, fills the full list and the category chips from them, and narrows the full list
 * through a filter model layered on top. The category and query setters pass each change to the
 * filter and restart one timer, whose timeout announces the resulting count. Services have to be
 * given before the load, or componentComplete() takes them from the QML engine.
 */
#include "duas/duas_view_state.h"

#include "platform/asset_store.h"
#include "shell/announcer.h"
#include "shell/app_root.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlEngine>

namespace kaltor {

DuasViewState::DuasViewState(QObject* parent)
    : QObject(parent),
      allDuas_(new DuaListModel(this)),
      filtered_(new DuaFilterModel(this)),
      categories_(new DuaCategoryModel(this)) {
  filtered_->setDuas(allDuas_);
  countToSay_.setSingleShot(true);
  countToSay_.setInterval(kCountSaidAfterMs);
  connect(&countToSay_, &QTimer::timeout, this, [this] {
    const QString text = filtered_->countText();
    emit spoken(text);
    Announcer::sayFrom(this, text);
  });
}

DuasViewState::~DuasViewState() = default;

void DuasViewState::setServices(AppServices services) {
  services_ = services;
  servicesGiven_ = true;
}

void DuasViewState::componentComplete() {
  if (!servicesGiven_) services_ = AppRoot::servicesFor(qmlEngine(this));
  start();
}

void DuasViewState::start() {
  if (content_) return;
  if (!services_.assets) {
    // Beside the host program when the application installed no asset store.
    ownAssets_ = std::make_unique<AssetStore>(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data/app_assets")));
    // A borrowed pointer: ownAssets_ keeps the store alive for later reloads by restart().
    services_.assets = ownAssets_.get();
  }
  setContent(DuasContentService(services_.assets).load());
}

void DuasViewState::restart() {
  if (!content_) {
    start();
  } else {
    DuasContentPtr content = DuasContentService(services_.assets).load();
    // Compares the contents, not the pointers, so an unchanged reload sends no contentChanged.
    if (*content != *content_) setContent(std::move(content));
  }
  // These setters may start the announcement timer, which is why it is stopped last.
  setSelectedCategory(QStringLiteral("all"));
  setQuery({});
  setShowCollections(false);
  countToSay_.stop();  // a new showing, not the user's search
}

void DuasViewState::setContent(DuasContentPtr content) {
  content_ = std::move(content);
  allDuas_->setDuas(content_->duas);
  categories_->setContent(*content_);
  emit contentChanged();
}

void DuasViewState::setSelectedCategory(const QString& id) {
  if (id == selectedCategory_) return;
  selectedCategory_ = id;
  filtered_->setCategory(id);
  emit selectedCategoryChanged();
  // Starting a running timer begins its wait anew: changes at 0 and 300 ms give one announcement
  // at 1000 ms.
  countToSay_.start();
}

void DuasViewState::setQuery(const QString& query) {
  if (query == query_) return;
  query_ = query;
  filtered_->setQuery(query);
  emit queryChanged();
  countToSay_.start();
}

void DuasViewState::setShowCollections(bool show) {
  if (show == showCollections_) return;
  showCollections_ = show;
  emit showCollectionsChanged();
}

}  // namespace kaltor
