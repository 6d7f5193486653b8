#pragma once
// TF_LotesRastreadosTransferir ("Transferir D.I.A."): the modal dialog in which the user
// picks the GTA that the ticked DIAs of the DIA page move to, by typing a receipt number
// or through a lookup, and confirms. The DIA page sets the origin fields before showing it
// and gives it the DIA list to read again after a transfer.
#include <QHash>
#include <QList>
#include <memory>

#include "framework/C_Form5.h"


namespace zerva::data { class Query; }
namespace zerva::lots { struct OrigemTransferencia; }
namespace Ui { class TF_LotesRastreadosTransferir; }

class TF_LotesRastreadosTransferir : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_LotesRastreadosTransferir(QWidget *parent = nullptr);
    ~TF_LotesRastreadosTransferir() override;

    // The controls of the dialog's design (forms/U_LotesRastreadosTransferir.ui).
    std::unique_ptr<Ui::TF_LotesRastreadosTransferir> ui;

    // The origin GTA, set before the dialog is shown.
    int v_OrdemCompra = 0;
    int v_Recebimento = 0;
    int v_idGTAOrigem = 0;
    int v_IdLoteAbate = 0;
    // The destination chosen here; 0 while there is none.
    int v_idGTA = 0;
    // The DIA list of the origin GTA, read again after a transfer (may be null).
    zerva::data::Query *Q_Dia = nullptr;

    void setOrigem(const zerva::lots::OrigemTransferencia &origem);

    // Event handlers.
    void FormShow(QObject *Sender) override;
    void FormKeyPress(QObject *Sender, int &Key) override;
    virtual void b_recebimentoClick(QObject *Sender);
    // Key is the key code (Qt::Key_F3, Qt::Key_Return...).
    virtual void edtRecebimentoKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    virtual void edtRecebimentoExit(QObject *Sender);
    virtual void B_CONFIRMAClick(QObject *Sender);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    zerva::lots::OrigemTransferencia origem() const;
    void semDestino();
    // The DIA numbers of these ids as the list showed them, sorted and comma-separated.
    QString numerosDosDias(const QList<qint64> &ids) const;

    QHash<qint64, QString> m_numerosDias;   // the DIA list's numbers by ID_DIA, on show
};
