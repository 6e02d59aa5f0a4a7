#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace tolvane {

namespace {

void describe(QCommandLineParser &parser)
{
    QCoreApplication::setApplicationName(QStringLiteral("Tolvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TOLVANE_VERSION));
    parser.setApplicationDescription(QStringLiteral("Renames many files of one folder at once."));
    // "-style" is one option, not -s -t -y -l -e: Qt's own options are single-dash words.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(
        QStringLiteral("FOLDER"),
        QStringLiteral("The folder to open. Without it, the root of the place that holds the "
                       "current folder is opened."),
        QStringLiteral("[FOLDER]"));
}

} // namespace

void answerHelpOrVersion(const QStringList &arguments)
{
    QCommandLineParser parser;
    describe(parser);
    // Unknown options are no error yet: the full parse after the toolkit has taken its own
    // options reports those that remain.
    parser.parse(arguments);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
}

std::optional<QString> startFolderArgument(const QStringList &arguments)
{
    QCommandLineParser parser;
    describe(parser);
    parser.process(arguments);
    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 1) {
        std::fprintf(stderr, "%s: one FOLDER at most; see --help\n",
                     qUtf8Printable(QCoreApplication::applicationName()));
        return std::nullopt;
    }
    return folders.isEmpty() ? QString() : folders.first();
}

} // namespace tolvane
