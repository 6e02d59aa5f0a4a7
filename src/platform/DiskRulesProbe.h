#pragma once

#include "platform/FolderListing.h"
#include "rename/NameRules.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace tolvane {

// What a folder's disk does with names, learnt from the disk and not from the name of its
// file system, which says little (every FUSE mount is "fuseblk"):
// - whether it folds case: a listed name with letters is looked up spelt in the other case,
//   and found though the folder lists no entry of that spelling. (On exfat-fuse the two
//   spellings of one file even get two inode numbers, so comparing files could not tell.)
//   A folder without such a name is taken to keep case;
// - whether it has the names of FAT: what the device holds, as the kernel's driver names it,
//   or for a FUSE mount as the udev database or libblkid (reading the device) tell it.
// Both hold for the folder while its disk stays mounted; a disk mounted again is a new
// reading of its folders.

// For a folder just listed: listing must be what path held (its identity is checked).
DiskRules learnDiskRules(const QString &path, const FolderListing &listing);

// For a folder held open (any handle, O_PATH too); its names are read here.
DiskRules learnDiskRules(int folderFd);

// The file system the device with this number holds ("vfat", "exfat", "ext4" ...), empty
// when it cannot be told (no such device, or one that cannot be read and udev does not know).
QByteArray deviceFileSystem(unsigned long long device);

} // namespace tolvane
