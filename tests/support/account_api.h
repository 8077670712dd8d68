// The account service's API prefix: the path below the origin that every
// request of the account client (sign-in, profile, sync, data export, the
// version check) starts with. Stated here once for the tests, not read from
// the code under test, so a change of the prefix in the code fails them.
#pragma once

#include <QByteArray>

namespace kaltor::test {

inline const QByteArray kAccountApi = QByteArrayLiteral("/kaltor/api/api/v1");

}  // namespace kaltor::test
