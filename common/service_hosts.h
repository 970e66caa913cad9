// Where the score service and the video-driver page are: the build settings
// ScoreServiceHost and DriverPageHost. A test build (configured with
// -DROTARIX_TEST_HOSTS=ON, as scripts/test.sh does) lets ROTARIX_TEST_HOST
// in the environment replace both, so end-to-end tests serve them on a port
// chosen free at run time; any other build never reads it.
#pragma once

// "host" or "host:port", as the build settings hold it.
const char* ScoreServiceHostInUse();
const char* DriverPageHostInUse();
