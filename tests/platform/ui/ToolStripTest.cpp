/*
 * Checks the tool-strip helpers. Every icon name the toolbars need must be listed and must draw
 * visible pixels at kToolIconSize, while an unknown name gives a null icon. makeToolButton must
 * give a fixed look. In a 26-pixel button the icon must sit on top with the whole caption below
 * it.
 */
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <QToolButton>
#include <gtest/gtest.h>

#include "platform/ui/ToolStrip.h"

using namespace zerva::ui;

TEST(ToolStrip, EveryIconOfTheToolBarsIsThereAndDraws)
{
    const QStringList needed = {"new", "edit", "delete", "save", "cancel", "locate", "print",
                                "exit", "filter", "first", "prior", "next", "last", "help",
                                "close", "reopen", "import", "transfer", "disqualify", "ok",
                                "configure"};
    const QStringList names = toolIconNames();
    for (const QString &name : needed) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(names.contains(name));
        const QIcon icon = toolIcon(name);
        ASSERT_FALSE(icon.isNull());
        // Drawn by the SVG engine: some pixels are not transparent.
        const QImage image = icon.pixmap(kToolIconSize).toImage();
        ASSERT_FALSE(image.isNull());
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                opaque += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(opaque, 4);
    }
    EXPECT_TRUE(toolIcon("no-such-icon").isNull());
}

TEST(ToolStrip, ButtonLook)
{
    QWidget strip;
    applyToolStripLook(&strip);
    EXPECT_EQ(strip.palette().color(QPalette::Window), QColor(Qt::white));
    QToolButton *b = makeToolButton(&strip, "B_Novo", "&Novo", "Cria um novo registro", "new");
    EXPECT_EQ(b->objectName(), "B_Novo");
    EXPECT_EQ(b->text(), "&Novo");
    EXPECT_EQ(b->toolTip(), "Cria um novo registro");
    // The size is fixed at 65 by 26, the height that the last test fits the icon and caption into.
    EXPECT_EQ(b->size(), QSize(65, 26));
    EXPECT_TRUE(b->autoRaise());
    EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(b->font().bold());
    EXPECT_EQ(b->palette().color(QPalette::ButtonText), QColor(0, 0, 0x80));
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(b->icon().isNull());
}

// In 26 pixels the icon sits on top and the whole caption right under it, in navy: the
// caption spans as many pixel rows as the same text drawn with room to spare.
TEST(ToolStrip, IconAndCaptionFitTheButton)
{
    // Navy text blended with white keeps red == green; the icons' colours do not.
    auto isCaption = [](const QColor &c) { return std::abs(c.red() - c.green()) <= 2 && c.blue() >= c.red() + 30; };
    // Counts the image rows that hold any caption-coloured pixel, and returns the first such row
    // through first, or -1 when no row has one.
    auto captionRows = [&](const QImage &image, int *first) {
        int n = 0;
        *first = -1;
        for (int y = 0; y < image.height(); ++y) {
            bool ink = false;
            for (int x = 0; x < image.width() && !ink; ++x)
                ink = isCaption(image.pixelColor(x, y));
            if (ink && *first < 0)
                *first = y;
            n += ink;
        }
        return n;
    };
    QWidget strip;
    applyToolStripLook(&strip);
    QToolButton *b = makeToolButton(&strip, "B_Print", "Imprime", "", "print");
    strip.resize(100, 40);
    strip.show();
    const QImage image = b->grab().toImage();
    // A white 200 by 60 image gives the same text room to spare, so equal row counts mean the
    // caption in the button was not clipped.
    QImage free(200, 60, QImage::Format_ARGB32);
    free.fill(Qt::white);
    {
        QPainter p(&free);
        p.setFont(b->font());
        p.setPen(kCaptionColor);
        p.drawText(free.rect(), Qt::AlignCenter, "Imprime");
    }
    int first = 0, unused = 0;
    const int rows = captionRows(image, &first);
    EXPECT_EQ(rows, captionRows(free, &unused));
    // grab() returns device pixels, so the icon height is scaled by the device pixel ratio before
    // comparing.
    EXPECT_GE(first, int(kToolIconSize.height() * b->devicePixelRatio()));   // under the icon
    // the icon is there, above the caption
    int ink = 0;
    for (int y = 0; y < first; ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixelColor(x, y).lightness() < 200;
    EXPECT_GT(ink, 10);
}
