// What CI makes of a skipped case, for both test mains (the GoogleTest main,
// test_main.cpp, and the Qt Quick Test main, qml_faults.h): under CI
// (KALTOR_CI=1, as scripts/test runs the tests) a skipped case is a case that
// did not run, and fails its program, unless its skip gives one of the
// reasons below and that reason holds on this machine.
#pragma once

#include <QLatin1String>
#include <QString>
#include <QtGlobal>

#include <unistd.h>

namespace kaltor::test {

// Whether the tests run as CI runs them.
inline bool underCi() { return qEnvironmentVariable("KALTOR_CI") == QLatin1String("1"); }

// The skip reason of a case that needs permission bits to bind (a file nobody
// may read, a folder nobody may write), run as root, who reads and writes
// through them. CI accepts it, for root only.
inline constexpr char kRootIgnoresPermissionBits[] = "permission bits do not bind for root";

// Whether CI accepts a skip that says `message`: the only skips it accepts,
// each with the condition that makes it true.
inline bool skipAcceptedUnderCi(const QString& message) {
  struct AcceptedSkip {
    const char* reason;
    bool (*holds)();
  };
  static const AcceptedSkip kAccepted[] = {
      {kRootIgnoresPermissionBits, [] { return ::geteuid() == 0; }},
  };
  for (const AcceptedSkip& accepted : kAccepted) {
    if (message.contains(QLatin1String(accepted.reason)) && accepted.holds()) return true;
  }
  return false;
}

}  // namespace kaltor::test
