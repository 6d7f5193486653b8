#pragma once
// The import of a pre-summary text file into the DIAs of a purchase order: reads the file
// line by line, writes a DIA for each animal line whose number is not registered yet,
// spreads the new DIAs over the order's GTAs (ColocacaoDias) and has the animals under a
// motive heading disqualified. Works on the connection "Data_Base"; every DIA is stored with
// its motives in a transaction of its own, so what was written before a failing line stays.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zerva::lots {

class RegistroMotivosDia;

// The editor's GTA the import starts from.
struct GtaDaImportacao {
    QVariant idGta;
    QVariant idOrdemCompraGado;
    QVariant idRecebimentoGado;
    QVariant codigoEmpresa;   // company whose motive mapping the headings use
};

struct ResultadoImportacao {
    Q_DECLARE_TR_FUNCTIONS(zerva::lots::ResultadoImportacao)
public:
    bool semLotes = false;        // the order has no slaughter lot: nothing was read
    // Another clerk closed or deleted the editor's GTA after it was opened: nothing was read.
    bool gtaFechada = false;
    bool gtaExcluida = false;
    bool cancelado = false;       // the clerk stopped the import; what was written stays
    int inseridos = 0;
    int jaCadastrados = 0;        // animal lines skipped because their DIA is registered already
    int comErro = 0;              // animal lines that raised an error
    bool falhou = false;          // some animal line raised an error
    QString ultimoErro;           // the message of the last one
    QStringList naoColocados;     // DIA numbers no GTA had room for
    QStringList chavesDeslocadas; // "line (number)" of the lines whose DIA number is out of its place
    QStringList gravados;         // DIA numbers written, in the order of the file
    // DIA numbers another clerk stored while this import ran (counted as already registered).
    QStringList gravadosPorOutro;
    // "id (reason)" of the GTAs another clerk closed or deleted while this import ran.
    QStringList gtasIndisponiveis;

    // Animal lines left out: with an error, out of place, or without room.
    int recusados() const { return comErro + int(chavesDeslocadas.size()) + int(naoColocados.size()); }
    // True when some animal line was read and every one was written or skipped as already
    // registered.
    bool sucesso() const
    {
        return !semLotes && !gtaFechada && !gtaExcluida && !cancelado && recusados() == 0
            && inseridos + jaCadastrados > 0;
    }
    // The closing message: what went wrong or the success text, then the counts.
    QString mensagem() const;
};

// What the import reports while it stores the lines, and where the clerk may stop it.
class AndamentoImportacao {
public:
    virtual ~AndamentoImportacao() = default;
    // Before line `linha` (from 1) of `total`: false stops the import there.
    virtual bool continua(int linha, int total) = 0;
};

class ImportacaoPreSumario {
    Q_DECLARE_TR_FUNCTIONS(zerva::lots::ImportacaoPreSumario)
public:
    // registro records the motives of disqualified animals; may be null (nothing recorded).
    ImportacaoPreSumario(GtaDaImportacao gta, RegistroMotivosDia *registro);

    // ImportaPreSumario: errors of the headings, of the DIA look-up and of the file itself
    // propagate; the errors of one animal line are kept in the result. The file is read as
    // UTF-8, or as Windows-1252 when it is not valid UTF-8.
    ResultadoImportacao importa(const QString &fileName, AndamentoImportacao *andamento = nullptr);

    // BuscaMotivoSumario: the motive code of a heading line, or empty.
    QString buscaMotivoSumario(const QString &linha) const;

private:
    GtaDaImportacao m_gta;
    RegistroMotivosDia *m_registro;
};

} // namespace zerva::lots
