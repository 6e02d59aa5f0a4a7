# Run by CPack on the staged files before it builds the .deb: Debian ships desktop entries
# 0644, as dh_fixperms leaves them. The KDE service menu is installed executable so that it
# works from a user's own prefix; in the package it is owned by root, which KDE trusts as well.
file(GLOB_RECURSE entries "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.desktop")
if(entries)
  file(CHMOD ${entries} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
