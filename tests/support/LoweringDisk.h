#pragma once

#include "platform/RenameSyscalls.h"

// A disk that ignores case and keeps names its own way, acted out on an ordinary folder for
// the names of one file: "photo.jpg" in any letters reaches the file, and a rename gives it
// its name in lower case whatever was asked (as FAT mounted with shortname=lower shows
// names). Set with tolvane::setRenameSyscalls, and set back after.
tolvane::RenameSyscalls loweringDiskCalls();
