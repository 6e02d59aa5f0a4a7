#pragma once

#include "rename/FileListModel.h"

namespace tolvane {

// The file list's folders as the program reads them: through the folder cache (shared with
// the folder chooser, so that opening a folder reads it once), a folder whose whole place has
// gone (a removed stick, an unmounted disk) reported as an unavailable device, and the rules
// of each folder's disk learnt from the disk.
FolderSource systemFolderSource();

} // namespace tolvane
