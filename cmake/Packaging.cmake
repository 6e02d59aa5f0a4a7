# A Debian package of the installed program: `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tolvane developers")
set(CPACK_PACKAGE_CONTACT "The Tolvane developers <dev@tolvane.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "batch file renamer")
set(CPACK_PACKAGE_DESCRIPTION
    "Tolvane renames many files at once. It lists a folder's files, filtered by\n\
patterns such as *.mp3, and lets you edit their new names beside the old ones\n\
before anything changes on disk: add text, search and replace, number with\n\
leading zeros, or hide the extensions while you work.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${PROJECT_HOMEPAGE_URL})
# Installed where Debian packages put their files, whatever the build's own prefix.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Tolvane developers <dev@tolvane.example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
# The Qt and C++ runtime dependencies come from the binary itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without the Wayland plugin Qt runs through XWayland on a Wayland desktop.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
# Control files 0644 (0755 for scripts) and folders 0755, whatever the umask of the build.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The last touches that Debian's own tools would give the staged files (see the script).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebStaging.cmake)
set(CPACK_TOLVANE_STRIP ${CMAKE_STRIP})
# The Debian naming: tolvane_1.0.17_amd64.deb.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package need not carry the debug information of a RelWithDebInfo build.
set(CPACK_STRIP_FILES ON)

include(CPack)
