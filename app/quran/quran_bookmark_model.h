// The bookmarks as the Quran screens list them, in stored order, and the
// bookmark changes the screens make. Every change goes through the store
// and the rows follow what it then holds: one inserted or removed row for a
// toggle, never a reset of the whole list for it.
#pragma once

#include "content/quran_bookmark.h"
#include "quran/quran_bookmark_store.h"

#include "shell/counted_list_model.h"
#include "shell/row_list.h"

#include <QtQml/qqmlregistration.h>
#include <QPointer>

#include <memory>
#include <optional>

namespace kaltor {

class Haptics;
class PreferenceStore;
class PreferenceUploadHook;

class QuranBookmarkModel : public kaltor::CountedListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by QuranScreenController")

 public:
  enum Role {
    SurahNumberRole = Qt::UserRole + 1,
    VerseNumberRole,
    TitleRole,       // the stored name, else the catalogue's, else "Surah N"
    ArabicNameRole,  // empty for a surah outside the catalogue
    InCatalogRole,
  };

  explicit QuranBookmarkModel(QObject* parent = nullptr);
  ~QuranBookmarkModel() override;

  // Hands in the store's services (none: nothing is loaded or saved) and
  // loads the stored list. `haptics` may be null (no pulses).
  void setStore(PreferenceStore* prefs, PreferenceUploadHook* upload, Haptics* haptics);

  const QList<QuranBookmark>& bookmarks() const { return bookmarks_.rows(); }

  Q_INVOKABLE bool isBookmarked(int surah, int verse) const;
  Q_INVOKABLE QList<int> versesOf(int surah) const;
  Q_INVOKABLE void toggle(int surah, int verse);
  Q_INVOKABLE void remove(int surah, int verse);
  // The floating bookmark button: toggles the verse, gives one tap pulse and
  // returns the snack bar's text, decided from what the store did: added,
  // removed, or nothing saved (then the text says so).
  Q_INVOKABLE QString toggleCurrentVerse(int surah, int verse);
  // Adds a bookmark unless that verse has one (the reader guide's).
  Q_INVOKABLE void addIfAbsent(int surah, int verse);
  Q_INVOKABLE void reload();

 signals:
  // A bookmark change the user made could not be stored (the text says which).
  void notSaved(const QString& text);
  // After every change of the list, whatever rows it touched.
  void bookmarksChanged();

 private:
  // True when added, false when removed, none when nothing was saved.
  std::optional<bool> toggleStored(int surah, int verse);
  // Takes the list the store now holds, as row inserts and removals where
  // it differs by those alone.
  void take(QList<QuranBookmark> next);

  std::unique_ptr<QuranBookmarkStore> store_;
  QPointer<Haptics> haptics_;
  RowList<QuranBookmark> bookmarks_;
};

// The bookmarked verses of one surah, and whether one verse of it is
// bookmarked, kept up to date with the bookmark model: what a verse
// paragraph marks and what the floating bookmark button shows.
class QuranBookmarkMarks : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(kaltor::QuranBookmarkModel* model READ model WRITE setModel NOTIFY modelChanged FINAL)
  Q_PROPERTY(int surahNumber READ surahNumber WRITE setSurahNumber NOTIFY surahNumberChanged FINAL)
  Q_PROPERTY(int verse READ verse WRITE setVerse NOTIFY verseChanged FINAL)
  Q_PROPERTY(QList<int> verses READ verses NOTIFY versesChanged FINAL)
  Q_PROPERTY(bool marked READ marked NOTIFY markedChanged FINAL)

 public:
  explicit QuranBookmarkMarks(QObject* parent = nullptr) : QObject(parent) {}

  QuranBookmarkModel* model() const { return model_; }
  void setModel(QuranBookmarkModel* model);
  int surahNumber() const { return surahNumber_; }
  void setSurahNumber(int surah);
  int verse() const { return verse_; }
  void setVerse(int verse);
  QList<int> verses() const { return verses_; }
  bool marked() const { return marked_; }

 signals:
  void modelChanged();
  void surahNumberChanged();
  void verseChanged();
  void versesChanged();
  void markedChanged();

 private:
  void update();

  QPointer<QuranBookmarkModel> model_;
  QMetaObject::Connection connection_;
  int surahNumber_ = 0;
  int verse_ = 0;
  QList<int> verses_;
  bool marked_ = false;
};

}  // namespace kaltor
