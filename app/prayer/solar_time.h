// The sun's transit and the moments it passes given altitudes on one UT date,
// by Meeus's rising/transit/setting method (chapter 15) with the solar
// coordinates of the previous, current and next day.
#pragma once

#include <QDate>

#include "prayer/solar_coordinates.h"

namespace kaltor {

class SolarTime {
 public:
  // `date` is a UT calendar date; latitude and longitude in degrees
  // (longitude positive east).
  SolarTime(QDate date, double latitude, double longitude);

  // Hours after 0h UT of the date; may lie outside [0, 24).
  double transit() const { return transit_; }
  double sunrise() const { return sunrise_; }
  double sunset() const { return sunset_; }

  // The hours at which the sun's centre is at `altitude` degrees before
  // (afterTransit false) or after the transit, within half a day of it. NaN
  // when the sun does not pass that altitude on that side of the transit.
  double hourAngle(double altitude, bool afterTransit) const;
  // The sun's altitude in degrees at the transit (geometric, of its centre).
  double noonAltitude() const;
  // Asr: the afternoon moment at which a shadow is `shadowLength` times an
  // object's height plus its noon shadow (its shadow at the transit). NaN
  // when the sun does not rise above the horizon at noon or does not sink to
  // that altitude.
  double afternoon(double shadowLength) const;

  const SolarCoordinates& observed() const { return observed_; }

 private:
  double approximateTransit() const;
  // The sun's altitude in degrees at the fraction `m` of the day, with the
  // coordinates interpolated to that moment.
  double altitudeAt(double m) const;

  double latitude_;
  double longitude_;
  SolarCoordinates prev_;
  SolarCoordinates observed_;
  SolarCoordinates next_;
  double approxTransit_ = 0;  // fraction of a day
  double transit_ = 0;
  double sunrise_ = 0;
  double sunset_ = 0;
};

}  // namespace kaltor
