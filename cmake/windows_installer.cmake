# Run by `cpack` in the Windows build folder once the zip is made (CPACK_POST_BUILD_SCRIPTS,
# cmake/windows_packaging.cmake): the installer, made by wixl from the very files CPack staged
# for the zip, written beside it; then SHA256SUMS for both, in sha256sum's format
# (`sha256sum -c SHA256SUMS` checks them). The zip is read where CPack made it, since it is
# copied out only after this script.
if(NOT CPACK_ZARNOVIK_WIXL)
  message(FATAL_ERROR "wixl was not found when the build was configured; install Debian's "
                      "package wixl (msitools), then configure the build again")
endif()
set(installer ${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi)
# wixl takes no absolute path to a file it packs, only one from its working folder.
file(RELATIVE_PATH icon ${CPACK_TEMPORARY_DIRECTORY} ${CPACK_ZARNOVIK_ICON})
execute_process(
  COMMAND ${CPACK_ZARNOVIK_WIXL} --arch x64 --output ${installer}
          --define StagingDir=. --define IconFile=${icon} ${CPACK_ZARNOVIK_INSTALLER_SOURCE}
  WORKING_DIRECTORY ${CPACK_TEMPORARY_DIRECTORY}
  RESULT_VARIABLE status
  ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wixl could not make the installer:\n${errors}")
endif()
message(STATUS "- package: ${installer} generated.")

set(sums "")
foreach(package IN LISTS CPACK_PACKAGE_FILES installer)
  get_filename_component(name ${package} NAME)
  file(SHA256 ${package} hash)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS "${sums}")
message(STATUS "- checksums: ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS generated.")
