/*
 * Turns three inputs, the theme mode, the platform's dark setting and the text scale, into the
 * colours and fonts of the interface. Colours are not stored: a getter works its value out on each
 * call, mostly through pick(), which asks dark(), so a setter only has to store its input and emit
 * darkChanged for bindings to read the colours again. Fonts go from a role name through findRole()
 * to scaledFont(), the one place where scaling and rounding happen. accentOn(), mutedOn() and
 * isDarkSurface() stand apart, as they judge the colour passed in and ignore the theme.
 */
#include "shell/app_theme.h"

#include "shell/engine_singleton.h"
#include "shell/platform_appearance.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <algorithm>
#include <cmath>

namespace kaltor {

namespace {
// Sizes and letter spacings are in pixels before scaling; lineHeight is a factor, with 0 for a
// role that sets none.
struct RoleSpec {
  const char* name;
  int weight;
  double size;
  double spacing;
  double lineHeight;
};
// The bodyMedium entry must stay: the fallbacks below look it up and dereference the result
// without a test. The three body line heights are repeated as constants in the header's getters,
// so change both together.
constexpr RoleSpec kRoles[] = {
    {"displayLarge", 400, 57, -0.25, 0}, {"displayMedium", 400, 45, 0, 0},    {"displaySmall", 400, 36, 0, 0},
    {"headlineLarge", 400, 32, 0, 0},    {"headlineMedium", 400, 28, 0, 0},   {"headlineSmall", 400, 24, 0, 0},
    {"titleLarge", 500, 22, 0, 0},       {"titleMedium", 500, 16, 0.15, 0},   {"titleSmall", 500, 14, 0.1, 0},
    {"bodyLarge", 400, 16, 0.5, 1.5},    {"bodyMedium", 400, 14, 0.25, 1.43}, {"bodySmall", 400, 12, 0.4, 1.33},
    {"labelLarge", 500, 14, 0.1, 0},     {"labelMedium", 500, 12, 0.5, 0},    {"labelSmall", 500, 11, 0.5, 0},
};
// The match is exact and case-sensitive, so "BodyMedium" gives null. The pointer refers to the
// constant table and stays valid for the whole run.
const RoleSpec* findRole(const QString& name) {
  for (const RoleSpec& r : kRoles) {
    if (name == QLatin1String(r.name)) return &r;
  }
  return nullptr;
}
}  // namespace

AppTheme::AppTheme(QObject* parent) : QObject(parent) {}

AppTheme* AppTheme::create(QQmlEngine* qml, QJSEngine*) { return engineSingleton<AppTheme>(qml); }

// The platform setting counts only in System mode; an explicit mode overrides it.
bool AppTheme::dark() const {
  return themeMode_ == ThemeModeNotifier::Dark || (themeMode_ == ThemeModeNotifier::System && systemDark_);
}

// A mode outside the enum's range is ignored. The signal is sent even when dark() keeps its value,
// as in going from System on a dark platform to Dark, because the themeMode property notifies
// through it too.
void AppTheme::setThemeMode(ThemeModeNotifier::Mode mode) {
  if (mode < ThemeModeNotifier::System || mode > ThemeModeNotifier::Dark || mode == themeMode_) return;
  themeMode_ = mode;
  emit darkChanged();
}

// Stored under an explicit mode as well, so a return to System finds the platform's latest
// setting.
void AppTheme::setSystemDark(bool dark) {
  if (dark == systemDark_) return;
  systemDark_ = dark;
  emit darkChanged();
}

void AppTheme::setTextScale(double scale) {
  const double clamped = clampTextScale(scale);
  // Compared after clamping: with the header's range of 0.8 to 1.2, a scale of 1.5 is stored as
  // 1.2 and a following 2.0 emits nothing.
  if (clamped == textScale_) return;
  textScale_ = clamped;
  emit textScaleChanged();
}

QFont AppTheme::scaledFont(int weight, double size, double letterSpacing, double scale) const {
  QFont f(fontFamily());
  // Pixel sizes are whole numbers and must be above 0, hence the rounding and the floor of 1.
  // bodyMedium at scale 1.2 gives 14 * 1.2 = 16.8, so 17 pixels, while its letter spacing stays
  // fractional at 0.25 * 1.2 = 0.3.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(size * scale))));
  f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 100, 900)));
  if (letterSpacing != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing * scale);
  return f;
}

QFont AppTheme::textStyle(int weight, double size, double letterSpacing) const {
  return scaledFont(weight, size, letterSpacing, textScale_);
}

QFont AppTheme::roleFont(const QString& role, double textScale) const {
  const RoleSpec* r = findRole(role);
  if (!r) r = findRole(QStringLiteral("bodyMedium"));
  return scaledFont(r->weight, r->size, r->spacing, clampTextScale(textScale));
}

// Unlike roleFont(), an unknown name does not fall back to bodyMedium's 1.43 but gives 0, the same
// as a role without a line height.
double AppTheme::roleLineHeight(const QString& role) const {
  const RoleSpec* r = findRole(role);
  return r ? r->lineHeight : 0;
}

// Strings of eight digits put the opacity first (#AARRGGBB): "#4D000000" is black at 77/255, about
// 30%. The parameter `dark` hides the method of that name, hence this->dark().
QColor AppTheme::pick(const char* light, const char* dark) const {
  return QColor(QString::fromLatin1(this->dark() ? dark : light));
}

QColor AppTheme::pick(const QColor& light, const QColor& dark) const { return this->dark() ? dark : light; }

QColor AppTheme::primary() const { return pick("#2196F3", "#64B5F6"); }
QColor AppTheme::onPrimary() const { return pick("#FFFFFF", "#212121"); }
QColor AppTheme::secondary() const { return pick("#03A9F4", "#4FC3F7"); }
QColor AppTheme::onSecondary() const { return pick("#FFFFFF", "#FFFFFF"); }
QColor AppTheme::tertiary() const { return pick("#00BCD4", "#00BCD4"); }
QColor AppTheme::onTertiary() const { return pick("#FFFFFF", "#212121"); }
QColor AppTheme::error() const { return pick("#F44336", "#F44336"); }
QColor AppTheme::success() const { return pick("#4CAF50", "#4CAF50"); }
QColor AppTheme::onError() const { return pick("#FFFFFF", "#FFFFFF"); }
QColor AppTheme::surface() const { return pick("#FFFFFF", "#121212"); }
QColor AppTheme::onSurface() const { return pick("#212121", "#E1E1E1"); }
QColor AppTheme::surfaceContainerHighest() const { return pick("#F5F5F5", "#1E1E1E"); }
QColor AppTheme::onSurfaceVariant() const { return pick("#757575", "#B0B0B0"); }
QColor AppTheme::outline() const { return pick("#BDBDBD", "#8C8C8C"); }
QColor AppTheme::shadow() const { return pick("#1A000000", "#4D000000"); }
QColor AppTheme::scrim() const { return pick("#33000000", "#4D000000"); }
QColor AppTheme::inverseSurface() const { return pick("#424242", "#EEEEEE"); }
QColor AppTheme::onInverseSurface() const { return pick("#FFFFFF", "#212121"); }
// The primary pair swapped, since inverseSurface is dark in the light theme and light in the dark
// one.
QColor AppTheme::inversePrimary() const { return pick("#64B5F6", "#2196F3"); }
QColor AppTheme::background() const { return pick("#FFFFFF", "#121212"); }
QColor AppTheme::onBackground() const { return pick("#000000", "#FFFFFF"); }
QColor AppTheme::accent() const { return pick("#2196F3", "#64B5F6"); }
QColor AppTheme::muted() const { return pick("#757575", "#B0B0B0"); }

namespace {
// HSL lightness is the mean of the largest and smallest channel: #1976D2 gives (210 + 25) / 2 /
// 255, about 0.46, and counts as dark. Opacity plays no part, so a fully transparent black is dark
// too.
bool isDarkBackground(const QColor& background) { return background.toHsl().lightnessF() < 0.5; }
}  // namespace

// The two values are those of accent(), and mutedOn() uses those of muted(); a change to one pair
// belongs in the other.
QColor AppTheme::accentOn(const QColor& background) const {
  return QColor(isDarkBackground(background) ? "#64B5F6" : "#2196F3");
}
QColor AppTheme::mutedOn(const QColor& background) const {
  return QColor(isDarkBackground(background) ? "#B0B0B0" : "#757575");
}
bool AppTheme::isDarkSurface(const QColor& background) const { return isDarkBackground(background); }
QColor AppTheme::textColor() const { return pick("#212121", "#E1E1E1"); }
QColor AppTheme::appBarBackground() const { return pick("#2196F3", "#121212"); }
QColor AppTheme::appBarForeground() const { return pick("#FFFFFF", "#E1E1E1"); }
QColor AppTheme::cardColor() const { return pick("#FFFFFF", "#1E1E1E"); }
QColor AppTheme::inputFill() const { return pick("#FAFAFA", "#1E1E1E"); }
QColor AppTheme::inputBorder() const { return pick("#E0E0E0", "#8C8C8C"); }
QColor AppTheme::inputLabel() const { return pick("#757575", "#B0B0B0"); }
QColor AppTheme::inputHint() const { return pick("#BDBDBD", "#666666"); }
QColor AppTheme::divider() const { return pick("#E0E0E0", "#8C8C8C"); }
QColor AppTheme::iconColor() const { return pick("#212121", "#E1E1E1"); }
QColor AppTheme::gradientStart() const { return pick("#2196F3", "#0D47A1"); }
QColor AppTheme::gradientMiddle() const { return pick("#21CBF3", "#1976D2"); }
QColor AppTheme::gradientEnd() const { return pick("#00BCD4", "#2196F3"); }
// Quran reader.
QColor AppTheme::appBarAccent() const { return pick("#FFFFFF", "#64B5F6"); }
QColor AppTheme::floatingLabelBackground() const { return pick("#CCFFFFFF", "#CC000000"); }
QColor AppTheme::onSwatch() const { return pick("#FFFFFF", "#FFFFFF"); }

int AppTheme::roleWeight(const QString& role) const {
  const RoleSpec* r = findRole(role);
  // For an unknown name this is bodyMedium's 400.
  return r ? r->weight : findRole(QStringLiteral("bodyMedium"))->weight;
}

double AppTheme::roleSize(const QString& role) const {
  const RoleSpec* r = findRole(role);
  return r ? r->size : findRole(QStringLiteral("bodyMedium"))->size;
}

double AppTheme::roleLetterSpacing(const QString& role) const {
  const RoleSpec* r = findRole(role);
  return r ? r->spacing : findRole(QStringLiteral("bodyMedium"))->spacing;
}

// Athkaar and duas screens.
namespace {
// `rgb` (#RRGGBB) at an opacity between 0 and 1.
QColor withAlpha(const char* rgb, double alpha) {
  QColor c(QString::fromLatin1(rgb));
  c.setAlphaF(static_cast<float>(alpha));
  return c;
}
}  // namespace
QColor AppTheme::mutedText() const { return pick("#757575", "#C4C4C4"); }
QColor AppTheme::selection() const { return pick("#2196F3", "#0D47A1"); }
QColor AppTheme::onSelection() const { return pick("#FFFFFF", "#FFFFFF"); }
QColor AppTheme::onGradient() const { return pick("#FFFFFF", "#FFFFFF"); }
// The dark fill is translucent and lets what lies beneath show through, while the light one is
// opaque; the next three colours follow the same pattern.
QColor AppTheme::subtleFill() const { return dark() ? withAlpha("#121212", 0.5) : QColor(0xF5, 0xF5, 0xF5); }
QColor AppTheme::badgeFill() const { return dark() ? withAlpha("#121212", 0.5) : QColor(0xEE, 0xEE, 0xEE); }
QColor AppTheme::placeholderFill() const { return dark() ? withAlpha("#121212", 0.4) : QColor(0xEE, 0xEE, 0xEE); }
QColor AppTheme::paneDivider() const { return dark() ? withAlpha("#C4C4C4", 0.15) : QColor(0xEE, 0xEE, 0xEE); }
QColor AppTheme::emptyIcon() const { return pick("#BDBDBD", "#C4C4C4"); }
QColor AppTheme::errorSnackBar() const { return pick("#D32F2F", "#D32F2F"); }
QColor AppTheme::busyVeil() const { return withAlpha("#000000", 0.1); }
// 0x12 in each channel is also the dark surface, so in both themes this is the surface colour at
// 80% opacity.
QColor AppTheme::counterBar() const {
  QColor c = dark() ? QColor(0x12, 0x12, 0x12) : surface();
  c.setAlphaF(0.8f);
  return c;
}
QColor AppTheme::counterBarBorder() const { return dark() ? withAlpha("#8C8C8C", 0.3) : QColor(0xEE, 0xEE, 0xEE); }
// Prayer and account screens.
QColor AppTheme::dimmedContent() const { return pick("#BDBDBD", "#757575"); }
QColor AppTheme::inactiveIndicator() const { return pick("#E0E0E0", "#616161"); }
QColor AppTheme::errorStateIcon() const { return pick("#757575", "#E1E1E1"); }
QColor AppTheme::brand() const { return pick("#2196F3", "#2196F3"); }
QColor AppTheme::onBrand() const { return pick("#FFFFFF", "#FFFFFF"); }
QColor AppTheme::warning() const { return pick("#FF9800", "#FF9800"); }
QColor AppTheme::caution() const { return pick("#FFA000", "#FFD54F"); }
// Channels run from 0 to 1 here: the dark value is about #FF6F00 at 35% opacity, the light one
// about #FFF8E1 at 90%.
QColor AppTheme::cautionContainer() const {
  return dark() ? QColor::fromRgbF(1, 0.435f, 0, 0.35f) : QColor::fromRgbF(1, 0.973f, 0.882f, 0.9f);
}
// The same in both themes; showing it only in the light one is up to the caller.
QColor AppTheme::cardBorder() const { return QColor::fromRgbF(0, 0, 0, 0.06f); }
QColor AppTheme::accentSoft() const { return pick("#90CAF9", "#64B5F6"); }
QColor AppTheme::compassTick() const { return pick("#E0E0E0", "#BDBDBD"); }
QColor AppTheme::compassNorth() const { return pick("#FFB74D", "#FFCC80"); }
// Opacity is given out of 255: 204 is 80% and 222 about 87%. The intercardinal marks are fainter,
// at about 45% and 55%.
QColor AppTheme::compassCardinal() const { return QColor(255, 255, 255, dark() ? 204 : 222); }
QColor AppTheme::compassIntercardinal() const { return QColor(255, 255, 255, dark() ? 115 : 140); }

// ---- shellui: the shell's screens and shared elements ----------------

namespace {
// The opacity must lie between 0 and 1; QColor::fromRgbF gives an invalid colour outside that
// range.
QColor white(double alpha) { return QColor::fromRgbF(1, 1, 1, static_cast<float>(alpha)); }
QColor black(double alpha) { return QColor::fromRgbF(0, 0, 0, static_cast<float>(alpha)); }
// `color` at an opacity between 0 and 1.
QColor translucent(QColor color, double alpha) {
  // Replaces the opacity the colour had rather than multiplying it; the parameter is a copy, so
  // the caller's colour is unchanged.
  color.setAlphaF(static_cast<float>(alpha));
  return color;
}
}  // namespace

QColor AppTheme::disabledGradientStart() const { return pick("#BDBDBD", "#BDBDBD"); }
QColor AppTheme::disabledGradientEnd() const { return pick("#9E9E9E", "#9E9E9E"); }
QColor AppTheme::brandMark() const { return pick("#2196F3", "#2196F3"); }
QColor AppTheme::brandDiscCentre() const { return white(0.9); }
QColor AppTheme::brandDiscMiddle() const { return white(0.7); }
QColor AppTheme::brandDiscEdge() const { return white(0.3); }
QColor AppTheme::brandDiscShadow() const { return pick("#4D000000", "#4D000000"); }
QColor AppTheme::onGradientVariant() const { return white(0.9); }
QColor AppTheme::onGradientMuted() const { return white(0.7); }
QColor AppTheme::gradientHover() const { return white(0.1); }
QColor AppTheme::gradientPressed() const { return white(0.24); }
QColor AppTheme::gradientSheen() const { return white(0.3); }
// Follows gradientStart(), so a new start colour changes the shadow with it.
QColor AppTheme::gradientShadow() const { return translucent(gradientStart(), 0.3); }
QColor AppTheme::guideScrim() const { return black(0.7); }
QColor AppTheme::guideCard() const { return pick("#FFFFFF", "#1E1E2E"); }
QColor AppTheme::guideCardShadow() const { return black(0.25); }
QColor AppTheme::glassShadow() const { return pick(black(0.1), black(0.3)); }
QColor AppTheme::glassFillStart() const { return pick(white(26.0 / 255), black(26.0 / 255)); }
QColor AppTheme::glassFillEnd() const { return pick(white(0.5), black(0.5)); }
QColor AppTheme::glassTint() const { return pick(white(0.1), black(0.1)); }
// The reverse of the fill's pairing: black on the white glass of the light theme, white on the
// black glass of the dark one, so that the edge stands out.
QColor AppTheme::glassBorder() const { return pick(black(0.1), white(0.2)); }
QColor AppTheme::navBarShadow() const { return pick(black(0.08), black(0.4)); }
QColor AppTheme::navRailBackground() const { return translucent(surface(), 0.95); }
QColor AppTheme::navIndicator() const { return translucent(accent(), dark() ? 0.2 : 0.12); }
QColor AppTheme::navRailSelection() const { return translucent(accent(), 0.15); }
QColor AppTheme::navHover() const { return translucent(muted(), 0.1); }
QColor AppTheme::dialogScrim() const { return black(0.54); }
QColor AppTheme::dialogBackground() const { return dark() ? surfaceContainerHighest() : surface(); }
// Darker in the light theme, lighter in the dark one (a factor below 100).
QColor AppTheme::cardHover() const { return cardColor().darker(dark() ? 90 : 103); }
// darker() divides the brightness by factor / 100. The white light card goes from 255 to about 241
// at 106; the dark card's 30 rises to about 37 at 80. Both factors are twice as far from 100 as
// those of cardHover(), so a press shows more strongly than a hover.
QColor AppTheme::cardPressed() const { return cardColor().darker(dark() ? 80 : 106); }
QColor AppTheme::onStatus() const { return pick("#FFFFFF", "#FFFFFF"); }
QColor AppTheme::legalText() const { return pick("#424242", "#E0E0E0"); }
QColor AppTheme::emptyStateIcon() const { return translucent(onSurface(), 0.4); }

}  // namespace kaltor
