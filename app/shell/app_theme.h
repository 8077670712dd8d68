// The light and dark themes: the colour scheme, the component colours and the
// Inter type scale. `dark` follows the theme mode and the platform scheme.
#pragma once

#include "shell/theme_mode_notifier.h"

#include <QtQml/qqmlregistration.h>
#include <QColor>
#include <QFont>
#include <QObject>

class QQmlEngine;
class QJSEngine;

namespace kaltor {

class AppTheme : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool dark READ dark NOTIFY darkChanged FINAL)
  Q_PROPERTY(kaltor::ThemeModeNotifier::Mode themeMode READ themeMode WRITE setThemeMode NOTIFY darkChanged FINAL)
  Q_PROPERTY(bool systemDark READ systemDark WRITE setSystemDark NOTIFY darkChanged FINAL)
  Q_PROPERTY(double textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged FINAL)
  Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY textScaleChanged FINAL)
  Q_PROPERTY(double bodyLargeLineHeight READ bodyLargeLineHeight CONSTANT FINAL)
  Q_PROPERTY(double bodyMediumLineHeight READ bodyMediumLineHeight CONSTANT FINAL)
  Q_PROPERTY(double bodySmallLineHeight READ bodySmallLineHeight CONSTANT FINAL)
  Q_PROPERTY(QColor primary READ primary NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor secondary READ secondary NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor tertiary READ tertiary NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor error READ error NOTIFY darkChanged FINAL)
  // Messages that report success (the account screens' green snack bars).
  Q_PROPERTY(QColor success READ success NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor onError READ onError NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor surface READ surface NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor onSurface READ onSurface NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor surfaceContainerHighest READ surfaceContainerHighest NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor onSurfaceVariant READ onSurfaceVariant NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor outline READ outline NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor shadow READ shadow NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor scrim READ scrim NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor inverseSurface READ inverseSurface NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor onInverseSurface READ onInverseSurface NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor inversePrimary READ inversePrimary NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor background READ background NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor onBackground READ onBackground NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor accent READ accent NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor muted READ muted NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor textColor READ textColor NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor appBarBackground READ appBarBackground NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor appBarForeground READ appBarForeground NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor cardColor READ cardColor NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor inputFill READ inputFill NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor inputBorder READ inputBorder NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor inputLabel READ inputLabel NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor inputHint READ inputHint NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor divider READ divider NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor iconColor READ iconColor NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor gradientStart READ gradientStart NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor gradientMiddle READ gradientMiddle NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor gradientEnd READ gradientEnd NOTIFY darkChanged FINAL)
  // Athkaar and duas screens.
  // Secondary texts and icons of the reading screens (their muted colour).
  Q_PROPERTY(QColor mutedText READ mutedText NOTIFY darkChanged FINAL)
  // The chosen tab, chip or entry, and the accent of dua cards and sheets.
  Q_PROPERTY(QColor selection READ selection NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor onSelection READ onSelection NOTIFY darkChanged FINAL)
  // Texts and icons on the blue gradient badges.
  Q_PROPERTY(QColor onGradient READ onGradient NOTIFY darkChanged FINAL)
  // Filled search fields, tab switches and unchosen chips.
  Q_PROPERTY(QColor subtleFill READ subtleFill NOTIFY darkChanged FINAL)
  // Count badges of unchosen entries and the loading placeholders' bars.
  Q_PROPERTY(QColor badgeFill READ badgeFill NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor placeholderFill READ placeholderFill NOTIFY darkChanged FINAL)
  // Dividers between panes.
  Q_PROPERTY(QColor paneDivider READ paneDivider NOTIFY darkChanged FINAL)
  // The large glyph of an empty list.
  Q_PROPERTY(QColor emptyIcon READ emptyIcon NOTIFY darkChanged FINAL)
  // Snack bars that report a failure.
  Q_PROPERTY(QColor errorSnackBar READ errorSnackBar NOTIFY darkChanged FINAL)
  // The veil over a view while an operation runs.
  Q_PROPERTY(QColor busyVeil READ busyVeil NOTIFY darkChanged FINAL)
  // The counter bar of an athkaar card and its top border.
  Q_PROPERTY(QColor counterBar READ counterBar NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor counterBarBorder READ counterBarBorder NOTIFY darkChanged FINAL)
  // ---- shellui: the shell's screens and shared elements ----------------
  // (Text and marks on the brand gradient: onGradient above.)
  // The two ends of the gradient button when it is disabled.
  Q_PROPERTY(QColor disabledGradientStart READ disabledGradientStart NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor disabledGradientEnd READ disabledGradientEnd NOTIFY darkChanged FINAL)
  // The glyph on the splash's white disc, the disc's three rings and its shadow.
  Q_PROPERTY(QColor brandMark READ brandMark NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor brandDiscCentre READ brandDiscCentre NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor brandDiscMiddle READ brandDiscMiddle NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor brandDiscEdge READ brandDiscEdge NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor brandDiscShadow READ brandDiscShadow NOTIFY darkChanged FINAL)
  // The splash's tagline and version line over the gradient.
  Q_PROPERTY(QColor onGradientVariant READ onGradientVariant NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor onGradientMuted READ onGradientMuted NOTIFY darkChanged FINAL)
  // The state layers of the gradient button: hovered or focused, pressed,
  // and the shimmer that sweeps it once; its coloured shadow.
  Q_PROPERTY(QColor gradientHover READ gradientHover NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor gradientPressed READ gradientPressed NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor gradientSheen READ gradientSheen NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor gradientShadow READ gradientShadow NOTIFY darkChanged FINAL)
  // The frosted card: its shadow, the two ends of its fill, the tint over the
  // fill and its border.
  Q_PROPERTY(QColor glassShadow READ glassShadow NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor glassFillStart READ glassFillStart NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor glassFillEnd READ glassFillEnd NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor glassTint READ glassTint NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor glassBorder READ glassBorder NOTIFY darkChanged FINAL)
  // Navigation (bottom bar and side rail): the bar's shadow, the rail's
  // translucent fill, the selected entry's pill in the bar and in the rail,
  // and a hovered entry.
  Q_PROPERTY(QColor navBarShadow READ navBarShadow NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor navRailBackground READ navRailBackground NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor navIndicator READ navIndicator NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor navRailSelection READ navRailSelection NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor navHover READ navHover NOTIFY darkChanged FINAL)
  // The dimmed page behind a dialog.
  Q_PROPERTY(QColor dialogScrim READ dialogScrim NOTIFY darkChanged FINAL)
  // A dialog's fill: raised off the page in the dark theme, where the page is
  // the surface.
  Q_PROPERTY(QColor dialogBackground READ dialogBackground NOTIFY darkChanged FINAL)
  // A card-like tile (settings) while hovered and while pressed.
  Q_PROPERTY(QColor cardHover READ cardHover NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor cardPressed READ cardPressed NOTIFY darkChanged FINAL)
  // Text on a snack bar that has a colour of its own (error, success).
  Q_PROPERTY(QColor onStatus READ onStatus NOTIFY darkChanged FINAL)
  // The body text of the legal pages.
  Q_PROPERTY(QColor legalText READ legalText NOTIFY darkChanged FINAL)
  // The icon of an empty section (its message is mutedText).
  Q_PROPERTY(QColor emptyStateIcon READ emptyStateIcon NOTIFY darkChanged FINAL)
  // Quran reader.
  // The accent on the app bar: the primary blue where the bar is not itself
  // blue, else the bar's foreground (the reader's "Juz N" line, waqf "on").
  Q_PROPERTY(QColor appBarAccent READ appBarAccent NOTIFY darkChanged FINAL)
  // The box of small labels floating over a page: white in the light theme,
  // black in the dark theme, at 80% opacity.
  Q_PROPERTY(QColor floatingLabelBackground READ floatingLabelBackground NOTIFY darkChanged FINAL)
  // A mark drawn on a colour swatch (the check on a waqf palette colour).
  Q_PROPERTY(QColor onSwatch READ onSwatch NOTIFY darkChanged FINAL)
  // Prayer and account screens.
  // Content that is over or out of play (a passed prayer, an open status dot).
  Q_PROPERTY(QColor dimmedContent READ dimmedContent NOTIFY darkChanged FINAL)
  // A filled mark or line that is not active (a passed dot, the ring's hour marks).
  Q_PROPERTY(QColor inactiveIndicator READ inactiveIndicator NOTIFY darkChanged FINAL)
  // The large glyph above an error message.
  Q_PROPERTY(QColor errorStateIcon READ errorStateIcon NOTIFY darkChanged FINAL)
  // The app's blue in both themes, and what is drawn on it.
  Q_PROPERTY(QColor brand READ brand NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor onBrand READ onBrand NOTIFY darkChanged FINAL)
  // Warnings (prayer not allowed now, the e-mail note).
  Q_PROPERTY(QColor warning READ warning NOTIFY darkChanged FINAL)
  // Hints that need the user's attention (compass calibration) and their card.
  Q_PROPERTY(QColor caution READ caution NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor cautionContainer READ cautionContainer NOTIFY darkChanged FINAL)
  // The thin border of a card in the light theme.
  Q_PROPERTY(QColor cardBorder READ cardBorder NOTIFY darkChanged FINAL)
  // A soft accent: the countdown ring's track, the compass's resting glow.
  Q_PROPERTY(QColor accentSoft READ accentSoft NOTIFY darkChanged FINAL)
  // The compass dial over its night-sky disc.
  Q_PROPERTY(QColor compassTick READ compassTick NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor compassNorth READ compassNorth NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor compassCardinal READ compassCardinal NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor compassIntercardinal READ compassIntercardinal NOTIFY darkChanged FINAL)
  // Guides: the dimmed window around the spotlight, the step card and its shadow.
  Q_PROPERTY(QColor guideScrim READ guideScrim NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor guideCard READ guideCard NOTIFY darkChanged FINAL)
  Q_PROPERTY(QColor guideCardShadow READ guideCardShadow NOTIFY darkChanged FINAL)
 public:
  explicit AppTheme(QObject* parent);
  static AppTheme* create(QQmlEngine* qml, QJSEngine* js);

  static constexpr const char* kFontFamily = "Inter";

  bool dark() const;
  ThemeModeNotifier::Mode themeMode() const { return themeMode_; }
  void setThemeMode(ThemeModeNotifier::Mode mode);
  bool systemDark() const { return systemDark_; }
  void setSystemDark(bool dark);
  double textScale() const { return textScale_; }
  void setTextScale(double scale);  // clamped to 0.8..1.2
  QString fontFamily() const { return QString::fromLatin1(kFontFamily); }

  // The interface text style: Inter with this weight (100..900), size and
  // letter spacing, scaled by the text scale.
  Q_INVOKABLE QFont textStyle(int weight, double size, double letterSpacing = 0) const;
  // A type-scale role by name ("bodyMedium", ...) at a text scale, for the
  // font of a control; bodyMedium for an unknown name. A binding passes
  // AppTheme.textScale, so that it follows the scale. Texts are AppText.
  Q_INVOKABLE QFont roleFont(const QString& role, double textScale) const;
  // Line-height factor of a role (0 when the role sets none).
  Q_INVOKABLE double roleLineHeight(const QString& role) const;
  // The accent and muted colours for drawing on `background`, chosen by
  // the background's own lightness rather than the theme's: a page with a
  // colour scheme of its own (the reader's) may be light in the dark theme.
  Q_INVOKABLE QColor accentOn(const QColor& background) const;
  Q_INVOKABLE QColor mutedOn(const QColor& background) const;
  // Whether controls drawn on `background` take the dark scheme.
  Q_INVOKABLE bool isDarkSurface(const QColor& background) const;

  double bodyLargeLineHeight() const { return 1.5; }
  double bodyMediumLineHeight() const { return 1.43; }
  double bodySmallLineHeight() const { return 1.33; }

  QColor primary() const;
  QColor onPrimary() const;
  QColor secondary() const;
  QColor onSecondary() const;
  QColor tertiary() const;
  QColor onTertiary() const;
  QColor error() const;
  QColor success() const;
  QColor onError() const;
  QColor surface() const;
  QColor onSurface() const;
  QColor surfaceContainerHighest() const;
  QColor onSurfaceVariant() const;
  QColor outline() const;
  QColor shadow() const;
  QColor scrim() const;
  QColor inverseSurface() const;
  QColor onInverseSurface() const;
  QColor inversePrimary() const;
  QColor background() const;
  QColor onBackground() const;
  QColor accent() const;
  QColor muted() const;
  QColor textColor() const;
  QColor appBarBackground() const;
  QColor appBarForeground() const;
  QColor cardColor() const;
  QColor inputFill() const;
  QColor inputBorder() const;
  QColor inputLabel() const;
  QColor inputHint() const;
  QColor divider() const;
  QColor iconColor() const;
  QColor gradientStart() const;
  QColor gradientMiddle() const;
  QColor gradientEnd() const;
  // Athkaar and duas screens.
  QColor mutedText() const;
  QColor selection() const;
  QColor onSelection() const;
  QColor onGradient() const;
  QColor subtleFill() const;
  QColor badgeFill() const;
  QColor placeholderFill() const;
  QColor paneDivider() const;
  QColor emptyIcon() const;
  QColor errorSnackBar() const;
  QColor busyVeil() const;
  QColor counterBar() const;
  QColor counterBarBorder() const;
  // ---- shellui: the shell's screens and shared elements
  QColor disabledGradientStart() const;
  QColor disabledGradientEnd() const;
  QColor brandMark() const;
  QColor brandDiscCentre() const;
  QColor brandDiscMiddle() const;
  QColor brandDiscEdge() const;
  QColor brandDiscShadow() const;
  QColor onGradientVariant() const;
  QColor onGradientMuted() const;
  QColor gradientHover() const;
  QColor gradientPressed() const;
  QColor gradientSheen() const;
  QColor gradientShadow() const;
  QColor glassShadow() const;
  QColor glassFillStart() const;
  QColor glassFillEnd() const;
  QColor glassTint() const;
  QColor glassBorder() const;
  QColor navBarShadow() const;
  QColor navRailBackground() const;
  QColor navIndicator() const;
  QColor navRailSelection() const;
  QColor navHover() const;
  QColor dialogScrim() const;
  QColor dialogBackground() const;
  QColor cardHover() const;
  QColor cardPressed() const;
  QColor onStatus() const;
  QColor legalText() const;
  QColor emptyStateIcon() const;
  // The type-scale role's weight, unscaled size and letter spacing, for
  // bindings that scale them with textScale (bodyMedium's for an unknown name).
  Q_INVOKABLE int roleWeight(const QString& role) const;
  Q_INVOKABLE double roleSize(const QString& role) const;
  Q_INVOKABLE double roleLetterSpacing(const QString& role) const;
  // Quran reader.
  QColor appBarAccent() const;
  QColor floatingLabelBackground() const;
  QColor onSwatch() const;
  // Prayer and account screens.
  QColor dimmedContent() const;
  QColor inactiveIndicator() const;
  QColor errorStateIcon() const;
  QColor brand() const;
  QColor onBrand() const;
  QColor warning() const;
  QColor caution() const;
  QColor cautionContainer() const;
  QColor cardBorder() const;
  QColor accentSoft() const;
  QColor compassTick() const;
  QColor compassNorth() const;
  QColor compassCardinal() const;
  QColor compassIntercardinal() const;
  // Guides.
  QColor guideScrim() const;
  QColor guideCard() const;
  QColor guideCardShadow() const;
 signals:
  void darkChanged();
  void textScaleChanged();

 private:
  QFont scaledFont(int weight, double size, double letterSpacing, double scale) const;
  QColor pick(const char* light, const char* dark) const;
  QColor pick(const QColor& light, const QColor& dark) const;
  ThemeModeNotifier::Mode themeMode_ = ThemeModeNotifier::System;
  bool systemDark_ = false;
  double textScale_ = 1.0;
};

}  // namespace kaltor
