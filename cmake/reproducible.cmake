# The folders' paths stay out of the compiled files (the debug information and the build id that
# is computed from it), so that two builds of the same source in different folders make the same
# program and module, byte for byte.
add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
  "-ffile-prefix-map=${PROJECT_BINARY_DIR}=.")
