# Run by `cpack` before it makes the Debian package (CPACK_PRE_BUILD_SCRIPTS, packaging.cmake):
# the package's Depends line is worked out by dpkg-shlibdeps, and without it CPack would only
# warn and make a package that names no dependency at all.
# A program is a file that can be run, not any readable one of that name.
cmake_policy(SET CMP0109 NEW)
find_program(ZARNOVIK_SHLIBDEPS dpkg-shlibdeps)
if(NOT ZARNOVIK_SHLIBDEPS)
  message(FATAL_ERROR "dpkg-shlibdeps is missing, and without it the package would name no "
                      "dependency: install Debian's package dpkg-dev, then run cpack again")
endif()
