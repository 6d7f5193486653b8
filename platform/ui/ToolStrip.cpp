#include "ToolStrip.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPalette>
#include <QToolButton>
#include <QWidget>

// The resources live in a static library: make sure they are registered.
static void initToolIcons()
{
    Q_INIT_RESOURCE(zerva_icons);
}

namespace zerva::ui {

namespace {

QString iconPath(const QString &name)
{
    return QStringLiteral(":/zerva/icons/%1.svg").arg(name);
}

void ensureResources()
{
    static const bool done = [] {
        initToolIcons();
        return true;
    }();
    (void)done;
}

} // namespace

QStringList toolIconNames()
{
    ensureResources();
    QStringList names;
    const auto files = QDir(QStringLiteral(":/zerva/icons")).entryList({QStringLiteral("*.svg")},
                                                                        QDir::Files, QDir::Name);
    for (const QString &f : files)
        names << f.chopped(4);
    return names;
}

QIcon toolIcon(const QString &name)
{
    ensureResources();
    const QString path = iconPath(name);
    if (name.isEmpty() || !QFile::exists(path))
        return {};
    return QIcon(path);
}

void applyToolStripLook(QWidget *strip)
{
    QPalette p = strip->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::Button, Qt::white);
    p.setColor(QPalette::Base, Qt::white);
    strip->setPalette(p);
    strip->setAutoFillBackground(true);
}

void applyToolButtonLook(QToolButton *button, const QString &iconName)
{
    button->setAutoRaise(true);   // flat: a frame only under the mouse
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(kToolButtonSize);
    button->setIconSize(kToolIconSize);
    button->setFocusPolicy(Qt::NoFocus);   // tool buttons never take the focus from a field
    QFont f = button->font();
    f.setBold(true);
    f.setPointSize(8);
    button->setFont(f);
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, kCaptionColor);
    p.setColor(QPalette::WindowText, kCaptionColor);
    p.setColor(QPalette::Button, Qt::white);
    p.setColor(QPalette::Window, Qt::white);
    button->setPalette(p);
    if (!iconName.isEmpty())
        button->setIcon(toolIcon(iconName));
}

QToolButton *makeToolButton(QWidget *parent, const QString &objectName, const QString &caption,
                            const QString &hint, const QString &iconName)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolTip(hint);
    applyToolButtonLook(button, iconName);
    return button;
}

} // namespace zerva::ui
