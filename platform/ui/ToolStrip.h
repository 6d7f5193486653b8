#pragma once
// The look of the windows' tool strips: a white strip across the top, flat 65 x 26
// buttons with a bold navy caption under a small icon. Icons are SVGs of our own in the
// resource ":/zerva/icons/<name>.svg".
#include <QColor>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QStringList>

class QToolButton;
class QWidget;

namespace zerva::ui {

inline constexpr QSize kToolButtonSize{65, 26};
inline constexpr QSize kToolIconSize{12, 12};
inline const QColor kCaptionColor{0x00, 0x00, 0x80};   // navy

// Names of the icons there are: "new", "edit", "delete", "save", "cancel", "locate"...
QStringList toolIconNames();
// The icon of that name; a null icon for an unknown name.
QIcon toolIcon(const QString &name);

// White background for a strip (a panel or a tool bar) and everything on it.
void applyToolStripLook(QWidget *strip);
// Flat, 65 x 26, bold navy caption under the icon; the caption keeps its '&' mnemonic.
void applyToolButtonLook(QToolButton *button, const QString &iconName = {});
// Widens a tool button past 65 when one of its captions (in the current language) needs it.
void fitToolButtonWidth(QToolButton *button, const QStringList &captions);
// A tool button with that object name, caption, hint and icon, made with the look above.
QToolButton *makeToolButton(QWidget *parent, const QString &objectName, const QString &caption,
                            const QString &hint, const QString &iconName);

} // namespace zerva::ui
