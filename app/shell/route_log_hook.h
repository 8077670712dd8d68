// For tests that run the real program: with KALTOR_TEST_ROUTE_LOG=1 in the
// environment, every change of the router's location writes "route: <path>"
// to standard error. Only the path is written, never the query (reset and
// deletion links carry tokens there). Without the variable nothing happens.
// Only a test tree (KALTOR_BUILD_TESTS) has it in app.so.
#pragma once

namespace kaltor {

class Router;

// Returns whether the log was installed.
bool installRouteLogIfRequested(Router* router);

}  // namespace kaltor
