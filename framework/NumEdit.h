#pragma once
// TNumEdit: an edit for numbers. It keeps a fixed number of decimals, filters what is typed
// (NumEditRules), shows the number with thousands separators and its alignment while it
// does not have the focus, shows it plain while it has, and can check a range when the
// focus leaves it. The value lives only in the text. The separators are the module's
// (zerva::data::FormatSettings), not the system locale's.
#include <QLineEdit>
#include <functional>

#include "framework/NumEditRules.h"

class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget *parent = nullptr);
    ~TNumEdit() override;

    Qt::Alignment Alignment() const { return alignment(); }
    void setAlignment(Qt::Alignment alignment);   // and the text selected when focused
    int Decimals() const { return m_decimals; }
    void setDecimals(int decimals);               // rewrites the text from the value
    double MaxValue() const { return m_maxValue; }
    void setMaxValue(double v) { m_maxValue = v; }
    double MinValue() const { return m_minValue; }
    void setMinValue(double v) { m_minValue = v; }
    bool ShowSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);

    double Value() const;
    void setValue(double value);

    // Raised instead of the beep when the range check fails.
    std::function<void(TNumEdit &)> OnOutOfRange;

    // Passes when both bounds are 0 or the value lies within them; else OnOutOfRange (or a
    // beep), the text selected and the focus taken back.
    bool CheckRange();

    // The text the control paints: its own text while focused, else the formatted value.
    QString paintedText() const;
    zerva::numedit::Format format() const;
    // Refused keys and failed range checks without an OnOutOfRange handler.
    int beepCount() const { return m_beeps; }

signals:
    // The focus left and the range check passed (the exit handling).
    void exited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void beep();
    void rewriteFromValue();

    int m_decimals = 2;
    double m_maxValue = 0;
    double m_minValue = 0;
    bool m_showSeparator = true;
    bool m_selectOnRelease = false;
    int m_beeps = 0;
};
