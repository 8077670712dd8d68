// The location channel's name, shared by the plug-in and the application's
// client.
#pragma once

#include <QString>

namespace ui::channels::location {

inline const QString kName = QStringLiteral("kaltor/location");

}  // namespace ui::channels::location
