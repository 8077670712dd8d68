// The state of the My Collections tab: the stored collections, the selected
// one and its duas, and the create, rename, delete and remove operations.
// Every operation reports failure through `snack` (red, 3 s); after success
// it reloads the stored collections and a screen reader is told what was done.
#pragma once

#include "duas/dua_collections.h"
#include "duas/duas_models.h"
#include "platform/app_services.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>

namespace kaltor {

class DuaCollectionsViewState : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  // All duas of the content, to find a collection's duas by id.
  Q_PROPERTY(kaltor::DuaListModel* duas READ duas WRITE setDuas NOTIFY duasChanged FINAL)
  Q_PROPERTY(kaltor::DuaCollectionListModel* collections READ collections CONSTANT FINAL)
  Q_PROPERTY(QString countText READ countText NOTIFY collectionsChanged FINAL)
  // The stored collections exist but cannot be read: they are kept as they
  // are in `storedFile` until the user starts a new list.
  Q_PROPERTY(bool unreadable READ unreadable NOTIFY collectionsChanged FINAL)
  Q_PROPERTY(QString storedFile READ storedFile NOTIFY collectionsChanged FINAL)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
  Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectedChanged FINAL)
  Q_PROPERTY(QString selectedName READ selectedName NOTIFY selectedChanged FINAL)
  Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectedChanged FINAL)
  // The selected collection's duas, in the order of its ids; ids without a
  // dua are skipped and an id stored twice shows its dua twice.
  Q_PROPERTY(kaltor::DuaListModel* detail READ detail CONSTANT FINAL)
  Q_PROPERTY(QString detailCountText READ detailCountText NOTIFY selectedChanged FINAL)
 public:
  explicit DuaCollectionsViewState(QObject* parent = nullptr);

  void setServices(AppServices services);
  void classBegin() override {}
  void componentComplete() override;

  DuaListModel* duas() const { return duas_; }
  void setDuas(DuaListModel* duas);
  DuaCollectionListModel* collections() const { return collections_; }
  QString countText() const { return collectionCountText(collections_->count()); }
  bool unreadable() const { return unreadable_; }
  QString storedFile() const;
  bool loading() const { return loading_; }
  bool busy() const { return busy_; }
  QString selectedId() const { return selected_ ? selected_->id : QString(); }
  QString selectedName() const { return selected_ ? selected_->name : QString(); }
  bool hasSelection() const { return selected_.has_value(); }
  DuaListModel* detail() const { return detail_; }
  QString detailCountText() const { return duaCountText(detail_->count()); }

  Q_INVOKABLE void reload();
  // Shows the collection's detail; nothing while busy or for an unknown id.
  Q_INVOKABLE void select(const QString& collectionId);
  Q_INVOKABLE void clearSelection();
  // `name` as the dialog yields it, trimmed; an empty name does nothing.
  Q_INVOKABLE void createCollection(const QString& name);
  Q_INVOKABLE void renameCollection(const QString& collectionId, const QString& name);
  // After the user confirmed.
  Q_INVOKABLE void deleteCollection(const QString& collectionId);
  // `duaId` a number as QML holds ids (a double: QML's compiler knows no
  // 64-bit integer argument).
  Q_INVOKABLE void removeDuaFromSelected(double duaId);
  // Sets the unreadable collections aside as a copy and starts an empty list.
  Q_INVOKABLE void startNewList();
  // The stored name of a listed collection ("" when none has the id).
  Q_INVOKABLE QString nameOf(const QString& collectionId) const;

 signals:
  void duasChanged();
  void collectionsChanged();
  void loadingChanged();
  void busyChanged();
  void selectedChanged();
  // A snack bar for `durationMs`: red when `error`, else the default colours.
  void snack(const QString& text, bool error, int durationMs);
  // What a screen reader was told: a collection made, renamed or deleted.
  void spoken(const QString& text);

 private:
  DuaCollectionsService service() const;
  void say(const QString& text);
  void setBusy(bool busy);
  void setSelected(std::optional<DuaCollection> selected);
  void rebuildDetail();

  AppServices services_;
  bool servicesGiven_ = false;
  QPointer<DuaListModel> duas_;
  DuaCollectionListModel* collections_;
  DuaListModel* detail_;
  bool loading_ = true;
  bool busy_ = false;
  bool unreadable_ = false;
  std::optional<DuaCollection> selected_;
};

}  // namespace kaltor
