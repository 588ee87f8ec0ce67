# The release: the one place where the version and its date are written. CMake's project version,
# --version, the changelog's check (tools/check-version), the AppStream <release>, the manual
# page's date and the web page take them from here. A release changes both lines and adds the
# changelog entry for them (tools/release says the rest).
set(DUO_DROP_VERSION 1.1.0)
set(DUO_DROP_RELEASE_DATE 2026-12-31)
