// The six colour schemes of the reader page.
#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace kaltor {

struct ReaderColorPreset {
  QString id;
  QString label;
  QColor textColor;        // verse text, header title
  QColor backgroundColor;  // the page
  QColor accentColor;      // basmala, ornament dividers
  QColor markerColor;      // verse-number markers
  QColor bookmarkColor;    // markers of bookmarked verses
};

class ReaderColorPresets {
 public:
  static const QList<ReaderColorPreset>& all();
  // "cream" is a retired id read as "ocean"; an unknown id gives "classic".
  static const ReaderColorPreset& byId(const QString& id);
  // The id a stored preset id is read as.
  static QString canonicalId(const QString& id);
};

}  // namespace kaltor
