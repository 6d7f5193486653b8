#include "lots/PaginaDia.h"

#include <QAction>
#include <QKeyEvent>
#include <QToolButton>
#include <functional>

#include "lots/EditorHelpers.h"
#include "lots/DesclassificacaoDia.h"
#include "lots/Features.h"
#include "lots/LotsForms.h"
#include "lots/TransferenciaDia.h"
#include "lots/VerificacoesDesclassificacao.h"
#include "lots/U_LotesRastreadosTransferir.h"
#include "platform/data/DataSource.h"
#include "platform/data/EngineError.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/data/RowCheck.h"
#include "platform/data/UpdateSql.h"
#include "db/U_ZERVA.h"
#include "framework/C_DetailGrid5.h"
#include "framework/C_PesquisaMultiplaSelecao.h"
#include "framework/FormStatements.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/ToolStrip.h"
#include "platform/ui/data/DataGrid.h"
#include "ui_U_LotesRastreadosD7Detalhe.h"

using zerva::data::DataSetState;
using zerva::data::DataSource;
using zerva::data::Field;
using zerva::data::Param;
using zerva::data::Query;
using zerva::data::UpdateSql;
using zerva::lots::focusIfPossible;
using zerva::lots::inEditing;
using zerva::lots::setNumber;
using zerva::ui::MessageDlg;
using zerva::ui::mbOK;

namespace {

// The page belongs to the editor's design: its statements are the editor's.
QStringList statement(const QString &component)
{
    zerva::lots::lotsForms();
    return zerva::forms::formStatement(QStringLiteral("U_LotesRastreadosD7Detalhe"), component);
}

// The GTA is closed as stored, read locked until the transaction ends: the closing
// procedure locks the same row, so a closing either comes first and is seen here, or waits
// until the DIA being written is stored and then finds it in the GTA. A GTA deleted
// meanwhile is not closed: the DIA's own write is refused by the table.
bool gtaFechadaNoBanco(zerva::data::Database &db, const QVariant &idGta)
{
    const zerva::data::RowCheck marcas(db, statement(QStringLiteral("MarcasFechamento")).join(QLatin1Char('\n')),
                                       QString());
    const auto linha = marcas.read([&](const QString &) { return idGta; });
    if (!linha)
        return false;
    for (const auto &[coluna, valor] : *linha)
        if (coluna == QLatin1String("FECHADO"))
            return valor.toDouble() == 1;
    return false;
}

// vDesabilitaScroll set for a bulk walk over the DIA rows, cleared however the walk ends.
struct SemEventosDia {
    explicit SemEventosDia(bool &flag) : m_flag(flag) { m_flag = true; }
    ~SemEventosDia() { m_flag = false; }
    bool &m_flag;
};

// F3 on a DIA row of the grid: the grid clicks a button only on its focused column, and the
// "Código" column is hidden. acao returns false to leave the key to the grid.
class TeclaF3 : public QObject {
public:
    TeclaF3(QWidget *grade, std::function<bool()> acao) : QObject(grade), m_acao(std::move(acao))
    {
        grade->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F3
            || static_cast<QKeyEvent *>(event)->modifiers() != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        bool tratada = false;
        zerva::ui::guarded([&] { tratada = m_acao(); }, watched);
        return tratada;
    }

private:
    std::function<bool()> m_acao;
};

} // namespace

PaginaDia::PaginaDia(Dono &dono, Ui::TF_LotesRastreadosD7Detalhe &ui, const Menu &menu, QObject *parent)
    : QObject(parent), ui(ui), m_dono(dono), Adiciona1(menu.Adiciona1), Modifica1(menu.Modifica1), Exclui1(menu.Exclui1)
{
    setObjectName(QStringLiteral("PaginaDia"));

    // Buttons: glyphs with hints.
    const std::pair<QToolButton *, const char *> botoes[] = {
        {ui.B_Exclui, "delete"}, {ui.B_Adiciona, "new"}, {ui.b_tranferir, "transfer"}, {ui.B_AlteraDIA, "edit"},
        {ui.b_SelecionarTodos, "check-all"}, {ui.b_DesmarcarTodos, "uncheck-all"}, {ui.b_InverterSelecao, "invert"}};
    for (const auto &[button, icon] : botoes) {
        zerva::ui::applyToolButtonLook(button, QString::fromLatin1(icon));
        button->setFixedSize(40, 34);
    }

    criaConsultas();
    // The grid: editing off until an open GTA switches it on.
    ui.cxGrid3->setDataSource(ds_Dia);
    ui.cxGrid3->setFooterVisible(true);
    ui.cxGrid3->setColumnAutoWidth(true);
    ui.cxGrid3->setEditable(false);
    ui.cxGrid3->setGoToNextCellOnEnter(true);
    zerva::ui::setPopupMenu(ui.cxGrid3, menu.PopupMenu2);
    criaColunas();
    ligaEventos(menu);
    Retraduz();
}

void PaginaDia::criaConsultas()
{
    Q_Dia = new Query(this);
    Q_Dia->setObjectName(QStringLiteral("Q_Dia"));
    Q_Dia->setSql(statement(QStringLiteral("Q_Dia")));
    Q_Dia->paramByName(QStringLiteral("GTA")).setDataType(Param::Type::Integer);
    upd_Dia = new UpdateSql(this);
    upd_Dia->setObjectName(QStringLiteral("upd_Dia"));
    upd_Dia->setModifySql(statement(QStringLiteral("upd_Dia.ModifySQL")));
    upd_Dia->setInsertSql(statement(QStringLiteral("upd_Dia.InsertSQL")));
    upd_Dia->setDeleteSql(statement(QStringLiteral("upd_Dia.DeleteSQL")));
    // A DIA another user changed, moved or deleted after the list read it is never written
    // over; the refusal names it (Retraduz).
    upd_Dia->setCheckSql(zerva::data::UpdateKind::Modify, statement(QStringLiteral("upd_Dia.CheckSQL")));
    Q_Dia->setCachedUpdates(true);
    // The ".." tick chooses DIAs to delete or transfer: it is no change of the DIA.
    Q_Dia->setSelectionFields({QStringLiteral("TRANSFERIR")});
    Q_Dia->setUpdateObject(upd_Dia);
    ds_Dia = new DataSource(Q_Dia, this);
    ds_Dia->setObjectName(QStringLiteral("ds_Dia"));
    Q_Dia->afterInsert = [this](Query &q) { Q_DiaAfterInsert(q); };
    Q_Dia->beforePost = [this](Query &q) { Q_DiaBeforePost(q); };
    Q_Dia->afterPost = [this](Query &q) { Q_DiaAfterPost(q); };
    Q_Dia->afterScroll = [this](Query &q) { Q_DiaAfterScroll(q); };
    Q_VerificaDiaAbate = new Query(this);
    Q_VerificaDiaAbate->setObjectName(QStringLiteral("Q_VerificaDiaAbate"));
    Q_VerificaDiaAbate->setSql(statement(QStringLiteral("Q_VerificaDiaAbate")));
    Q_VerificaDiaAbate->paramByName(QStringLiteral("id_dia")).setDataType(Param::Type::Float);
}

void PaginaDia::criaColunas()
{
    using zerva::ui::ColumnEditor;
    using zerva::ui::SummaryKind;
    // The widths are shares of the grid's width (fitted to the grid), chosen so that the
    // captions show whole. The captions follow the language (Retraduz).
    auto &transferir = ui.cxGrid3->addColumn(QStringLiteral("TRANSFERIR"), QStringLiteral(".."), 30);
    transferir.name = QStringLiteral("DTVDiaColumn10");
    transferir.editor = ColumnEditor::CheckBox;
    transferir.immediatePost = true;
    auto &numero = ui.cxGrid3->addColumn(QStringLiteral("NUMERO_DIA"), QString(), 225);
    numero.name = QStringLiteral("DTVDiaColumn1");
    numero.editing = false;
    numero.footerKind = SummaryKind::Count;
    numero.footerFormat = QStringLiteral("Total : 0,");
    auto &desclassificado = ui.cxGrid3->addColumn(QStringLiteral("DESCLASSIFICADO"), QString(), 105);
    desclassificado.name = QStringLiteral("DTVDiaColumn2");
    desclassificado.editor = ColumnEditor::CheckBox;
    // Not posted by the grid: the handler posts the tick once it is accepted and its motives
    // recorded, so that a refused or cancelled tick never reaches the stored row.
    desclassificado.immediatePost = false;
    desclassificado.editing = zerva::lots::features::kDesclassificacaoDia;
    desclassificado.onChange = [this](zerva::ui::DataGridColumn &) {
        zerva::ui::guarded([this] { DTVDiaColumn2PropertiesChange(ui.cxGrid3); }, ui.cxGrid3);
    };
    auto &codigo = ui.cxGrid3->addColumn(QStringLiteral("CODIGO"), QString(), 60);
    codigo.name = QStringLiteral("DTVDiaColumn3");
    codigo.editor = ColumnEditor::Button;
    codigo.buttonKey = QKeySequence(Qt::Key_F3);
    codigo.visible = false;
    codigo.editing = false;
    codigo.onButtonClick = [this](zerva::ui::DataGridColumn &, int) {
        zerva::ui::guarded([this] { DTVDiaColumn3PropertiesButtonClick(ui.cxGrid3, 0); }, ui.cxGrid3);
    };
    // Its button key works on the row, wherever the focus is in it, while the column may be
    // edited (a disqualified DIA of an open GTA).
    new TeclaF3(ui.cxGrid3, [this] {
        if (!ui.cxGrid3->editable() || !colunaDia("DTVDiaColumn3")->editing || !Q_Dia->active() || Q_Dia->isEmpty())
            return false;
        DTVDiaColumn3PropertiesButtonClick(ui.cxGrid3, 0);
        return true;
    });
    auto &motivo = ui.cxGrid3->addColumn(QStringLiteral("MOTIVOS_DESCLAS"), QString(), 140);
    motivo.name = QStringLiteral("DTVDiaColumn4");
    motivo.editor = ColumnEditor::Memo;
    ui.cxGrid3->addColumn(QStringLiteral("DATA_NASCIMENTO"), QString(), 110).name = QStringLiteral("DTVDiaColumn5");
    ui.cxGrid3->addColumn(QStringLiteral("IDADE_MESES"), QString(), 95).name = QStringLiteral("DTVDiaColumn6");
    ui.cxGrid3->addColumn(QStringLiteral("DESCRICAO_SEXO"), QString(), 55).name = QStringLiteral("DTVDiaColumn7");
    ui.cxGrid3->addColumn(QStringLiteral("DESCRICAO_RACA"), QString(), 90).name = QStringLiteral("DTVDiaColumn8");
    ui.cxGrid3->addColumn(QStringLiteral("RESULTADO_CLASSIFICACAO"), QString(), 55).name =
        QStringLiteral("DTVDiaColumn9");
    auto &idDia = ui.cxGrid3->addColumn(QStringLiteral("ID_DIA"), QString(), 40);
    idDia.name = QStringLiteral("DTVDiaColumnID_DIA");
    idDia.visible = false;
    auto &sequencia = ui.cxGrid3->addColumn(QStringLiteral("SEQUENCIA_ABATE"), QString(), 75);
    sequencia.name = QStringLiteral("DTVDiaColumn11");
    sequencia.editing = false;
    sequencia.filtering = false;
    ui.cxGrid3->columnsChanged();
}

void PaginaDia::ligaEventos(const Menu &menu)
{
    using zerva::ui::connectGuarded;
    // Adiciona1 runs the handler whatever the button's state (the action has its own);
    // Modifica1 goes through the handler, which obeys B_AlteraDIA.
    connectGuarded(ui.B_Adiciona, &QToolButton::clicked, this, [this] { B_AdicionaClick(ui.B_Adiciona); });
    connectGuarded(ui.B_AlteraDIA, &QToolButton::clicked, this, [this] { B_AlteraDIAClick(ui.B_AlteraDIA); });
    connectGuarded(ui.B_Exclui, &QToolButton::clicked, this, [this] { B_ExcluiClick(ui.B_Exclui); });
    connectGuarded(ui.b_tranferir, &QToolButton::clicked, this, [this] { b_tranferirClick(ui.b_tranferir); });
    connectGuarded(ui.b_SelecionarTodos, &QToolButton::clicked, this,
                   [this] { b_SelecionarTodosClick(ui.b_SelecionarTodos); });
    connectGuarded(ui.b_DesmarcarTodos, &QToolButton::clicked, this,
                   [this] { b_DesmarcarTodosClick(ui.b_DesmarcarTodos); });
    connectGuarded(ui.b_InverterSelecao, &QToolButton::clicked, this,
                   [this] { b_InverterSelecaoClick(ui.b_InverterSelecao); });
    connectGuarded(menu.Adiciona1, &QAction::triggered, this, [this] { B_AdicionaClick(Adiciona1); });
    connectGuarded(menu.Modifica1, &QAction::triggered, this, [this] { B_AlteraDIAClick(Modifica1); });
    connectGuarded(menu.Exclui1, &QAction::triggered, this, [this] { B_ExcluiClick(Exclui1); });
}

void PaginaDia::Retraduz()
{
    const std::pair<QToolButton *, QString> dicas[] = {
        {ui.B_Exclui, tr("Exclui D.I.A.")},
        {ui.B_Adiciona, tr("Adiciona D.I.A.")},
        {ui.b_tranferir, tr("Transferir D.I.A.")},
        {ui.B_AlteraDIA, tr("Altera D.I.A.")},
        {ui.b_SelecionarTodos, tr("Selecionar Todos")},
        {ui.b_DesmarcarTodos, tr("Desmarcar Todos")},
        {ui.b_InverterSelecao, tr("Inverter Seleção")},
    };
    for (const auto &[botao, dica] : dicas)
        botao->setToolTip(dica);
    const std::pair<const char *, QString> colunas[] = {
        {"DTVDiaColumn1", tr("Documento de Identificação Animal")},
        {"DTVDiaColumn2", tr("Desclassificado")},
        {"DTVDiaColumn3", tr("Código")},
        {"DTVDiaColumn4", tr("Motivo")},
        {"DTVDiaColumn5", tr("Data Nascimento")},
        {"DTVDiaColumn6", tr("Idade (Meses)")},
        {"DTVDiaColumn7", tr("Sexo")},
        {"DTVDiaColumn8", tr("Raça")},
        {"DTVDiaColumn9", tr("Curral")},
        {"DTVDiaColumn11", tr("Seq. Abate")},
    };
    for (const auto &[name, caption] : colunas)
        colunaDia(name)->caption = caption;
    ui.cxGrid3->columnsChanged();
    upd_Dia->setConflictMessage(tr("O D.I.A. {NUMERO_DIA} foi alterado por outro usuário depois que a lista de D.I.A. "
                                   "foi lida. Nada foi gravado: saia da GTA, abra-a novamente e refaça a alteração."));
}

// ---------------------------------------------------------------------------------------
// Named calls of the editor

Query &PaginaDia::gta() const
{
    Query *q = m_dono.gtaDaPagina();
    if (!q)
        throw zerva::Exception(QStringLiteral("No GTA record"));
    return *q;
}

bool PaginaDia::gtaFechada() const
{
    return gta().fieldByName(QStringLiteral("FECHADO")).asInteger() != 0;
}

void PaginaDia::Reinicia()
{
    vDesabilitaScroll = false;
    registroDIA = TRegistroDIA{};
}

void PaginaDia::AbreDias()
{
    Q_Dia->close();
    Q_Dia->paramByName(QStringLiteral("GTA")).setAsInteger(gta().fieldByName(QStringLiteral("ID_GTA")).asInteger());
    Q_Dia->open();
}

void PaginaDia::PostaDiaPendente()
{
    if (Q_Dia->state() == DataSetState::Edit)
        Q_Dia->post();
}

void PaginaDia::AtualizaFechamento(bool aberta)
{
    for (QWidget *container : {ui.TabSheet2, static_cast<QWidget *>(ui.Panel2)})
        zerva::db::HabilitaControles(container, aberta);
    ui.cxGrid3->setEditable(aberta);
    for (QToolButton *b : {ui.B_Adiciona, ui.B_AlteraDIA, ui.B_Exclui})
        b->setEnabled(aberta);
    // Features not built yet keep their buttons disabled whatever the GTA's state.
    ui.b_tranferir->setEnabled(aberta && zerva::lots::features::kTransferenciaDia);
}

void PaginaDia::Carrega(bool abateIniciado, bool permiteAlterarDia)
{
    // Opening runs the row rule for the first DIA.
    AbreDias();
    const bool aberta = !gtaFechada();
    if (aberta)
        ui.B_Adiciona->setEnabled(true);

    zerva::ui::DataGridColumn *desclassificado = colunaDia("DTVDiaColumn2");
    zerva::ui::DataGridColumn *codigo = colunaDia("DTVDiaColumn3");
    desclassificado->readOnly = false;
    codigo->readOnly = false;
    m_diasTravados = false;
    if (abateIniciado) {
        // Slaughter has begun for the receipt: the company's parameter decides.
        const bool pode = permiteAlterarDia && aberta;
        for (QToolButton *b : {ui.B_Adiciona, ui.B_Exclui, ui.B_AlteraDIA})
            b->setEnabled(pode);
        Adiciona1->setEnabled(pode);
        Exclui1->setEnabled(pode);
        desclassificado->readOnly = !pode;
        codigo->readOnly = !pode;
        // Changing and deleting stay off for every row too, not only adding: the row rule
        // below and on each move obeys this.
        m_diasTravados = !pode;
    }
    ui.cxGrid3->columnsChanged();
    regraLinhaDia(false);
}

// ---------------------------------------------------------------------------------------
// Column rules and row events

zerva::ui::DataGridColumn *PaginaDia::colunaDia(const char *name) const
{
    zerva::ui::DataGridColumn *c = ui.cxGrid3->columnByName(QString::fromLatin1(name));
    if (!c)
        throw zerva::Exception(QStringLiteral("DIA grid column %1 missing").arg(QString::fromLatin1(name)));
    return c;
}

void PaginaDia::regraLinhaDia(bool comModifica1)
{
    const bool temLinha = Q_Dia->active() && !Q_Dia->isEmpty();
    Q_VerificaDiaAbate->close();
    setNumber(Q_VerificaDiaAbate->paramByName(QStringLiteral("id_dia")),
              temLinha ? Q_Dia->fieldByName(QStringLiteral("ID_DIA")).value() : QVariant());
    Q_VerificaDiaAbate->open();
    const bool abatido = !Q_VerificaDiaAbate->isEmpty();
    Q_VerificaDiaAbate->close();

    zerva::ui::DataGridColumn *desclassificado = colunaDia("DTVDiaColumn2");
    zerva::ui::DataGridColumn *codigo = colunaDia("DTVDiaColumn3");
    if (abatido || m_diasTravados) {
        // A DIA with a slaughter record can no longer be changed or deleted from here, nor
        // any DIA of a slaughtered receipt whose company does not let DIAs change.
        codigo->editing = false;
        desclassificado->editing = false;
        ui.B_Exclui->setEnabled(false);
        ui.B_AlteraDIA->setEnabled(false);
        Exclui1->setEnabled(false);
        if (comModifica1)
            Modifica1->setEnabled(false);
    } else {
        if (gtaFechada())
            return;
        desclassificado->editing = zerva::lots::features::kDesclassificacaoDia;
        ui.B_Exclui->setEnabled(true);
        ui.B_AlteraDIA->setEnabled(true);
        Exclui1->setEnabled(true);
        if (comModifica1)
            Modifica1->setEnabled(true);
        codigo->editing = zerva::lots::features::kDesclassificacaoDia && temLinha
            && Q_Dia->fieldByName(QStringLiteral("DESCLASSIFICADO")).asInteger() == 1;
    }
    ui.cxGrid3->viewport()->update();
}

void PaginaDia::Q_DiaAfterScroll(Query &)
{
    if (vDesabilitaScroll)
        return;
    regraLinhaDia(true);
}

void PaginaDia::Q_DiaAfterInsert(Query &DataSet)
{
    const Query &registro = gta();
    // Without its key the new row is no DIA: it goes, and the list is as it was.
    QVariant idDia;
    try {
        idDia = zerva::db::ProximoSequencial(QStringLiteral("ZERVA_PEC.SQ_DIA"));
    } catch (...) {
        DataSet.cancel();
        throw;
    }
    DataSet.fieldByName(QStringLiteral("ID_DIA")).setValue(idDia);
    DataSet.fieldByName(QStringLiteral("ID_GTA")).setValue(registro.fieldByName(QStringLiteral("ID_GTA")).value());
    DataSet.fieldByName(QStringLiteral("DESCLASSIFICADO")).setAsInteger(0);
    DataSet.fieldByName(QStringLiteral("NUMERO_GTA")).setValue(registro.fieldByName(QStringLiteral("NUMERO_GTA")).value());
    // The last DIA that passed its checks is the template of the next one.
    DataSet.fieldByName(QStringLiteral("DATA_NASCIMENTO")).setValue(registroDIA.dataNascimento);
    DataSet.fieldByName(QStringLiteral("IDADE_MESES")).setValue(registroDIA.idadeMeses);
    DataSet.fieldByName(QStringLiteral("SEXO")).setValue(registroDIA.sexo);
    DataSet.fieldByName(QStringLiteral("ID_RACA")).setValue(registroDIA.idRaca);
    DataSet.fieldByName(QStringLiteral("TRANSFERIR")).setAsInteger(0);
}

void PaginaDia::Q_DiaBeforePost(Query &DataSet)
{
    if (vDesabilitaScroll)
        return;
    auto focaNumeroDia = [this] {
        if (QWidget *edit = FormularioDia ? FormularioDia->findChild<QWidget *>(QStringLiteral("DBEdit3")) : nullptr)
            focusIfPossible(edit);
    };

    // 1. The sex as a posted row shows it; no sex shows blank, as the list reads it back.
    const QString sexo = DataSet.fieldByName(QStringLiteral("SEXO")).asString();
    QString descricaoSexo;
    if (sexo == QLatin1String("F"))
        descricaoSexo = QStringLiteral("Fêmea");
    else if (!sexo.isEmpty())
        descricaoSexo = QStringLiteral("Macho");
    DataSet.fieldByName(QStringLiteral("DESCRICAO_SEXO")).setAsString(descricaoSexo);

    // 2. The breed's name; an unknown breed is only a warning.
    const Field &raca = DataSet.fieldByName(QStringLiteral("ID_RACA"));
    if (!raca.isNull()) {
        Query q;
        q.setSql(statement(QStringLiteral("VerificaRaca")));
        setNumber(q.paramByName(QStringLiteral("id_raca")), raca.value());
        q.open();
        if (!q.isEmpty())
            DataSet.fieldByName(QStringLiteral("DESCRICAO_RACA")).setValue(q.fieldByName(QStringLiteral("DESCRICAO")).value());
        else
            MessageDlg(tr("Atenção! Raça não Cadastrada!"), zerva::ui::mtWarning, mbOK);
    }

    // 3. The length as typed: blanks count.
    const QString numero = DataSet.fieldByName(QStringLiteral("NUMERO_DIA")).asString();
    if (numero.size() < 14 || numero.size() > 16) {
        MessageDlg(tr("O D.I.A. deve ter um tamanho de 14, 15 ou 16 caracteres ! "), zerva::ui::mtWarning, mbOK);
        focaNumeroDia();
        zerva::Abort();
    }

    // 4. A new number must not exist under any GTA. Two clerks may pass this at the same
    // moment; the table's unique index then refuses the second write.
    if (DataSet.state() == DataSetState::Insert) {
        Query q;
        q.setSql(statement(QStringLiteral("VerificaDiaExistente")));
        q.paramByName(QStringLiteral("DIA")).setAsString(numero);
        q.open();
        if (!q.isEmpty()) {
            MessageDlg(tr("Já existe este Documento de Identificação Animal !"), zerva::ui::mtWarning, mbOK);
            focaNumeroDia();
            zerva::Abort();
        }
    }

    // 5. The age typed against the months since birth, counted on the server's date.
    const Field &nascimento = DataSet.fieldByName(QStringLiteral("DATA_NASCIMENTO"));
    if (!nascimento.asString().isEmpty()) {
        const int meses = IdadeEmMeses(nascimento.asDateTime(), zerva::db::DataServidor());
        const Field &idade = DataSet.fieldByName(QStringLiteral("IDADE_MESES"));
        const double informada = idade.isNull() ? 0.0 : idade.asFloat();
        if (informada != meses) {
            const QString texto = tr("A \"Idade Meses\" informada(") + idade.asString()
                + tr(") é diferente da quantidade de meses entre a data de nascimento e hoje(") + QString::number(meses)
                + QStringLiteral(").") + QLatin1Char('\r') + tr("Deseja continuar?");
            if (zerva::ui::CaptionedMessageDlg(tr(".:: Advertência ::."), texto, zerva::ui::mtConfirmation,
                                               zerva::ui::mbYes | zerva::ui::mbNo) == zerva::ui::mrNo)
                zerva::Abort();
        }
    }

    // 6. The template of the next new DIA.
    registroDIA.dataNascimento = nascimento.value();
    registroDIA.idadeMeses = DataSet.fieldByName(QStringLiteral("IDADE_MESES")).value();
    registroDIA.sexo = DataSet.fieldByName(QStringLiteral("SEXO")).value();
    registroDIA.idRaca = raca.value();
    registroDIA.idDia = DataSet.fieldByName(QStringLiteral("ID_DIA")).value();
    registroDIA.transferir = DataSet.fieldByName(QStringLiteral("TRANSFERIR")).value();
}

void recusaNumeroDeOutroDia(Query &dia)
{
    try {
        throw;
    } catch (const zerva::ERowChanged &) {
    } catch (const zerva::data::EConnectionLost &) {
    } catch (const zerva::EDatabaseError &) {
        // Another clerk stored the same number after this row's check found it free (two
        // readers at once): the table's unique index refused this write.
        const bool deOutro = !zerva::db::dataBase()
                                  .select(statement(QStringLiteral("NumeroDeOutroDia")).join(QLatin1Char('\n')),
                                          {{QStringLiteral("DIA"), dia.fieldByName(QStringLiteral("NUMERO_DIA")).value()},
                                           {QStringLiteral("ID_DIA"), dia.fieldByName(QStringLiteral("ID_DIA")).value()}})
                                  .isEmpty();
        if (deOutro)
            throw zerva::ERowChanged(PaginaDia::tr("Já existe este Documento de Identificação Animal !"));
    } catch (...) {
    }
}

void PaginaDia::Q_DiaAfterPost(Query &DataSet)
{
    // A DIA is written as soon as it is posted: inside the entry form's saving transaction
    // when there is one, else committed by itself.
    if (vDesabilitaScroll || !DataSet.updatesPending())
        return;
    // A GTA another user closed takes no DIA: its closed mark is read again in the
    // transaction that writes, with the GTA locked.
    zerva::data::Database &db = zerva::db::dataBase();
    const QVariant idGta = gta().fieldByName(QStringLiteral("ID_GTA")).value();
    const auto recusaGtaFechada = [&] {
        if (gtaFechadaNoBanco(db, idGta))
            throw zerva::ERowChanged(tr("Esta GTA foi fechada por outro usuário depois que você a abriu. Nada "
                                              "foi gravado: saia da GTA e abra-a novamente."));
    };
    // The entry form's save writes the posted DIA itself, in its transaction, and marks it
    // stored only once that transaction is committed: marked here, a DIA whose commit then
    // failed would show as stored and never be written.
    if (db.inTransaction() && FormularioDia && FormularioDia->MainTable == &DataSet) {
        recusaGtaFechada();
        return;
    }
    try {
        db.runAtomically([&] {
            recusaGtaFechada();
            DataSet.applyUpdates();
        });
    } catch (...) {
        recusaNumeroDeOutroDia(DataSet);
        throw;
    }
    DataSet.commitUpdates();
}

// ---------------------------------------------------------------------------------------
// Buttons

void PaginaDia::B_AdicionaClick(QObject *)
{
    m_dono.gravaGtaPendente();
    if (!FormularioDia)
        throw zerva::Exception(QStringLiteral("No DIA entry form"));
    FormularioDia->NovoRegistro(*Q_Dia);
}

void PaginaDia::B_AlteraDIAClick(QObject *)
{
    // Enter in the grid obeys the button.
    if (!ui.B_AlteraDIA->isEnabled())
        return;
    m_dono.gravaGtaPendente();
    if (!FormularioDia)
        throw zerva::Exception(QStringLiteral("No DIA entry form"));
    FormularioDia->AlteraRegistro(*Q_Dia);
}

void PaginaDia::B_ExcluiClick(QObject *)
{
    if (MessageDlg(tr("Deseja Excluir os Registros selecionados?"), zerva::ui::mtConfirmation,
                   zerva::ui::mbYes | zerva::ui::mbNo) != zerva::ui::mrYes)
        return;
    if (!GravaDIAsMarcados()) {
        MessageDlg(tr("ATENÇÃO! É necessário selecionar o(s) D.I.A(s), para realizar esta operação."),
                   zerva::ui::mtWarning, mbOK);
        return;
    }
    // Only DIAs of this GTA; the list comes back (without ticks) also when the delete failed.
    try {
        zerva::db::dataBase().execute(statement(QStringLiteral("ExcluiDiasMarcados")).join(QLatin1Char('\n')),
                                      {{QStringLiteral("ID_GTA"), gta().fieldByName(QStringLiteral("ID_GTA")).value()}});
    } catch (...) {
        AbreDias();
        throw;
    }
    AbreDias();
}

void PaginaDia::b_tranferirClick(QObject *)
{
    if (!GravaDIAsMarcados()) {
        MessageDlg(tr("Não há D.I.A. selecionados para transferência!"), zerva::ui::mtWarning, mbOK);
        return;
    }
    // One slaughtered DIA holds back the whole transfer.
    const auto origem = zerva::lots::origemDaGta(gta());
    if (const auto abatidos = zerva::lots::abatidosMarcados(origem.idGta)) {
        MessageDlg(tr("Atenção, Operação não permitida! D.I.A.(s) ( %1 ) já registrado(s) no Ponto de Controle #1")
                       .arg(*abatidos),
                   zerva::ui::mtWarning, mbOK);
        return;
    }
    TF_LotesRastreadosTransferir transferir(ui.TabSheet2->window());
    transferir.setOrigem(origem);
    transferir.Q_Dia = Q_Dia;
    zerva::ui::ShowModal(&transferir);
}

void PaginaDia::b_SelecionarTodosClick(QObject *) { MarcaTodosDIA(1); }
void PaginaDia::b_DesmarcarTodosClick(QObject *) { MarcaTodosDIA(0); }
void PaginaDia::b_InverterSelecaoClick(QObject *) { InverteSelecao(); }

// ---------------------------------------------------------------------------------------
// Ticks

void PaginaDia::MarcaTodosDIA(int valor)
{
    SemEventosDia semEventos(vDesabilitaScroll);
    if (!Q_Dia->active())
        return;
    const int colunaId = ui.cxGrid3->indexOf(colunaDia("DTVDiaColumnID_DIA"));
    // Only the rows the view shows (a filtered view leaves the others as they are).
    for (int linha = 0; linha < ui.cxGrid3->visibleRowCount(); ++linha) {
        const QVariant id = ui.cxGrid3->valueAt(linha, colunaId);
        if (!Q_Dia->locate(QStringLiteral("id_dia"), id))
            continue;
        Q_Dia->fieldByName(QStringLiteral("TRANSFERIR")).setAsInteger(valor);
    }
}

void PaginaDia::InverteSelecao()
{
    SemEventosDia semEventos(vDesabilitaScroll);
    if (!Q_Dia->active())
        return;
    for (int linha = 0; linha < ui.cxGrid3->visibleRowCount(); ++linha) {
        const int registro = ui.cxGrid3->datasetRow(linha);
        if (registro < 0)
            continue;
        Q_Dia->setRecNo(registro + 1);   // the view's focused record follows
        Field &transferir = Q_Dia->fieldByName(QStringLiteral("TRANSFERIR"));
        const bool marcado = !transferir.isNull() && transferir.asFloat() != 0;
        transferir.setAsInteger(marcado ? 0 : 1);
    }
}

bool PaginaDia::GravaDIAsMarcados()
{
    zerva::db::LimpaClausulaIn(1);
    bool algum = false;
    if (!Q_Dia->active())
        return false;
    const int transferir = Q_Dia->fieldByName(QStringLiteral("TRANSFERIR")).index();
    const int idDia = Q_Dia->fieldByName(QStringLiteral("ID_DIA")).index();
    for (int linha = 0; linha < ui.cxGrid3->visibleRowCount(); ++linha) {
        const int registro = ui.cxGrid3->datasetRow(linha);
        if (registro < 0)
            continue;
        const QVariant marca = Q_Dia->rowValue(registro, transferir);
        if (marca.isNull() || marca.toDouble() != 1)
            continue;
        zerva::db::GravaClausulaIn(1, Q_Dia->rowValue(registro, idDia).toDouble());
        algum = true;
    }
    return algum;
}

// ---------------------------------------------------------------------------------------
// DIA disqualification

void PaginaDia::DTVDiaColumn2PropertiesChange(QObject *)
{
    Field &desclassificado = Q_Dia->fieldByName(QStringLiteral("DESCLASSIFICADO"));
    // The row holds the box's new value, not posted yet: what the box held before is the other one.
    const int marcado = desclassificado.asInteger() == 1 ? 1 : 0;
    // A change that fails on the way leaves the box as stored, so that the row, when posted,
    // agrees with the DIA's motives.
    const auto voltaAoGravado = [&] {
        if (!inEditing(Q_Dia))
            Q_Dia->edit();
        desclassificado.setValue(desclassificado.oldValue());
    };
    bool permitido = false;
    try {
        permitido = m_dono.VerificaDesclassificacaoDia();
    } catch (...) {
        voltaAoGravado();
        throw;
    }
    if (!permitido) {
        if (!inEditing(Q_Dia))
            Q_Dia->edit();
        desclassificado.setAsInteger(1 - marcado);
        return;
    }
    if (!inEditing(Q_Dia))
        Q_Dia->edit();
    zerva::ui::DataGridColumn *coluna = colunaDia("DTVDiaColumn2");
    if (marcado == 1 && ui.cxGrid3->focusedColumn() == ui.cxGrid3->indexOf(coluna)) {
        DTVDiaColumn3PropertiesButtonClick(ui.cxGrid3, 0);
        return;
    }
    // Cleared: the DIA loses its motives at once, then the box is written; the other cleared
    // columns are written when the row is next posted. Motives that could not be removed keep
    // the box as stored (the block commits itself: a failure after that commit has removed them).
    const QVariant idDia = Q_Dia->fieldByName(QStringLiteral("ID_DIA")).value();
    try {
        zerva::lots::desclassificacao_dia::apagaAnomalias(idDia);
    } catch (...) {
        if (zerva::lots::desclassificacao_dia::temAnomalias(idDia))
            voltaAoGravado();
        throw;
    }
    Q_Dia->post();
    Q_Dia->edit();
    colunaDia("DTVDiaColumn3")->editing = false;
    for (const char *campo : {"CODIGO", "DESCRICAO", "MOTIVO_DESCLASSIFICACAO", "MOTIVOS_DESCLAS"})
        Q_Dia->fieldByName(QString::fromLatin1(campo)).clear();
    ui.cxGrid3->viewport()->update();
}

void PaginaDia::DTVDiaColumn3PropertiesButtonClick(QObject *Sender, int)
{
    namespace dd = zerva::lots::desclassificacao_dia;
    QString texto = Q_Dia->fieldByName(QStringLiteral("MOTIVOS_DESCLAS")).asString();
    const QVariant idDia = Q_Dia->fieldByName(QStringLiteral("ID_DIA")).value();
    // The box was ticked just now and is not posted yet; otherwise F3 on a disqualified DIA.
    Field &desclassificado = Q_Dia->fieldByName(QStringLiteral("DESCLASSIFICADO"));
    const bool marcaPendente =
        inEditing(Q_Dia) && desclassificado.asInteger() == 1 && desclassificado.oldValue().toInt() != 1;
    // Nothing is recorded for the DIA: a tick not posted yet goes back, the stored row stays.
    auto desfazMarca = [&] {
        if (!marcaPendente)
            return;
        // Locating another row would post this one: only when a walk has moved away.
        if (Q_Dia->fieldByName(QStringLiteral("ID_DIA")).value().toDouble() != idDia.toDouble())
            Q_Dia->locate(QStringLiteral("ID_DIA"), idDia);
        if (!inEditing(Q_Dia))
            Q_Dia->edit();
        desclassificado.setAsInteger(0);
    };
    // Until the motives are recorded a failure leaves nothing recorded for the DIA.
    const auto semGravar = [&](const auto &passo) {
        try {
            return passo();
        } catch (...) {
            desfazMarca();
            throw;
        }
    };
    semGravar([&] { zerva::db::LimpaClausulaIn(dd::kChaveMotivosDia); });
    if (colunaDia("DTVDiaColumn3")->readOnly)
        return;

    const std::optional<QStringList> motivos = semGravar([&] {
        // Owned by the editor, so that it opens over it.
        TF_PesquisaMultiplaSelecao escolha(ui.TabSheet2->window());
        return escolha.Open(dd::escolhaMotivos(idDia.toLongLong()), 1, 2, 3, QString());
    });
    if (!motivos) {
        // F3 on a disqualified DIA: cancelling changes nothing.
        if (!marcaPendente)
            return;
        // No motive for the DIA just ticked: the box is cleared again, and with it whatever
        // the DIA had.
        desclassificado.setAsInteger(0);
        DTVDiaColumn2PropertiesChange(Sender);
        return;
    }
    for (const QString &motivo : *motivos) {
        texto = texto.isEmpty() ? motivo : texto + QStringLiteral(", ") + motivo;
        semGravar([&] { zerva::db::GravaClausulaIn(dd::kChaveMotivosDia, motivo); });
    }
    const QVariant recebimento = gta().fieldByName(QStringLiteral("ID_RECEBIMENTO_GADO")).value();

    try {
        if (VariosDIAsMarcados()) {
            const bool todos = MessageDlg(tr("Deseja Inserir os motivos (") + texto
                                              + tr("), para todos registros selecionados?"),
                                          zerva::ui::mtConfirmation, zerva::ui::mbYes | zerva::ui::mbNo)
                == zerva::ui::mrYes;
            // The walk below writes the ticked rows; the focused one only when it is ticked.
            desfazMarca();
            if (!todos)
                return;
            for (Q_Dia->first(); !Q_Dia->eof(); Q_Dia->next()) {
                const Field &transferir = Q_Dia->fieldByName(QStringLiteral("TRANSFERIR"));
                if (transferir.isNull() || transferir.asFloat() != 1)
                    continue;
                dd::insereAnomalias(recebimento, Q_Dia->fieldByName(QStringLiteral("ID_DIA")).value());
                if (!inEditing(Q_Dia))
                    Q_Dia->edit();
                desclassificado.setAsInteger(1);
                Q_Dia->fieldByName(QStringLiteral("MOTIVOS_DESCLAS")).setAsString(texto);
                Q_Dia->post();
            }
            Q_Dia->locate(QStringLiteral("ID_DIA"), idDia);
            return;
        }
        try {
            dd::insereAnomalias(recebimento, idDia);
        } catch (const zerva::lots::ERecusaDesclassificacao &) {
            throw;
        } catch (...) {
            // Nothing was recorded (the block is a transaction of its own, and a failure after
            // its commit has recorded all): without motives the tick goes back as for a
            // refusal, and the error reaches the clerk, who ticks again.
            if (!dd::temAnomalias(idDia))
                desfazMarca();
            throw;
        }
    } catch (const zerva::lots::ERecusaDesclassificacao &recusa) {
        // The GTA was disqualified at lot level by another clerk while the choice was open.
        MessageDlg(recusa.message(), zerva::ui::mtError, mbOK);
        desfazMarca();
        return;
    }
    // The motives are recorded: the tick is written now (locating posts the row).
    Q_Dia->locate(QStringLiteral("ID_DIA"), idDia);
    if (!inEditing(Q_Dia))
        Q_Dia->edit();
    Q_Dia->fieldByName(QStringLiteral("MOTIVOS_DESCLAS")).setAsString(texto);
}

bool PaginaDia::VariosDIAsMarcados()
{
    const int coluna = ui.cxGrid3->indexOf(colunaDia("DTVDiaColumn10"));
    int marcados = 0;
    for (int linha = 0; linha < ui.cxGrid3->visibleRowCount(); ++linha) {
        if (ui.cxGrid3->textAt(linha, coluna) == QLatin1String("1")
            || ui.cxGrid3->valueAt(linha, coluna).toDouble() == 1)
            ++marcados;
        if (marcados > 1)
            return true;
    }
    return false;
}

int PaginaDia::IdadeEmMeses(const QVariant &DataNascimento, const QVariant &DataBase)
{
    try {
        Query q;
        q.setSql(statement(QStringLiteral("IdadeEmMeses")));
        q.paramByName(QStringLiteral("DATABASE")).setAsDate(DataBase.toDate());
        q.paramByName(QStringLiteral("DATA_NASCIMENTO")).setAsDate(DataNascimento.toDate());
        q.open();
        if (q.isEmpty())
            return 0;
        return int(q.fieldByName(QStringLiteral("MESES")).asFloat());
    } catch (...) {
        return 0;
    }
}
