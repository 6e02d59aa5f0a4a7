#pragma once

namespace tolvane {

// Tells assistive tools what the windows' own kinds of widget are: each window a frame named
// by its title, the filler buttons empty space, the drive chooser a combo box named "Drive".
// Installing it more than once does nothing more.
void installAccessibleRoles();

} // namespace tolvane
