// What the guides may do to a section's screen. A section declares one
// `GuideHooks { section: GuideHooks.Quran }` and answers the signals it supports; the
// guides emit them and never touch the section's items. `guideData` carries
// what a guide reads from the section (the athkaar section's morning items).
// An action that could not be done calls fail(), which ends the running guide.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantMap>

class QQmlEngine;

namespace kaltor {

class GuideState;

class GuideHooks : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(Section section READ section WRITE setSection NOTIFY sectionChanged FINAL)
  Q_PROPERTY(QVariantMap guideData READ guideData WRITE setGuideData NOTIFY guideDataChanged FINAL)
 public:
  // The sections that have guides.
  enum Section { NoSection, Athkaar, Quran, Duas };
  Q_ENUM(Section)

  explicit GuideHooks(QObject* parent = nullptr) : QObject(parent) {}
  ~GuideHooks() override;

  // The live hooks of `section` in `engine`, or null.
  static GuideHooks* find(QQmlEngine* engine, Section section);
  // Registers hooks made outside QML (tests).
  void registerIn(QQmlEngine* engine);

  Section section() const { return section_; }
  void setSection(Section section);
  QVariantMap guideData() const { return guideData_; }
  void setGuideData(const QVariantMap& data);

  // The section could not do what a guide asked.
  Q_INVOKABLE void fail() { emit failed(); }

  void classBegin() override {}
  void componentComplete() override;

 signals:
  void sectionChanged();
  void guideDataChanged();
  void failed();

  // Athkaar section.
  void pagerTo(int index);
  // Quran section.
  void showBookmarksTab();
  void addBookmarkIfAbsent(int surah, int verse);
  void openSurah(int surah);
  void closeSurah();
  void openReaderSettings();
  void scrollReaderBy(qreal dy);
  void jumpReaderToTop();
  void startAutoscroll();
  void stopAutoscroll();
  void pickAutoscrollSpeed();
  // Duas section.
  void animateCategoryChips();
  void setFirstCardExpanded(bool expanded);
  void saveFirstCardToCollection();
  void setShowCollections(bool show);

 private:
  void unregister();
  QPointer<QQmlEngine> engine_;
  QPointer<GuideState> state_;
  Section section_ = NoSection;
  Section registered_ = NoSection;
  QVariantMap guideData_;
};

}  // namespace kaltor
