// The command line, through the built program.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// One run of the program: its arguments, the exit code it must end with, and a text its output
// must contain.
struct CommandCase {
    const char *label;
    QStringList arguments;
    int exitCode;
    const char *output; // a line the program prints (on stdout or stderr)
};

// Lets gtest print a failing case by its label instead of dumping the struct's bytes.
void PrintTo(const CommandCase &c, std::ostream *os)
{
    *os << c.label;
}

class CommandLine : public ::testing::TestWithParam<CommandCase>
{
};

} // namespace

// The built program, run with no display at all: what it answers here it answers without
// opening a window.
TEST_P(CommandLine, AnswersWithoutADisplay)
{
    const CommandCase &c = GetParam();
    // Removing every variable a Qt platform could use to find a display means a case passes only
    // if the program answers before it needs a display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TOLVANE_BINARY), c.arguments);
    // A 30 second limit, so a run stuck waiting fails here instead of hanging the suite.
    ASSERT_TRUE(program.waitForFinished(30000)) << program.errorString().toStdString();
    // Both streams are joined, so the expected line may be printed on either one.
    const QString output = QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), c.exitCode) << output.toStdString();
    EXPECT_TRUE(output.contains(QString::fromUtf8(c.output))) << output.toStdString();
}

// Each label becomes the name of its test. The last case expects exit code 1 and a no-display
// message for a folder argument.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    ::testing::Values(
        CommandCase{"version", {QStringLiteral("--version")}, 0, "Tolvane 1.0.17\n"},
        CommandCase{"short_version", {QStringLiteral("-v")}, 0, "Tolvane 1.0.17\n"},
        CommandCase{"help", {QStringLiteral("--help")}, 0, "[FOLDER]"},
        CommandCase{"help_after_a_qt_option", {QStringLiteral("-style"), QStringLiteral("Fusion"), QStringLiteral("-h")}, 0, "--version"},
        CommandCase{"folder_but_no_display", {QStringLiteral("/")}, 1, "no display found"}),
    [](const ::testing::TestParamInfo<CommandCase> &info) { return std::string(info.param.label); });
