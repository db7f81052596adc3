/* The version this test program claims, found by the version reader. */
__attribute__((used, section(".tovan_version")))
const char tovan_test_version_stamp[] = "TOVAN_FILE_VERSION=1.2.0.5";
