// State of the home screen: the shown section (one of the four
// destinations), the first-section rules, the stored choice under
// `athkaar_selected_type`, the rail's collapsed flag and the surah request
// handed to the Quran section.
#pragma once

#include "content/athkaar_type.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace kaltor {

class PreferenceStore;

class MainScreenController : public QObject, public QQmlParserStatus {
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(int section READ sectionValue NOTIFY sectionChanged FINAL)
  Q_PROPERTY(bool railCollapsed READ railCollapsed WRITE setRailCollapsed NOTIFY railCollapsedChanged FINAL)
  Q_PROPERTY(QString pendingSurahFile READ pendingSurahFile NOTIFY pendingSurahFileChanged FINAL)
  Q_PROPERTY(bool hasSurahExit READ hasSurahExit NOTIFY pendingSurahFileChanged FINAL)
  Q_PROPERTY(QVariant tab READ tab WRITE setTab NOTIFY routeArgsChanged FINAL)
  Q_PROPERTY(QVariant tutorial READ tutorial WRITE setTutorial NOTIFY routeArgsChanged FINAL)
  Q_PROPERTY(QVariant surahNumber READ surahNumber WRITE setSurahNumber NOTIFY routeArgsChanged FINAL)
  // The platform's keys of the system back action (QKeySequence::Back).
  Q_PROPERTY(QVariantList backKeys READ backKeys CONSTANT FINAL)
 public:
  static constexpr const char* kSelectedKey = "athkaar_selected_type";
  // The asset file name (without "assets/txt/") of a surah number; none when no surah has it.
  using SurahLookup = std::function<std::optional<QString>(int)>;

  explicit MainScreenController(QObject* parent = nullptr);

  // Services; from the application root when created in QML.
  void setServices(PreferenceStore* prefs, SurahLookup surahLookup);

  // Chooses the first section: the route's surah, else its tab (a
  // destination), else the stored section. A section chosen from the route
  // is not stored.
  Q_INVOKABLE void start();

  // A destination was tapped: clears the surah request unless it is Read
  // Quran, shows it and stores it (also when it was already shown).
  Q_INVOKABLE void selectSection(int section);
  // A guide shows a destination: clears the surah request, stores nothing.
  Q_INVOKABLE void showSectionForGuide(int section);
  // The athkaar section asks to open a surah request in the Quran section.
  Q_INVOKABLE void openSurahFromAthkaar(const QString& request);
  // The reader's back left the surah opened from the athkaar section.
  Q_INVOKABLE void exitSurah();
  Q_INVOKABLE void toggleRail() { setRailCollapsed(!railCollapsed_); }
  static QVariantList backKeys();

  // The stored destination mapped to one of the four (categories give
  // Athkaar, Kibla gives Prayer Times, anything else Athkaar).
  AthkaarType storedSection() const;
  static AthkaarType destinationFor(std::optional<AthkaarType> stored);

  AthkaarType section() const { return section_; }
  int sectionValue() const { return static_cast<int>(section_); }
  bool railCollapsed() const { return railCollapsed_; }
  void setRailCollapsed(bool collapsed);
  QString pendingSurahFile() const { return pendingSurahFile_; }
  bool hasSurahExit() const { return !pendingSurahFile_.isEmpty(); }

  QVariant tab() const { return tab_; }
  void setTab(const QVariant& v);
  QVariant tutorial() const { return tutorial_; }
  void setTutorial(const QVariant& v);
  QVariant surahNumber() const { return surahNumber_; }
  void setSurahNumber(const QVariant& v);

  void classBegin() override {}
  void componentComplete() override;

 signals:
  void sectionChanged();
  void railCollapsedChanged();
  void pendingSurahFileChanged();
  void routeArgsChanged();

 private:
  void setSection(AthkaarType section);
  void setPendingSurahFile(const QString& file);
  void saveSelectedSection(AthkaarType section);

  PreferenceStore* prefs_ = nullptr;
  SurahLookup surahLookup_;
  AthkaarType section_ = AthkaarType::athkaar;
  bool railCollapsed_ = false;
  bool started_ = false;
  QString pendingSurahFile_;
  QVariant tab_;
  QVariant tutorial_;
  QVariant surahNumber_;
};

}  // namespace kaltor
