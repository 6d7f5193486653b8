#pragma once
// What the GTA editor's lot button (b_Desclassifica) does: disqualifies the whole GTA with
// the motives the clerk chooses, or cancels that disqualification, as the GTA's state
// says. Both paths save the GTA's pending edits first and then record the motives and the
// GTA's new columns in one transaction that the editor's save commits; a failure rolls it
// all back and leaves the GTA in edit state with its columns as they were saved. A DIA of
// the GTA disqualified meanwhile by another clerk refuses the disqualification.
#include <QCoreApplication>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

class TF_LotesRastreadosD7Detalhe;

namespace zerva::lots {

class BotaoDesclassificaLote {
    Q_DECLARE_TR_FUNCTIONS(BotaoDesclassificaLote)
public:
    // Opens the multiple-choice dialog on the statement (first column the motive code):
    // the codes chosen, or nothing when the clerk cancels.
    using EscolhaMotivos = std::function<std::optional<QStringList>(const QString &sql)>;

    BotaoDesclassificaLote(TF_LotesRastreadosD7Detalhe &editor, EscolhaMotivos escolha);
    void executa();

private:
    void desclassifica();
    void classifica();
    // Saves the GTA, runs the steps in a transaction, saves the GTA again (committing the
    // steps with it); on failure rolls back what is open and gives the record back the
    // disqualification columns it had when saved.
    void numaTransacao(const std::function<void()> &passos);
    void restaura(const QVariantList &salvas);

    TF_LotesRastreadosD7Detalhe &m_editor;
    EscolhaMotivos m_escolha;
};

} // namespace zerva::lots
