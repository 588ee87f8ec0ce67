# Run by CPack after it makes the packages (CPACK_POST_BUILD_SCRIPTS). A .deb is an ar archive
# whose members (debian-binary, control.tar.*, data.tar.*) CPack writes with the modes the umask
# gave their files; they are set to 0644, so that the package is the same whatever the umask.
set(duo_drop_fix_modes [[
import sys
for path in sys.argv[1:]:
    with open(path, 'rb') as f:
        data = bytearray(f.read())
    if not data.startswith(b'!<arch>\n'):
        continue
    at = 8
    while at + 60 <= len(data):
        size = int(data[at + 48:at + 58])
        data[at + 40:at + 48] = b'100644  '
        at += 60 + size + (size & 1)
    with open(path, 'wb') as f:
        f.write(data)
]])
execute_process(COMMAND "${CPACK_DUO_DROP_PYTHON}" -c "${duo_drop_fix_modes}" ${CPACK_PACKAGE_FILES}
  COMMAND_ERROR_IS_FATAL ANY)
