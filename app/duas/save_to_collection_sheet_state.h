// The state of the "Save to Collection" sheet for one dua: the collections
// read once when it opens, which of them hold the dua, and the toggle and
// create-and-add operations. Failures come out through `snack` (red, 3 s).
#pragma once

#include "duas/dua_collections.h"
#include "duas/duas_models.h"
#include "platform/app_services.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace kaltor {

class SaveToCollectionSheetState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // A number in QML, which holds ids as doubles (and whose tools know no
  // 64-bit integer property).
  Q_PROPERTY(double duaId READ duaIdNumber WRITE setDuaIdNumber NOTIFY duaIdChanged FINAL)
  Q_PROPERTY(kaltor::DuaCollectionListModel* collections READ collections CONSTANT FINAL)
  Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged FINAL)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged FINAL)
  Q_PROPERTY(bool changed READ changed NOTIFY changedChanged FINAL)
  Q_PROPERTY(bool creating READ creating WRITE setCreating NOTIFY creatingChanged FINAL)
  // The stored collections exist but cannot be read: they are kept as they
  // are in `storedFile` until the user starts a new list.
  Q_PROPERTY(bool unreadable READ unreadable NOTIFY unreadableChanged FINAL)
  Q_PROPERTY(QString storedFile READ storedFile NOTIFY unreadableChanged FINAL)
 public:
  explicit SaveToCollectionSheetState(QObject* parent = nullptr);

  // Uses these services instead of the engine's.
  void setServices(AppServices services);

  qint64 duaId() const { return duaId_; }
  void setDuaId(qint64 id);
  double duaIdNumber() const { return static_cast<double>(duaId_); }
  // A value that is no whole number within the exact range of a double is
  // ignored.
  void setDuaIdNumber(double id);
  DuaCollectionListModel* collections() const { return collections_; }
  bool loading() const { return loading_; }
  bool busy() const { return busy_; }
  bool changed() const { return changed_; }
  bool creating() const { return creating_; }
  void setCreating(bool creating);
  bool unreadable() const { return unreadable_; }
  QString storedFile();

  // Reads the collections and which hold the dua; the sheet calls it on opening.
  Q_INVOKABLE void load();
  // Puts the dua into the collection or takes it out.
  Q_INVOKABLE void toggle(const QString& collectionId);
  // Creates a collection of the trimmed name and adds the dua to it. Returns
  // true when the collection was made (the sheet then empties its field);
  // false for an empty name, while busy or when nothing was created.
  Q_INVOKABLE bool createAndAdd(const QString& name);
  // Sets the unreadable collections aside as a copy and starts an empty
  // list, which then takes new collections.
  Q_INVOKABLE void startNewList();

 signals:
  void duaIdChanged();
  void loadingChanged();
  void busyChanged();
  void changedChanged();
  void creatingChanged();
  void unreadableChanged();
  // A snack bar: `error` ones are red for 3 s; others last `durationMs`.
  void snack(const QString& text, bool error, int durationMs);

 private:
  DuaCollectionsService service();
  void setBusy(bool busy);
  void markChanged();

  AppServices services_;
  bool servicesGiven_ = false;
  qint64 duaId_ = 0;
  DuaCollectionListModel* collections_;
  bool loading_ = true;
  bool busy_ = false;
  bool changed_ = false;
  bool creating_ = false;
  bool unreadable_ = false;
};

}  // namespace kaltor
