#pragma once
// Hostile text for window tests: the texts a clerk (or a reader, or a pasted file) may put in a
// box, the editable fields of a window found from its widget tree, and typing into one of
// them. DatabaseSnapshot (its own header) shows that nothing outside the edited row changed.
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>
#include <gtest/gtest.h>

#include "tests/support/DatabaseSnapshot.h"
#include "platform/data/Field.h"
#include "platform/ui/data/FieldBinding.h"

namespace zerva::test::hostile {

// A short set for the normal run; ZERVA_HOSTILE_LONG=1 adds the rest, a text holding the NUL
// character among them (the data layer refuses it when it is bound, on every engine, with the
// clerk's message: PostgreSQL keeps no NUL in text).
inline QStringList texts()
{
    QStringList t{
        QStringLiteral("'); DROP TABLE ZERVA_PEC.DIA; --"),
        QStringLiteral("O'Brien \"x\"; /* :ID_GTA */ -- ' :NUMERO_DIA"),
        QString::fromUtf8("\x01\x07\t\x1b[31m\x7f") + QString::fromUtf8("\xff\xfe\xc3\x28 fim", 8),
        QString(20000, QLatin1Char('9')),
    };
    if (!qEnvironmentVariableIsEmpty("ZERVA_HOSTILE_LONG")) {
        t << QStringLiteral("' OR '1'='1") << QStringLiteral("1; DELETE FROM ZERVA_PEC.GTA")
          << QStringLiteral(":1 :p ? $1 %s {0}") << QStringLiteral("a' || (SELECT 1) || '")
          << QStringLiteral("*/ SELECT 1 /*") << QStringLiteral("\\'; \\\"")
          << QString::fromUtf8("\xed\xa0\x80\xf4\x90\x80\x80", 7) << QStringLiteral("\r\n\r\n")
          << QString(20000, QLatin1Char('\'')) << QString::fromUtf8("Jo\xc3\xa3o \xf0\x9f\x90\x84")
          << QStringLiteral("1050") + QChar(0) + QStringLiteral("0000000001");
    }
    return t;
}

// The texts one field gets: in the normal run two of the short set, turning with the field's
// place so that every text reaches some of the fields; with ZERVA_HOSTILE_LONG, every text.
inline QStringList textsFor(int fieldIndex)
{
    const QStringList all = texts();
    if (!qEnvironmentVariableIsEmpty("ZERVA_HOSTILE_LONG"))
        return all;
    return {all[fieldIndex % all.size()], all[(fieldIndex + 1) % all.size()]};
}

// What a field of a window is: the control the clerk types into, and the line or text edit
// that takes the keys.
struct Field {
    QWidget *control = nullptr;
    QLineEdit *line = nullptr;
    QPlainTextEdit *plain = nullptr;
    QTextEdit *rich = nullptr;
    QString name() const { return control->objectName(); }
    ui::FieldBinding *binding() const { return dynamic_cast<ui::FieldBinding *>(control); }
};

struct Walk {
    QList<Field> fields;
    QStringList skipped;   // "name: why"
};

// Every editable field of `window` (not of the windows it owns): line edits, text edits, the
// editable part of spin boxes, date edits and combo boxes, and the data-aware controls.
// Disabled and read-only ones are skipped and listed.
inline Walk editableFields(QWidget *window)
{
    Walk walk;
    QList<QWidget *> seen;
    const auto owner = [window](QWidget *w) {
        for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (dynamic_cast<ui::FieldBinding *>(p) || qobject_cast<QAbstractSpinBox *>(p)
                || qobject_cast<QComboBox *>(p))
                return p;
        return w;
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window)
            continue;
        Field f;
        f.line = qobject_cast<QLineEdit *>(w);
        f.plain = qobject_cast<QPlainTextEdit *>(w);
        f.rich = qobject_cast<QTextEdit *>(w);
        if (!f.line && !f.plain && !f.rich)
            continue;
        f.control = owner(w);
        if (seen.contains(f.control))
            continue;
        seen << f.control;
        const QString name = f.control->objectName().isEmpty() ? QString::fromLatin1(f.control->metaObject()->className())
                                                               : f.control->objectName();
        const bool readOnly = (f.line && f.line->isReadOnly()) || (f.plain && f.plain->isReadOnly())
                              || (f.rich && f.rich->isReadOnly())
                              || (f.binding() && f.binding()->field() && f.binding()->field()->readOnly());
        if (!f.control->isEnabled() || !w->isEnabled())
            walk.skipped << name + QStringLiteral(": disabled");
        else if (readOnly)
            walk.skipped << name + QStringLiteral(": read-only");
        else
            walk.fields << f;
    }
    return walk;
}

inline Field fieldNamed(QWidget *window, const QString &name)
{
    for (const Field &f : editableFields(window).fields)
        if (f.name() == name)
            return f;
    return {};
}

// Types `text` over the field's whole content as a paste would (the control's own checks,
// masks and lengths apply); returns what the control then shows.
inline QString typeInto(const Field &f, const QString &text)
{
    f.control->setFocus(Qt::OtherFocusReason);
    if (f.line) {
        f.line->selectAll();
        f.line->insert(text);
        return f.line->text();
    }
    if (f.plain) {
        f.plain->selectAll();
        f.plain->insertPlainText(text);
        return f.plain->toPlainText();
    }
    f.rich->selectAll();
    f.rich->insertPlainText(text);
    return f.rich->toPlainText();
}

} // namespace zerva::test::hostile
