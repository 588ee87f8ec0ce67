# The release's tests: everything that states the version agrees with cmake/version.cmake, the
# built program, manual page and metainfo among them.
add_test(NAME version_agreement
  COMMAND "${PROJECT_SOURCE_DIR}/tools/check-version" "${PROJECT_BINARY_DIR}")
