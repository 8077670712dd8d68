// Window-width tests: narrow below 1100, desktop 1024 up to 1440, large
// desktop from 1440. The tablet band (1100 up to 1024) is empty.
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QVariant>

namespace kaltor {

// Holds the width limits and the tests on them, for C++ as static functions and for QML as
// invokable wrappers and constant properties. The object has no state, so each answer depends only
// on the arguments.
class Breakpoints : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(double wide READ wideLimit CONSTANT FINAL)
  Q_PROPERTY(double desktop READ desktopLimit CONSTANT FINAL)
  Q_PROPERTY(double largeDesktop READ largeDesktopLimit CONSTANT FINAL)
 public:
  static constexpr double kWide = 1100;
  static constexpr double kDesktop = 1024;
  static constexpr double kLargeDesktop = 1440;

  explicit Breakpoints(QObject* parent = nullptr) : QObject(parent) {}

  // Not the opposite of desktop: a width of 1050 passes both tests, while 1100 is no longer
  // narrow.
  static bool narrow(double width) { return width < kWide; }
  // Defined as the negation, so exactly one of the two holds for a width.
  static bool wideLayout(double width) { return !narrow(width); }
  // The upper limit is exclusive: 1439 is desktop and 1440 is large desktop, never both.
  static bool desktop(double width) { return width >= kDesktop && width < kLargeDesktop; }
  static bool largeDesktopWidth(double width) { return width >= kLargeDesktop; }
  static bool tablet(double width) { return width >= kWide && width < kDesktop; }
  // Large-desktop value (when given) from 1440; regular on desktop; tablet on
  // a tablet; compact when narrow; otherwise regular.
  static QVariant responsive(double width, const QVariant& regular, const QVariant& compact,
                             const QVariant& tabletValue, const QVariant& largeDesktopValue = {});

  // The wrappers forward to the static tests, so QML and C++ cannot disagree about a limit.
  Q_INVOKABLE bool isNarrow(double width) const { return narrow(width); }
  Q_INVOKABLE bool isWideLayout(double width) const { return wideLayout(width); }
  Q_INVOKABLE bool isDesktop(double width) const { return desktop(width); }
  Q_INVOKABLE bool isLargeDesktop(double width) const { return largeDesktopWidth(width); }
  Q_INVOKABLE bool isTablet(double width) const { return tablet(width); }
  // Leaving out largeDesktopValue passes an invalid QVariant, which responsive() treats as not
  // given; a width of 1500 then gets the regular value.
  Q_INVOKABLE QVariant responsiveValue(double width, const QVariant& regular, const QVariant& compact,
                                       const QVariant& tabletValue, const QVariant& largeDesktopValue = {}) const {
    return responsive(width, regular, compact, tabletValue, largeDesktopValue);
  }

  double wideLimit() const { return kWide; }
  double desktopLimit() const { return kDesktop; }
  double largeDesktopLimit() const { return kLargeDesktop; }
};

}  // namespace kaltor
