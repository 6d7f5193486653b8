#pragma once
// The import of a pre-summary text file into the DIAs of a purchase order: reads the file
// line by line, writes a DIA for each animal line whose number is not registered yet,
// spreads the new DIAs over the order's GTAs (ColocacaoDias) and has the animals under a
// motive heading disqualified. Works on the connection "Data_Base"; every DIA is a statement
// of its own, so what was written before a failing line stays.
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
    int inseridos = 0;
    bool falhou = false;          // some animal line raised an error
    QString ultimoErro;           // the message of the last one
    QStringList naoColocados;     // DIA numbers no GTA had room for

    // True when every animal line was written or skipped as already registered.
    bool sucesso() const { return !semLotes && !falhou && naoColocados.isEmpty(); }
    // The closing message: an error text when some line was left out, else the success text.
    QString mensagem() const;
};

class ImportacaoPreSumario {
    Q_DECLARE_TR_FUNCTIONS(zerva::lots::ImportacaoPreSumario)
public:
    // registro records the motives of disqualified animals; may be null (nothing recorded).
    ImportacaoPreSumario(GtaDaImportacao gta, RegistroMotivosDia *registro);

    // ImportaPreSumario: errors of the headings, of the DIA look-up and of the file itself
    // propagate; the errors of one animal line are kept in the result.
    ResultadoImportacao importa(const QString &fileName);

    // BuscaMotivoSumario: the motive code of a heading line, or empty.
    QString buscaMotivoSumario(const QString &linha) const;

private:
    GtaDaImportacao m_gta;
    RegistroMotivosDia *m_registro;
};

} // namespace zerva::lots
