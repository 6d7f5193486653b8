#pragma once
// TF_Single_Form5: base of the simple windows (neither browse grid nor record editor).
// Adds the close button B_Sair, the window's popup menu PopupMenu3 whose item Sair1 (Esc)
// clicks B_Sair, and the Enter rule: Enter moves to the next field except in memos and
// grids. A window shown modally and closed by B_Sair returns mrCancel.
//
// A derived window may give B_Sair another click handler (reconnect its clicked signal,
// or override B_SairClick); Esc then runs that handler too, because Sair1 mirrors the button.
#include <QPointer>
#include <memory>

#include "framework/C_Global_Form5.h"

class QAction;
class QMenu;
class QToolButton;

namespace Ui { class TF_Single_Form5; }

class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget *parent = nullptr);
    ~TF_Single_Form5() override;

    // The controls of the design (forms/C_Form5.ui), by their design names.
    const std::unique_ptr<Ui::TF_Single_Form5> ui;

    QToolButton *B_Sair = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Sair1 = nullptr;

    void FormCreate(QObject *Sender) override;
    void FormShow(QObject *Sender) override;
    void FormDestroy(QObject *Sender) override;
    // Seen before the focused control; Key is the character (13 for Enter). A handler
    // that consumes the key sets it to 0.
    virtual void FormKeyPress(QObject *Sender, int &Key);
    virtual void B_SairClick(QObject *Sender);
    virtual void Sair1Click(QObject *Sender);

protected:
    TF_Single_Form5(QWidget *parent, Inherited);
    void changeEvent(QEvent *event) override;

private:
    void build();
};
