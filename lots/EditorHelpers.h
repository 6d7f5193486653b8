#pragma once
// Small helpers the GTA editor and its DIA page share.
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "platform/data/Query.h"

namespace zerva::lots {

// A numeric parameter: null stays null.
inline void setNumber(zerva::data::Param &p, const QVariant &value)
{
    p.setDataType(zerva::data::Param::Type::Float);
    if (value.isNull() || !value.isValid())
        p.clear();
    else
        p.setAsFloat(value.toDouble());
}

inline bool inEditing(const zerva::data::Query *q)
{
    using zerva::data::DataSetState;
    return q && (q->state() == DataSetState::Edit || q->state() == DataSetState::Insert);
}

// Focus on a control that can take it. Also once more after the current event: a focus set
// while the focus is moving away (an exit handler) would be undone by the move itself.
inline void focusIfPossible(QWidget *control)
{
    if (!control || !control->isEnabled() || !control->isVisible())
        return;
    control->setFocus(Qt::OtherFocusReason);
    QPointer<QWidget> later(control);
    QTimer::singleShot(0, control, [later] {
        if (later && later->isEnabled() && later->isVisible())
            later->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace zerva::lots
