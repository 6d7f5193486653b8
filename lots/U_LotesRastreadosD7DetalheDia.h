#pragma once
// TF_LotesRastreadosD7DetalheDia: the modal window in which the DIAs of a GTA are typed one
// after the other or read from a DIA reader on a serial port ("Lotes Rastreados Detalhe -
// D.I.A."). The GTA editor creates it once, with itself as owner, and opens it with
// NovoRegistro / AlteraRegistro on its DIA list Q_Dia; every data control is bound to the
// editor's DIA page's ds_Dia, so the row rules of the DIA list (defaults, checks, writing) apply.
//
// Fast entry: F2 to F6 jump between the fields, Enter in the number sets the sex to male
// when none is set, the age follows from the birth date, and choosing the breed saves the
// DIA and starts the next one with the same sex, birth date, age and breed. A number read
// from the reader is checked for duplicates, saved, and the next DIA starts at once.
//
// The port starts with the installation's default settings (serial::PortSettings::defaults)
// and keeps what "&Configurar" sets for as long as the window exists; nothing is stored.
// Every failure of the port is silent: the lamp and its hint show the state.
#include <QString>
#include <memory>

#include "framework/C_DetailGrid5.h"

class QKeyEvent;
class QToolButton;

namespace zerva::data {
class DataSource;
class Query;
}
namespace zerva::serial {
class PacketSplitter;
class SerialPort;
class StatusLamp;
}
namespace zerva::lots {
class LeiturasPendentes;
}
namespace Ui { class TF_LotesRastreadosD7DetalheDia; }

class TF_LotesRastreadosD7DetalheDia : public TF_DetailGrid5 {
    Q_OBJECT
public:
    // The owner is the GTA editor, whose DIA page's ds_Dia the controls are bound to.
    explicit TF_LotesRastreadosD7DetalheDia(QWidget *parent = nullptr);
    ~TF_LotesRastreadosD7DetalheDia() override;

    // The controls of the window's design (forms/U_LotesRastreadosD7DetalheDia.ui): the
    // number, sex, birth date, age and breed of the DIA.
    std::unique_ptr<Ui::TF_LotesRastreadosD7DetalheDia> ui;

    // ---- Tool bar: the base's buttons, then these ----
    QToolButton *b_porta = nullptr;                    // port settings
    zerva::serial::StatusLamp *ComLed1 = nullptr;

    // ---- Queries and the reader ----
    zerva::data::Query *Q_Raca = nullptr;
    zerva::data::DataSource *DS_Raca = nullptr;
    zerva::data::Query *Q_Pesquisa = nullptr;          // the duplicate check of a number read
    zerva::serial::SerialPort *ComPort = nullptr;
    zerva::serial::PacketSplitter *ComDataPacket1 = nullptr;

    // ---- Handlers ----
    void FormShow(QObject *Sender) override;
    void FormClose(QObject *Sender, bool &CanClose) override;
    // Any key down in the window, before the focused control: F2 to F6. Key is a Qt::Key;
    // none is consumed.
    virtual void FormKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    virtual void DBEdit3KeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    virtual void dbDataNascimentoExit(QObject *Sender);
    virtual void dbLkpRacaCloseUp(QObject *Sender);
    // Enter runs ConfirmaDIA; setting Key to 0 consumes the key.
    virtual void dbLkpRacaKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift);
    void B_NovoClick(QObject *Sender) override;
    virtual void b_portaClick(QObject *Sender);
    virtual void ComPortBeforeOpen(QObject *Sender);
    virtual void ComPortAfterOpen(QObject *Sender);
    virtual void ComPortAfterClose(QObject *Sender);
    virtual void ComDataPacket1Packet(QObject *Sender, const QString &Str);

    // ---- Routines ----
    // The breed path: a 15-character number gets a leading "0", then the next DIA.
    void ConfirmaDIA();
    // A number read: refused when it exists, otherwise saved and a new row appended.
    void GravaDIALido();

protected:
    TF_LotesRastreadosD7DetalheDia(QWidget *parent, Inherited);
    void changeEvent(QEvent *event) override;

private:
    void build();
    void retranslate();
    // Binds the data controls to the owner's DIA page's ds_Dia (or, without one, to a source of our
    // own over MainTable).
    void ligaControles();
    bool previewKey(QWidget *focused, QKeyEvent *event);
    // SEXO := "M" when it is empty.
    void sexoPadrao();
    // Focus on the sex group's tab stop (the chosen item, or the first).
    void focaSexo();
    void atualizaParadaSexo();
    void abrePorta();
    // The reader's numbers wait while a box is up over the window or a stored DIA is being
    // changed: the window takes them once it is free, in the order read.
    bool janelaLivre() const;
    void gravaNumeroLido(const QString &numero);
    void gravaLidosAoFechar();
    bool diaExiste(const QString &numero);

    zerva::data::DataSource *m_fonteLocal = nullptr;
    zerva::lots::LeiturasPendentes *m_leituras = nullptr;
    int m_modaisAoMostrar = 0;   // boxes and modal windows open when the window was shown
};

// The DIA entry form of the newest GTA editor.
extern TF_LotesRastreadosD7DetalheDia *F_LotesRastreadosD7DetalheDia;
