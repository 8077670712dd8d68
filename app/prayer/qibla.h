// The direction of the Kaaba and the compass arithmetic of the qibla finder.
#pragma once

#include <QString>

#include <optional>

namespace kaltor::qibla {

// Initial great-circle bearing in degrees from north, in [0, 360).
double bearing(double latitude, double longitude);

// Moves `smoothed` 15 % of the way towards `heading` along the shorter arc;
// the result is in [0, 360) (never -0 nor 360).
double smoothHeading(double smoothed, double heading);

// Angular distance between two directions, folded across north: 0..180.
double angularDistance(double a, double b);

// Aligned when both values are known and the folded distance is below 5.
bool isAligned(std::optional<double> lastHeading, double smoothedHeading, std::optional<double> qiblaBearing);

// "N", "NE", … "NW": sectors of 45 degrees centred on the eight points.
QString compassPointLabel(double heading);
// "NE 45°": the label and the heading rounded to a whole number.
QString headingText(double heading);
// "Qibla: 119.0°".
QString bearingText(std::optional<double> bearing);

}  // namespace kaltor::qibla
