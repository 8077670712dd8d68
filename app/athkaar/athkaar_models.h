// The list models of the athkaar section: the category chips, the items of
// the shown category with each page's counter, and the recommended surahs.
#pragma once

#include "athkaar/athkaar_item.h"
#include "athkaar/athkaar_surah_entries.h"
#include "content/athkaar_type.h"

#include "shell/counted_list_model.h"
#include "shell/row_list.h"

#include <QtQml/qqmlregistration.h>
#include <QList>
#include <QPointer>

namespace kaltor {

class AthkaarCounter;

// The categories of the chip bar, in the order given.
class AthkaarCategoryModel : public kaltor::CountedListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the athkaar section")
 public:
  enum Role { TypeRole = Qt::UserRole + 1, KeyRole, LabelRole, IconRole };

  explicit AthkaarCategoryModel(QObject* parent = nullptr);

  // Resets the model only when the list differs.
  void setTypes(QList<AthkaarType> types);
  const QList<AthkaarType>& types() const { return types_.rows(); }

 private:
  RowList<AthkaarType> types_;
};

// The pages of the reader: one item per row with the counter of its card.
// A page that gets a fresh counter changes only its own row.
class AthkaarItemModel : public kaltor::CountedListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the athkaar reader")
 public:
  enum Role { TextRole = Qt::UserRole + 1, TranslationRole, RepeatRole, CounterRole };

  explicit AthkaarItemModel(QObject* parent = nullptr);

  // Replaces every row; `counters` holds one counter per item.
  void setItems(QList<AthkaarItem> items, const QList<AthkaarCounter*>& counters);
  // The card of `row` counts with `counter` from now on.
  void setCounter(int row, AthkaarCounter* counter);

  const AthkaarItem& itemAt(int row) const { return rows_.at(row).item; }
  AthkaarCounter* counterAt(int row) const;

 private:
  struct Row {
    AthkaarItem item;
    QPointer<AthkaarCounter> counter;
  };
  RowList<Row> rows_;
};

// The recommended surahs of the shown category that name a known surah.
class AthkaarSurahEntryModel : public kaltor::CountedListModel {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the athkaar reader")
 public:
  enum Role { EntryRole = Qt::UserRole + 1, LabelRole };

  explicit AthkaarSurahEntryModel(QObject* parent = nullptr);

  void setEntries(QList<AthkaarSurahEntry> entries) { entries_.reset(std::move(entries)); }
  const QList<AthkaarSurahEntry>& entries() const { return entries_.rows(); }

 private:
  RowList<AthkaarSurahEntry> entries_;
};

}  // namespace kaltor
