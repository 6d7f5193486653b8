#pragma once
// TF_Global_Form5: the visual template of the suite's simple windows. A white tool strip
// across the top (Panel_ToolBar with the spacer Panel_TopToolBar, the button row ToolBar1
// and the rule Bevel_Panel); derived windows put their buttons into ToolBar1 and their
// controls into the client area under the strip.
//
// Creation: the handlers FormCreate/FormShow/FormDestroy are virtual so that a derived
// window overrides them and calls the inherited one as a step of its own. Since a C++
// constructor cannot reach an override, the most derived class runs FormCreate: the
// public constructors do it themselves, and a derived class uses the protected
// constructor taking `Inherited` and calls FormCreate(this) at the end of its own.
#include <QDialog>
#include <QPointer>
#include <memory>

#include "platform/ui/Guard.h"

class QBoxLayout;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;

namespace Ui { class TF_Global_Form5; }

class TF_Global_Form5 : public zerva::ui::Guarded<QDialog> {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);
    ~TF_Global_Form5() override;

    // The controls of the design (forms/C_Global_Form5.ui), by their design names.
    const std::unique_ptr<Ui::TF_Global_Form5> ui;

    // Puts a button (or any control) at the end of ToolBar1's row.
    void addToToolBar(QWidget *control);
    // Puts a control at that position of ToolBar1's row (0: first).
    void insertIntoToolBar(int index, QWidget *control);
    // The window's main column: the tool strip, then what derived windows add.
    QVBoxLayout *formLayout() const;
    // Adds a control to the client area, taking the space left under the strip.
    void addToClientArea(QWidget *control, int stretch = 1);

    // Event handlers.
    virtual void FormCreate(QObject *Sender);
    virtual void FormShow(QObject *Sender);
    virtual void FormDestroy(QObject *Sender);

protected:
    struct Inherited {};
    TF_Global_Form5(QWidget *parent, Inherited);

    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void layOutToolStrip();

    QString m_templateTitle;
};
