#include <QImage>
#include <QToolButton>
#include <gtest/gtest.h>

#include "ui/ToolStrip.h"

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
    EXPECT_EQ(b->size(), QSize(65, 26));
    EXPECT_TRUE(b->autoRaise());
    EXPECT_EQ(b->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(b->font().bold());
    EXPECT_EQ(b->palette().color(QPalette::ButtonText), QColor(0, 0, 0x80));
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(b->icon().isNull());
}
