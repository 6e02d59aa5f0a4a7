// The marks beside the page stand out from their column at least 4.5 to 1, in light and dark
// palettes alike, as drawn on the screen.
#include "UserInput.h"
#include "WindowFixture.h"

#include "main_window/Contrast.h"
#include "main_window/NameBox.h"
#include "main_window/PageGutter.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace tolvane;

namespace {

// readableOn must give back a colour that reaches kTextContrast on every background tried; a
// colour that already reaches it comes back unchanged, and a coloured one that has to move keeps
// its hue within 2 degrees unless it ends as black or white.
TEST(Contrast, RatiosAndColoursMadeReadable)
{
    // Black on white is the widest ratio the formula gives, and a colour on itself the narrowest,
    // so these two pin both ends of the scale.
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::white), 1.0, 1e-9);
    // A mid blue checks the luminance weighting between the two ends, not just the extremes.
    EXPECT_NEAR(contrastRatio(QColor(0x30, 0x8c, 0xc6), Qt::white), 3.69, 0.01);

    // Greys, black, white and a pure yellow go with light, dark, mid-grey and blue backgrounds, so
    // some pairs are readable already and others must be lightened or darkened.
    const QColor colours[] = {QColor(0x30, 0x8c, 0xc6), QColor(0xda, 0x44, 0x53), QColor(0x2a, 0x82, 0xda),
                              QColor(0x80, 0x80, 0x80), Qt::black, Qt::white, QColor(0xff, 0xff, 0x00)};
    const QColor backgrounds[] = {Qt::white, QColor(0xef, 0xef, 0xef), QColor(0x24, 0x24, 0x24),
                                  QColor(0x19, 0x19, 0x19), Qt::black, QColor(0x76, 0x76, 0x76),
                                  QColor(0x30, 0x8c, 0xc6)};
    for (const QColor &colour : colours) {
        for (const QColor &background : backgrounds) {
            const QColor readable = readableOn(colour, background);
            // This holds for every pair, whichever way readableOn had to move the colour.
            EXPECT_GE(contrastRatio(readable, background), kTextContrast)
                << colour.name().toStdString() << " on " << background.name().toStdString();
            if (contrastRatio(colour, background) >= kTextContrast) {
                // Compared as RGB, so a colour given in another spec still matches its unchanged
                // result.
                EXPECT_EQ(readable, colour.toRgb());
            } else if (colour.hslSaturation() > 0 && readable != Qt::black && readable != Qt::white) {
                // Greys have no hue to keep (their saturation is zero), so only coloured inputs
                // are held to their hue.
                EXPECT_NEAR(readable.hslHue(), colour.hslHue(), 2) << colour.name().toStdString();
            }
        }
    }
}

// Fusion's colours in a dark scheme, as the style gives them where the desktop asks for one.
QPalette fusionDark()
{
    const QColor windowText(240, 240, 240);
    const QColor background(50, 50, 50);
    // QPalette's nine-colour constructor takes window text, button, light, dark, mid, text, bright
    // text, base and window, in that order; here the base is darker than the window.
    QPalette palette(windowText, background, background.lighter(150), background.darker(150),
                     background.darker(130), windowText, windowText, background.darker(140), background);
    palette.setColor(QPalette::Highlight, QColor(48, 140, 198));
    palette.setColor(QPalette::HighlightedText, windowText);
    return palette;
}

// A dark palette many programs ship, with a deeper blue for the selection.
QPalette deepBlueDark()
{
    // The same nine-colour constructor, with fixed greys instead of shades of one background.
    QPalette palette(Qt::white, QColor(53, 53, 53), QColor(80, 80, 80), QColor(25, 25, 25),
                     QColor(40, 40, 40), Qt::white, Qt::white, QColor(25, 25, 25), QColor(53, 53, 53));
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    // Black text on the selection, unlike the Fusion dark palette, so the two dark palettes differ
    // in their highlight pair.
    palette.setColor(QPalette::HighlightedText, Qt::black);
    return palette;
}

using MarkColours = WindowFixture;

// Each palette is set before a window is started, so the gutter draws its marks against that
// palette's background.
TEST_F(MarkColours, EveryMarkStandsOutFromItsColumnInLightAndDarkPalettes)
{
    // QStyleFactory::create hands over a new style; the unique_ptr owns it, and only its standard
    // palette is read.
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const struct {
        const char *name;
        QPalette palette;
    } palettes[] = {
        {"Fusion light", fusion->standardPalette()},
        {"Fusion dark", fusionDark()},
        {"dark, deep blue selection", deepBlueDark()},
    };
    // Put back at the end so later tests see the application palette as it was.
    const QPalette saved = QApplication::palette();
    // Three files, so the second line can be given the third's name and be marked to fail.
    a.createFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("c.txt")});
    for (const auto &p : palettes) {
        QApplication::setPalette(p.palette);
        // The window is started after the palette is set, so it is built under that palette.
        start();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Line 1 renamed, line 2 given line 3's name (it will fail), line 3 left alone.
        QTest::keyClick(window->txtNewNames, Qt::Key_End);
        typeText(window->txtNewNames, QStringLiteral("2"));
        QTest::keyClick(window->txtNewNames, Qt::Key_Down);
        QTest::keyClick(window->txtNewNames, Qt::Key_Home);
        QTest::keyClick(window->txtNewNames, Qt::Key_End, Qt::ShiftModifier);
        typeText(window->txtNewNames, QStringLiteral("c.txt"));
        const QStringList states{PageGutter::kRename, PageGutter::kFail, PageGutter::kUnchanged};
        // The three states must be in place before any pixels are measured, or the colours checked
        // would be for the wrong marks.
        ASSERT_EQ(window->Label5->marks().mid(0, 3), states) << p.name;

        // The column as the screen shows it: for each mark, the pixel that stands out most.
        const QImage drawn = window->Label5->grab().toImage();
        // rgb() drops the alpha, so the colour compares equal to the opaque pixels the grab gives.
        const QColor background = window->Label5->palette().color(window->Label5->backgroundRole()).rgb();
        // The corner pixel must be the column's fill, so the background the ratios use is the one
        // actually drawn.
        ASSERT_EQ(drawn.pixelColor(0, 0), background) << p.name;
        // A ratio of 1 is what a pixel equal to the background gives, the lowest possible.
        qreal best[3] = {1, 1, 1};
        for (int y = 0; y < drawn.height(); ++y) {
            // lineAt maps a pixel row to its line; rows between lines or on lines past the third
            // are skipped.
            const int line = window->Label5->lineAt(y);
            if (line < 0 || line > 2)
                continue;
            for (int x = 0; x < drawn.width(); ++x)
                best[line] = std::max(best[line], contrastRatio(drawn.pixelColor(x, y), background));
        }
        // The pen alone could pass while the mark as drawn, blended into its column, does not, so
        // both are required.
        for (int line = 0; line < 3; ++line) {
            const QColor pen = window->Label5->markColour(states[line]);
            EXPECT_GE(contrastRatio(pen, background), kTextContrast) << p.name << ", " << states[line].toStdString();
            EXPECT_GE(best[line], kTextContrast) << p.name << ", " << states[line].toStdString();
        }
        // The window goes before the next palette is set, so the next pass starts a new one.
        window.reset();
    }
    // The application palette goes back to what it was before the loop.
    QApplication::setPalette(saved);
}

} // namespace
