#pragma once
// TF_LotesRastreadosD7: the tracked-lot browser, the window the module's entry point opens.
// This is the window with its caption and its tool strip; the search panel, the grid and
// the GTA actions hang on it.
#include <QDialog>
#include <memory>

#include "ui/Guard.h"

class QToolButton;
class QWidget;

namespace Ui { class TF_LotesRastreadosD7; }

class TF_LotesRastreadosD7 : public zerva::ui::Guarded<QDialog> {
    Q_OBJECT
public:
    // Stores itself in F_LotesRastreadosD7 before anything of its own is made, so that its
    // companion windows made during creation already reach it.
    explicit TF_LotesRastreadosD7(QWidget *parent = nullptr);
    ~TF_LotesRastreadosD7() override;

    // Tool strip, in its order.
    QWidget *Template_Panel1 = nullptr;
    QWidget *Panel_ToolBar = nullptr;
    QWidget *ToolBar1 = nullptr;
    QToolButton *B_Novo = nullptr;
    QToolButton *B_Altera = nullptr;
    QToolButton *B_Exclui = nullptr;
    QToolButton *B_Localiza = nullptr;
    QToolButton *B_Pesquisa_Principal = nullptr;
    QToolButton *B_Filtro = nullptr;
    QToolButton *B_Print = nullptr;
    QToolButton *B_Sair = nullptr;
    // Where the search panel and the grid go.
    QWidget *ClientArea = nullptr;

    void FormCreate(QObject *Sender);
    void B_SairClick(QObject *Sender);

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::TF_LotesRastreadosD7> ui;
};

// The newest browser window (set by each one as it is made); later windows reach the
// browser, its current GTA row and its company through it.
extern TF_LotesRastreadosD7 *F_LotesRastreadosD7;
