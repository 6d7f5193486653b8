/*
 * The dialog moves the ticked DIAs of the origin list to a destination GTA. The origin comes in
 * through setOrigem and goes back out as an OrigemTransferencia for every lookup and for the
 * transfer. v_idGTA holds the resolved destination, and 0 means none. A destination comes from the
 * typed receipt text (on Enter or on leaving the field) or from the lookup's key. An unknown
 * receipt clears the destination and aborts, while empty text only clears it. Confirming resolves
 * any pending text, transfers, and reports unmoved DIAs by the numbers captured on show. It then
 * reopens Q_Dia while the dialog stays open.
 */
#include "lots/U_LotesRastreadosTransferir.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVariant>

#include "lots/TransferenciaDia.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "framework/C_PesquisaGlobal5.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolStrip.h"
#include "ui_U_LotesRastreadosTransferir.h"

using zerva::lots::OrigemTransferencia;
using zerva::ui::MessageDlg;
using zerva::ui::mbOK;
using zerva::ui::mtWarning;

TF_LotesRastreadosTransferir::TF_LotesRastreadosTransferir(QWidget *parent)
    : TF_Single_Form5(parent, Inherited{}), ui(std::make_unique<Ui::TF_LotesRastreadosTransferir>())
{
    setObjectName(QStringLiteral("F_LotesRastreadosTransferir"));
    ui->setupUi(this);

    zerva::ui::applyToolButtonLook(ui->B_CONFIRMA, QStringLiteral("ok"));
    addToToolBar(ui->B_CONFIRMA);
    addToClientArea(ui->Panel_Destino);
    ui->b_recebimento->setIcon(zerva::ui::toolIcon(QStringLiteral("locate")));
    resize(420, 190);

    // Each button passes itself as Sender, and edtRecebimentoExit uses that Sender to tell the
    // lookup's path (resolve by GTA id) from the typed-text path.
    zerva::ui::connectGuarded(ui->B_CONFIRMA, &QToolButton::clicked, this, [this] { B_CONFIRMAClick(ui->B_CONFIRMA); });
    zerva::ui::connectGuarded(ui->b_recebimento, &QToolButton::clicked, this,
                              [this] { b_recebimentoClick(ui->b_recebimento); });
    // Key presses and focus loss of the receipt field go to eventFilter, which turns them into
    // calls to edtRecebimentoKeyDown and edtRecebimentoExit.
    ui->edtRecebimento->installEventFilter(this);

    FormCreate(this);
}

TF_LotesRastreadosTransferir::~TF_LotesRastreadosTransferir() = default;

void TF_LotesRastreadosTransferir::setOrigem(const OrigemTransferencia &origem)
{
    v_OrdemCompra = origem.ordemCompra;
    v_Recebimento = origem.recebimento;
    v_idGTAOrigem = origem.idGta;
    v_IdLoteAbate = origem.idLoteAbate;
}

OrigemTransferencia TF_LotesRastreadosTransferir::origem() const
{
    return {v_OrdemCompra, v_Recebimento, v_idGTAOrigem, v_IdLoteAbate};
}

// Only the destination and its description are cleared. The receipt text typed in edtRecebimento
// is left as it stands.
void TF_LotesRastreadosTransferir::semDestino()
{
    v_idGTA = 0;
    ui->txtRecebimento->clear();
}

void TF_LotesRastreadosTransferir::FormShow(QObject *Sender)
{
    TF_Single_Form5::FormShow(Sender);
    ui->Label2->setText(QString::number(v_OrdemCompra));
    // Every showing starts with no destination, even when an earlier showing of the same dialog
    // had one.
    semDestino();
    // The DIAs as the clerk ticked them: the list is read again after a transfer, and a DIA
    // another clerk deleted meanwhile is stored nowhere any more.
    m_numerosDias.clear();
    if (Q_Dia && Q_Dia->active()) {
        // Column indexes are looked up once and reused for every row.
        const int id = Q_Dia->fieldByName(QStringLiteral("ID_DIA")).index();
        const int numero = Q_Dia->fieldByName(QStringLiteral("NUMERO_DIA")).index();
        for (int linha = 0; linha < Q_Dia->recordCount(); ++linha)
            m_numerosDias.insert(Q_Dia->rowValue(linha, id).toLongLong(), Q_Dia->rowValue(linha, numero).toString());
    }
}

void TF_LotesRastreadosTransferir::FormKeyPress(QObject *Sender, int &Key)
{
    // The receipt field sees its Enter before the window's Enter rule moves the focus on.
    if (Key == zerva::ui::EnterChar && focusWidget() == ui->edtRecebimento) {
        // The handler takes the key by reference, so it gets a local copy and Key still reaches
        // the base class unchanged.
        int tecla = Qt::Key_Return;
        edtRecebimentoKeyDown(ui->edtRecebimento, tecla, Qt::NoModifier);
    }
    TF_Single_Form5::FormKeyPress(Sender, Key);
}

void TF_LotesRastreadosTransferir::edtRecebimentoKeyDown(QObject *Sender, int &Key, Qt::KeyboardModifiers)
{
    // F3 opens the lookup as the button does. Key is set to 0 so that eventFilter consumes the key
    // press.
    if (Key == Qt::Key_F3) {
        ui->b_recebimento->click();
        Key = 0;
    } else if (zerva::ui::isEnterKey(Key)) {
        // Sender is the field here, so the typed text is what gets resolved.
        edtRecebimentoExit(Sender);
    }
}

void TF_LotesRastreadosTransferir::b_recebimentoClick(QObject *)
{
    // The field takes the focus before the lookup opens. The lookup window's activation then
    // yields a FocusOut that eventFilter ignores, so the text is not resolved halfway through.
    ui->edtRecebimento->setFocus(Qt::OtherFocusReason);
    const QVariant chave = F_PesquisaGlobal5->Open(zerva::lots::pesquisaDestino(origem()), 1, 1, 1, pgWordSearch, QString());
    // A null or invalid key means nothing was chosen, and the current destination stays as it was.
    if (chave.isNull() || !chave.isValid())
        return;
    // The key is a GTA id. The receipt shown is derived from it, and the exit below resolves by
    // this id, not by the text.
    v_idGTA = chave.toInt();
    ui->edtRecebimento->setText(zerva::lots::recebimentoDaGta(v_idGTA));
    edtRecebimentoExit(ui->b_recebimento);
}

void TF_LotesRastreadosTransferir::edtRecebimentoExit(QObject *Sender)
{
    // Whatever comes of it, the text as it stands has been resolved.
    ui->edtRecebimento->setModified(false);
    std::optional<zerva::lots::DestinoTransferencia> destino;
    if (Sender == ui->b_recebimento) {
        destino = zerva::lots::destinoPorGta(origem(), v_idGTA);
    } else {
        const QString recebimento = ui->edtRecebimento->text().trimmed();
        if (recebimento.isEmpty()) {
            semDestino();
            return;
        }
        destino = zerva::lots::destinoPorRecebimento(origem(), recebimento);
    }
    if (!destino) {
        MessageDlg(tr("ATENÇÃO! Recebimento não localizado. Por favor verifique."), mtWarning, mbOK);
        semDestino();
        // After the warning, Abort stops this path. When reached from B_CONFIRMAClick, the
        // confirmation goes no further.
        zerva::Abort();
    }
    v_idGTA = destino->idGta;
    ui->txtRecebimento->setText(destino->descricao);
}

void TF_LotesRastreadosTransferir::B_CONFIRMAClick(QObject *)
{
    // Tool buttons take no focus: a receipt typed and not left yet is resolved first, as the
    // record editor resolves its field before it saves.
    if (ui->edtRecebimento->isModified())
        edtRecebimentoExit(ui->edtRecebimento);
    // Still 0 after resolving means the text was empty or no destination was ever chosen.
    if (v_idGTA == 0) {
        MessageDlg(tr("É necessário informar um Recebimento Válido!"), mtWarning, mbOK);
        ui->edtRecebimento->setFocus(Qt::OtherFocusReason);
        return;
    }
    using Recusa = zerva::lots::ResultadoTransferencia::Recusa;
    const auto resultado = zerva::lots::transfereDiasMarcados(origem(), v_idGTA);
    // On a refusal the handler returns without reopening Q_Dia, so the list and its ticks stay as
    // the clerk left them.
    switch (resultado.recusa) {
    case Recusa::DiasAbatidos:
        MessageDlg(tr("Atenção, Operação não permitida! D.I.A.(s) ( %1 ) já registrado(s) no Ponto de Controle #1")
                       .arg(resultado.dias),
                   mtWarning, mbOK);
        return;
    case Recusa::DestinoDesclassificado:
        MessageDlg(tr("OPERAÇÃO NÃO PERMITIDA! A GTA de destino está desclassificada e os D.I.A.(s) ( %1 ) têm "
                      "motivos de desclassificação. Por favor verifique!")
                       .arg(resultado.dias),
                   zerva::ui::mtError, mbOK);
        return;
    case Recusa::Nenhuma:
        break;
    }
    // For example, if 5 DIAs were ticked, 3 moved and 2 had already left the origin GTA, the
    // message reads "Transferência concluída!" plus a line naming those 2 by their numbers.
    QString mensagem = resultado.transferidos > 0 ? tr("Transferência concluída!") : tr("Nenhum D.I.A. transferido!");
    if (!resultado.naoTransferidos.isEmpty())
        mensagem += QLatin1Char('\n')
            + tr("D.I.A.(s) ( %1 ) não transferido(s): já não pertence(m) à GTA de origem.")
                  .arg(numerosDosDias(resultado.naoTransferidos));
    MessageDlg(mensagem, mtWarning, mbOK);
    // Still on the origin GTA: the moved DIAs leave the list. The dialog stays open.
    if (Q_Dia) {
        // Reopening rereads the list. m_numerosDias keeps the numbers captured on show, including
        // those of DIAs now moved away.
        Q_Dia->close();
        Q_Dia->open();
    }
}

QString TF_LotesRastreadosTransferir::numerosDosDias(const QList<qint64> &ids) const
{
    QStringList numeros;
    for (qint64 idDia : ids)
        numeros << m_numerosDias.value(idDia, QString::number(idDia));
    // The sort compares text, so numbers "9" and "10" come out as "10,9".
    numeros.sort();
    return numeros.join(QLatin1Char(','));
}

bool TF_LotesRastreadosTransferir::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->edtRecebimento) {
        if (event->type() == QEvent::KeyPress) {
            auto *tecla = static_cast<QKeyEvent *>(event);
            int codigo = tecla->key();
            // Enter reached the handler already, through the window's FormKeyPress.
            if (zerva::ui::isEnterKey(codigo))
                return TF_Single_Form5::eventFilter(watched, event);
            // codigo is a copy the handler may set to 0. The event's own key code is not changed.
            zerva::ui::guarded([&] { edtRecebimentoKeyDown(ui->edtRecebimento, codigo, tecla->modifiers()); }, this);
            // A key the handler zeroed (F3) is consumed here and never reaches the field.
            if (codigo == 0)
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            // A menu or another window (the lookup, a box) does not leave the field.
            const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
            if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason)
                zerva::ui::guarded([&] { edtRecebimentoExit(ui->edtRecebimento); }, this);
        }
    }
    return TF_Single_Form5::eventFilter(watched, event);
}

void TF_LotesRastreadosTransferir::changeEvent(QEvent *event)
{
    TF_Single_Form5::changeEvent(event);
    // The base class handles the event first. The designed texts are then applied again in the new
    // language.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
