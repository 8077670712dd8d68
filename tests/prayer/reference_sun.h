// A model of the sun for checking the prayer calculator, built on other
// formulas than the calculator's: the Earth's heliocentric longitude from the
// leading terms of the VSOP87 planetary theory (good to about a second of
// arc), nutation from the leading terms of the IAU 2000 series, the IAU 2006
// obliquity and sidereal time from the Earth rotation angle. Each moment is
// found by root-finding on the altitude of the sun's centre itself, with no
// interpolation between days.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace kaltor::test {

struct ApparentSun {
  double longitude = 0;       // apparent ecliptic longitude, degrees
  double rightAscension = 0;  // degrees
  double declination = 0;     // degrees
};

// The apparent sun at the Julian ephemeris day `jde` (terrestrial time).
ApparentSun apparentSunAt(double jde);
// Greenwich apparent sidereal time in degrees at the Julian day `jdUt` (UT).
double apparentSiderealTime(double jdUt);

// One place's sun. Moments are milliseconds since the epoch (UT), as doubles.
class ReferenceSun {
 public:
  ReferenceSun(double latitude, double longitude) : latitude_(latitude), longitude_(longitude) {}

  double latitude() const { return latitude_; }
  // Geometric altitude of the sun's centre in degrees.
  double altitudeAt(double ms) const;
  // Local hour angle in degrees, in [-180, 180).
  double hourAngleAt(double ms) const;
  // The upper transit (hour angle zero) nearest to `ms`.
  double transitNear(double ms) const;

  // A moment at which the altitude passes `target`.
  struct Crossing {
    double at = 0;      // ms
    double slope = 0;   // how fast the altitude changes there, degrees per minute, unsigned
    double margin = 0;  // how far the sun's nearer turning point lies past the target, degrees
  };
  // Where the sun rises through `target` within the half day before the
  // transit `transit`, or sinks through it within the half day after. None
  // when the altitudes at the transit and at the lower transit lie on the
  // same side of the target.
  std::optional<Crossing> rising(double transit, double target) const;
  std::optional<Crossing> setting(double transit, double target) const;

 private:
  struct Position {
    double altitude;     // degrees
    double hourAngle;    // degrees, [-180, 180)
    double declination;  // degrees
  };
  Position positionAt(double ms) const;
  std::optional<Crossing> crossing(double from, double to, double target) const;

  double latitude_;
  double longitude_;
  // The last few positions: a day's searches start from the same transits.
  struct Remembered {
    double ms;
    Position position;
  };
  mutable std::array<Remembered, 4> remembered_{};
  mutable size_t nextSlot_ = 0;
};

}  // namespace kaltor::test
