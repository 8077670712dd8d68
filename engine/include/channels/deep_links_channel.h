// The deep-links channel: its name and its two methods, shared by the
// plug-in and the application's client.
//   getInitialLink -> the link the program was started with (a text), or null.
//   nextLink       -> the next link handed over by a later start (a text);
//                     answered when one arrives (a long poll).
#pragma once

#include <QString>

namespace ui::channels::deep_links {

inline const QString kName = QStringLiteral("kaltor/deep_links");

inline const QString kGetInitialLink = QStringLiteral("getInitialLink");
inline const QString kNextLink = QStringLiteral("nextLink");

}  // namespace ui::channels::deep_links
