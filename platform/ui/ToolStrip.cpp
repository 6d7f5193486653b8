/*
 * Gives the windows' tool strips their look. Icons come from SVGs compiled into the resources,
 * strips get a white palette, and tool buttons get a fixed size, a bold caption and a shared proxy
 * style. applyToolButtonLook tags each button with a dynamic property and sets the style on it.
 * ToolButtonStyle takes over tool-button drawing only for tagged widgets, painting the icon at the
 * top and the caption under it; everything else goes to the base style. The resources are
 * registered lazily, once, before the first icon lookup.
 */
#include "platform/ui/ToolStrip.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QWidget>

// The resources live in a static library: make sure they are registered.
static void initToolIcons()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this file-level wrapper
    // that the namespaced code calls.
    Q_INIT_RESOURCE(zerva_icons);
}

namespace zerva::ui {

namespace {

QString iconPath(const QString &name)
{
    // For example "save" becomes ":/zerva/icons/save.svg".
    return QStringLiteral(":/zerva/icons/%1.svg").arg(name);
}

void ensureResources()
{
    // A function-local static is initialised only once, even with concurrent callers, so the
    // resources are registered on the first call only.
    static const bool done = [] {
        initToolIcons();
        return true;
    }();
    (void)done;
}

const char *const kLookProperty = "zervaToolButtonLook";

// The platform's styles centre icon and caption with margins that do not fit a 26 px
// high button: this one draws the frame as the style does, then the icon at the top and
// the caption right under it, as the old speed buttons did.
class ToolButtonStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget) const override
    {
        const auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(option);
        // Other controls, other option types and widgets without the look property are drawn by
        // the base style unchanged.
        if (control != CC_ToolButton || !tool || !widget || !widget->property(kLookProperty).toBool()) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // The frame is drawn from a copy with its text and icon cleared. The base style then
        // paints only the panel and the hover frame, leaving the icon and caption to the code
        // below.
        QStyleOptionToolButton frame = *tool;
        frame.text.clear();
        frame.icon = QIcon();
        QProxyStyle::drawComplexControl(control, &frame, painter, widget);

        const bool enabled = tool->state & State_Enabled;
        // A pressed or checked button moves its icon and caption one pixel right and down.
        const int shift = (tool->state & (State_Sunken | State_On)) ? 1 : 0;
        const QRect r = tool->rect.translated(shift, shift);
        const QSize iconSize = tool->iconSize;
        int top = r.top() + 1;
        if (!tool->icon.isNull()) {
            const QPixmap pixmap = tool->icon.pixmap(iconSize, widget->devicePixelRatio(),
                                                     enabled ? QIcon::Normal : QIcon::Disabled);
            // The icon is centred horizontally, one pixel right of centre, and starts one pixel
            // below the top. On a 65 px button at x 0: the centre is 32, so the icon starts at 32
            // - 6 + 1 = 27.
            painter->drawPixmap(QRect(QPoint(r.center().x() - iconSize.width() / 2 + 1, top), iconSize),
                                pixmap);
            // The caption starts right under the icon: with a 12 px icon it starts 13 px below the
            // button's top.
            top += iconSize.height();
        }
        int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
        // Whether the mnemonic letter is underlined follows the style's hint. The '&' itself is
        // never drawn in either case.
        flags |= proxy()->styleHint(SH_UnderlineShortcut, tool, widget) ? Qt::TextShowMnemonic
                                                                          : Qt::TextHideMnemonic;
        const QRect textRect(r.left(), top, r.width(), r.bottom() - top + 1);
        proxy()->drawItemText(painter, textRect, flags, tool->palette, enabled, tool->text,
                              QPalette::ButtonText);
    }
};

QStyle *toolButtonStyle()
{
    // The QPointer drops to null if the style is deleted, for example together with the
    // application, and a new style is then made on the next call.
    static QPointer<QStyle> style;
    if (!style) {
        // Based on the application's style as it is now; owned by the application.
        style = new ToolButtonStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style;
}

} // namespace

QStringList toolIconNames()
{
    ensureResources();
    QStringList names;
    // The list is sorted by file name, and chopped(4) removes the ".svg" suffix.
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
    // The existence check means an unknown name gives a null icon rather than an icon for a file
    // that is not there.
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
    // Without auto-fill the white Window colour would not be painted behind the strip.
    strip->setAutoFillBackground(true);
}

void applyToolButtonLook(QToolButton *button, const QString &iconName)
{
    button->setAutoRaise(true);   // flat: a frame only under the mouse
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(kToolButtonSize);
    button->setIconSize(kToolIconSize);
    button->setFocusPolicy(Qt::NoFocus);   // tool buttons never take the focus from a field
    // ToolButtonStyle only takes over buttons that carry this property.
    button->setProperty(kLookProperty, true);
    button->setStyle(toolButtonStyle());
    QFont f = button->font();
    f.setBold(true);
    f.setPixelSize(11);   // "MS Sans Serif" 8 point at 96 dpi
    button->setFont(f);
    QPalette p = button->palette();
    p.setColor(QPalette::ButtonText, kCaptionColor);
    p.setColor(QPalette::WindowText, kCaptionColor);
    // Disabled captions are grey and no longer navy.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Button, Qt::white);
    p.setColor(QPalette::Window, Qt::white);
    button->setPalette(p);
    // An empty name leaves any icon the button already has.
    if (!iconName.isEmpty())
        button->setIcon(toolIcon(iconName));
}

void fitToolButtonWidth(QToolButton *button, const QStringList &captions)
{
    // Each caption is measured without its '&' markers, because they are not drawn, plus a 12 px
    // margin. The button is never made narrower than 65 px.
    const QFontMetrics metrics(button->font());
    int width = kToolButtonSize.width();
    // The caption is taken by value so that remove() only changes the copy.
    for (QString caption : captions)
        width = std::max(width, metrics.horizontalAdvance(caption.remove(QLatin1Char('&'))) + 12);
    button->setFixedWidth(width);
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
