#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tolvane {

// The command line: tolvane [FOLDER], with -h/--help and -v/--version.

// Prints the help or the version and ends the program with status 0 when either is asked
// for; returns otherwise. Needs only a QCoreApplication, so it answers without a display.
// Options it does not know (Qt's own, such as -style) are left for the full parse.
void answerHelpOrVersion(const QStringList &arguments);

// The folder to start in, empty when none is given, from arguments that no longer hold Qt's
// own options. An unknown option ends the program with status 1, as Qt's parser does; more
// than one folder is reported on stderr and gives nullopt.
std::optional<QString> startFolderArgument(const QStringList &arguments);

} // namespace tolvane
