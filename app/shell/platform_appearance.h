// What the platform says about appearance: whether it prefers a dark scheme
// and its text scale. Qt 6.4 offers neither, so each platform is read here.
#pragma once

namespace kaltor {

class PlatformAppearance {
 public:
  virtual ~PlatformAppearance() = default;
  virtual bool prefersDark() const = 0;
  // The factor applied to a font size of 1.0; 1.0 when the platform reports none.
  virtual double textScaleFactor() const = 0;
};

// Linux: the desktop portal's colour-scheme setting when a session bus and
// the portal answer, else light; text scale 1.0. Windows: AppsUseLightTheme
// and Accessibility\TextScaleFactor from the user's registry.
class DesktopAppearance final : public PlatformAppearance {
 public:
  DesktopAppearance();
  bool prefersDark() const override { return dark_; }
  double textScaleFactor() const override { return scale_; }

 private:
  bool dark_ = false;
  double scale_ = 1.0;
};

// Fixed answers, for tests and for platforms without either setting.
class FixedAppearance final : public PlatformAppearance {
 public:
  explicit FixedAppearance(bool dark = false, double scale = 1.0) : dark_(dark), scale_(scale) {}
  bool prefersDark() const override { return dark_; }
  double textScaleFactor() const override { return scale_; }

 private:
  bool dark_;
  double scale_;
};

// The text scale given to screens: the platform factor clamped to 0.8..1.2;
// a factor that is not a finite positive number counts as no scaling.
double clampTextScale(double platformFactor);

}  // namespace kaltor
