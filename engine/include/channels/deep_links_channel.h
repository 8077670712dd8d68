// The deep-links channel: its name and its two methods, shared by the
// plug-in and the application's client.
//   getInitialLink -> the link the program was started with (a text), null,
//                     or the refusal map when that link was refused.
//   nextLink       -> the next link handed over by a later start (a text), or
//                     the refusal map when that start's link was refused;
//                     answered when one arrives (a long poll).
// The refusal map is {kRefused: kTooLong}: the link was longer than the
// plug-in takes.
#pragma once

#include <QString>

namespace ui::channels::deep_links {

inline const QString kName = QStringLiteral("kaltor/deep_links");

inline const QString kGetInitialLink = QStringLiteral("getInitialLink");
inline const QString kNextLink = QStringLiteral("nextLink");

inline const QString kRefused = QStringLiteral("refused");
inline const QString kTooLong = QStringLiteral("tooLong");

}  // namespace ui::channels::deep_links
