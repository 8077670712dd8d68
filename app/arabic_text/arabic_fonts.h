// The four Arabic font choices and the Arabic text style by font id.
#pragma once

#include "shell/choice_option.h"

#include <QtQml/qqmlregistration.h>
#include <QFont>
#include <QHash>
#include <QList>
#include <QObject>
#include <QRectF>
#include <QStringList>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class ArabicFonts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QQmlListProperty<kaltor::ArabicFontOption> options READ optionList CONSTANT FINAL)
  Q_PROPERTY(QStringList ids READ ids CONSTANT FINAL)
  Q_PROPERTY(int defaultWeight READ defaultWeight CONSTANT FINAL)
  Q_PROPERTY(double defaultLineHeight READ defaultLineHeight CONSTANT FINAL)
  Q_PROPERTY(QString defaultId READ defaultId CONSTANT FINAL)
 public:
  explicit ArabicFonts(QObject* parent);
  static ArabicFonts* create(QQmlEngine* qml, QJSEngine* js);

  static QStringList optionIds();
  static constexpr int kDefaultWeight = 500;
  static constexpr double kDefaultLineHeight = 1.9;

  // Reads the families of the bundled faces from the font manifest
  // ([{file, family, ...}]). The face that is none of the known families is
  // the one that stands in for MeQuran. Returns false when unreadable.
  bool loadManifest(const QString& manifestPath);
  // Sets the family used for one id (tests, or a loader that knows better).
  void setFamily(const QString& id, const QString& family);

  // The four choices, in the order offered; owned by this object.
  QList<ArabicFontOption*> options() const { return options_; }
  QQmlListProperty<ArabicFontOption> optionList() const { return constantListProperty(this, options_); }
  QStringList ids() const { return optionIds(); }
  int defaultWeight() const { return kDefaultWeight; }
  double defaultLineHeight() const { return kDefaultLineHeight; }
  QString defaultId() const { return QStringLiteral("me_quran"); }

  // The family of a font id; "me_quran" and any unknown id give MeQuran's.
  Q_INVOKABLE QString family(const QString& id) const;
  Q_INVOKABLE QString label(const QString& id) const;
  Q_INVOKABLE QFont font(const QString& id, double pixelSize, int weight = kDefaultWeight) const;
  // The families that stand in for the face of `id` where it lacks a
  // character: the Quranic default first, then the other offered faces.
  Q_INVOKABLE QStringList fallbackFamilies(const QString& id) const;
  Q_INVOKABLE bool isKnownId(const QString& id) const { return optionIds().contains(id); }

  // The box of the text's ink on one line, marks included, relative to the
  // line's top left (as in a plain one-line Text); empty for no ink.
  Q_INVOKABLE static QRectF inkRect(const QFont& font, const QString& text);

  // Whether the font's own face draws every character of the text. White
  // space and invisible format characters (such as the left-to-right mark)
  // are left out: no word is cut at them.
  static bool drawsText(const QFont& font, const QString& text);

 private:
  QHash<QString, QString> families_;
  QList<ArabicFontOption*> options_;
};

}  // namespace kaltor
