// Cases for harness_test to run under the shared test main, one filter at a
// time: they pass, skip for a reason CI refuses or for the one it accepts
// as root, are disabled, or make a connection Qt refuses.
#include <gtest/gtest.h>

#include "common_test_support.h"

#include <QObject>

namespace {

TEST(Probe, Passes) {}

TEST(Probe, SkipsForAReasonCiRefuses) { GTEST_SKIP() << "no session bus"; }

TEST(Probe, SkipsAsRootForPermissionBits) {
  GTEST_SKIP() << kaltor::test::kRootIgnoresPermissionBits << ": a folder nobody may write takes writes";
}

TEST(Probe, DISABLED_IsDisabled) {}

TEST(Probe, MakesAConnectionQtRefuses) {
  QObject::connect(static_cast<QObject*>(nullptr), &QObject::destroyed, [] {});
}

}  // namespace
