// The state of the duas section: the content loaded when the view starts,
// the chosen category, the search text, the shown tab and the models the
// view lists.
#pragma once

#include "duas/duas_content.h"
#include "duas/duas_models.h"
#include "platform/app_services.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQmlParserStatus>
#include <QTimer>

#include <memory>

namespace kaltor {

class DuasViewState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(bool loaded READ loaded NOTIFY contentChanged FINAL)
  Q_PROPERTY(kaltor::DuaListModel* allDuas READ allDuas CONSTANT FINAL)
  Q_PROPERTY(kaltor::DuaFilterModel* duas READ duas CONSTANT FINAL)
  Q_PROPERTY(kaltor::DuaCategoryModel* categories READ categories CONSTANT FINAL)
  Q_PROPERTY(
      QString selectedCategory READ selectedCategory WRITE setSelectedCategory NOTIFY selectedCategoryChanged FINAL)
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged FINAL)
  Q_PROPERTY(bool showCollections READ showCollections WRITE setShowCollections NOTIFY showCollectionsChanged FINAL)
 public:
  // How long the search text and the category rest before a screen reader
  // is told how many duas they list (not at every key typed).
  static constexpr int kCountSaidAfterMs = 700;

  explicit DuasViewState(QObject* parent = nullptr);
  ~DuasViewState() override;

  // Uses these services instead of the engine's; call before start().
  void setServices(AppServices services);
  // Loads the content once; QML calls it when the element is complete.
  void start();
  // What a new showing of a kept view starts from: the content read again
  // (the models are left alone when it is the same), the category "all", an
  // empty search and the "All Duas" tab.
  Q_INVOKABLE void restart();

  void classBegin() override {}
  void componentComplete() override;

  bool loaded() const { return content_ != nullptr; }
  const DuasContentPtr& content() const { return content_; }
  DuaListModel* allDuas() const { return allDuas_; }
  DuaFilterModel* duas() const { return filtered_; }
  DuaCategoryModel* categories() const { return categories_; }

  QString selectedCategory() const { return selectedCategory_; }
  void setSelectedCategory(const QString& id);
  QString query() const { return query_; }
  void setQuery(const QString& query);
  bool showCollections() const { return showCollections_; }
  void setShowCollections(bool show);

 signals:
  void contentChanged();
  void selectedCategoryChanged();
  void queryChanged();
  void showCollectionsChanged();
  // What a screen reader was told: the count a search or a category lists.
  void spoken(const QString& text);

 private:
  void setContent(DuasContentPtr content);

  AppServices services_;
  bool servicesGiven_ = false;
  std::unique_ptr<AssetStore> ownAssets_;
  DuasContentPtr content_;
  DuaListModel* allDuas_;
  DuaFilterModel* filtered_;
  DuaCategoryModel* categories_;
  QString selectedCategory_ = QStringLiteral("all");
  QString query_;
  bool showCollections_ = false;
  QTimer countToSay_;
};

}  // namespace kaltor
