#include <QApplication>

#include <gtest/gtest.h>

// Widget tests run without a display unless told otherwise, on one screen the size of a
// small laptop's (1366 x 768), where a window laid out for a large font must still fit.
int main(int argc, char **argv)
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" TOLVANE_TEST_SCREEN);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
