#include "U_LotesRastreadosD7.h"

#include <QEvent>
#include <QToolButton>

#include "ui/ToolStrip.h"
#include "ui_U_LotesRastreadosD7.h"

TF_LotesRastreadosD7 *F_LotesRastreadosD7 = nullptr;

TF_LotesRastreadosD7::TF_LotesRastreadosD7(QWidget *parent)
    : Guarded<QDialog>(parent)
{
    F_LotesRastreadosD7 = this;
    ui = std::make_unique<Ui::TF_LotesRastreadosD7>();
    ui->setupUi(this);
    setObjectName(QStringLiteral("F_LotesRastreadosD7"));

    Template_Panel1 = ui->Template_Panel1;
    Panel_ToolBar = ui->Panel_ToolBar;
    ToolBar1 = ui->ToolBar1;
    B_Novo = ui->B_Novo;
    B_Altera = ui->B_Altera;
    B_Exclui = ui->B_Exclui;
    B_Localiza = ui->B_Localiza;
    B_Pesquisa_Principal = ui->B_Pesquisa_Principal;
    B_Filtro = ui->B_Filtro;
    B_Print = ui->B_Print;
    B_Sair = ui->B_Sair;
    ClientArea = ui->ClientArea;

    zerva::ui::applyToolStripLook(Panel_ToolBar);
    const std::pair<QToolButton *, const char *> buttons[] = {
        {B_Novo, "new"},     {B_Altera, "edit"},   {B_Exclui, "delete"},
        {B_Localiza, "locate"}, {B_Pesquisa_Principal, "locate"}, {B_Filtro, "filter"},
        {B_Print, "print"},  {B_Sair, "exit"},
    };
    for (const auto &[button, icon] : buttons)
        zerva::ui::applyToolButtonLook(button, QString::fromLatin1(icon));
    B_Pesquisa_Principal->hide();

    // The window's size is that of its client area.
    resize(1044, 630);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);

    zerva::ui::connectGuarded(B_Sair, &QToolButton::clicked, this, [this] { B_SairClick(this); });
    FormCreate(this);
}

TF_LotesRastreadosD7::~TF_LotesRastreadosD7()
{
    // A destroyed window is never designated: a dangling reference would be worse.
    if (F_LotesRastreadosD7 == this)
        F_LotesRastreadosD7 = nullptr;
}

void TF_LotesRastreadosD7::FormCreate(QObject *)
{
}

void TF_LotesRastreadosD7::B_SairClick(QObject *)
{
    // Shown modally, the call then answers Cancel; modeless, the window only hides.
    close();
}

void TF_LotesRastreadosD7::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    Guarded<QDialog>::changeEvent(event);
}
