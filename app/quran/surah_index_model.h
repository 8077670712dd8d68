// The surah index as a list: the 114 surahs in order with a juz header
// before every surah whose verse 1 lies in another juz than the previous
// surah's, and the search over it. The rows are made once; a keystroke of
// the search only changes which of them show.
#pragma once

#include "quran/surah_index.h"
#include "shell/counted_list_model.h"
#include "shell/row_list.h"

#include <QtQml/qqmlregistration.h>
#include <QSortFilterProxyModel>

namespace kaltor {

class SurahIndexModel : public kaltor::CountedListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by QuranScreenController")
 public:
  enum Role {
    HeaderRole = Qt::UserRole + 1,  // a juz header, not a surah
    JuzRole,                        // headers: the juz of the surahs below
    JuzNameRole,
    FirstRole,   // the first row of the whole index
    NumberRole,  // surahs: number, names, verse count
    DisplayNameRole,
    ArabicNameRole,
    VerseCountRole,
    DividerAboveRole,  // surahs: the row above in the whole index is a surah
  };

  explicit SurahIndexModel(QObject* parent = nullptr);

  const SurahIndexItem& at(int row) const { return items_.at(row); }
  // The surah's display name in lower case; empty for a header.
  const QString& lowerName(int row) const { return lowerNames_.at(row); }

 private:
  RowList<SurahIndexItem> items_;
  QList<QString> lowerNames_;  // per row; empty for headers
};

// The rows to show for the search text: every row while not searching,
// else the surahs alone (no headers) whose display name (lower case) or
// number contains the text trimmed and lower-cased.
class SurahIndexFilter : public QSortFilterProxyModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by QuranScreenController")
  Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged FINAL)
  Q_PROPERTY(bool searching READ searching NOTIFY searchTextChanged FINAL)
  Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
  Q_PROPERTY(bool noMatch READ noMatch NOTIFY countChanged FINAL)
 public:
  explicit SurahIndexFilter(QObject* parent = nullptr);

  QString searchText() const { return searchText_; }
  void setSearchText(const QString& text);
  bool searching() const { return !query_.isEmpty(); }
  int count() const { return rowCount(); }
  bool noMatch() const { return searching() && rowCount() == 0; }

 signals:
  void searchTextChanged();
  void countChanged();

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  SurahIndexModel index_;
  QString searchText_;
  QString query_;  // trimmed and lower-cased
};

}  // namespace kaltor
