#pragma once
// TF_Erro: turns an error no window handled into a message for the user. The database
// (ZERVA.PKG_ERRO.MENSAGEM_ERRO) maps the technical text to the text shown; the dialog
// keeps the technical text so that the user can copy both for the support staff. An error
// whose text carries "CTB_ONLINE" is a failed on-line accounting posting: it runs the
// accounting inconsistency pass instead of showing anything (unless the pass fails).
//
// Portuguese only: this dialog has no translator.
#include <QDialog>
#include <QString>
#include <memory>

#include "platform/ui/Guard.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

namespace Ui { class TF_Erro; }

class TF_Erro : public zerva::ui::Guarded<QDialog> {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget *parent = nullptr);
    ~TF_Erro() override;

    QLabel *Image1 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QLabel *Image2 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Copiarinformaestcnicas1 = nullptr;
    QAction *Fechar1 = nullptr;

    // The handler of unhandled errors: Sender raised it (not used), Message is its text.
    // Never fails for a failed message look-up (the technical text is shown then); a
    // failure of the accounting pass is shown as any other error.
    void Translate(QObject *Sender, const QString &Message);

    void SpeedButton1Click(QObject *Sender);
    void Copiarinformaestcnicas1Click(QObject *Sender);

    // The technical message of the last error shown (for tests and support).
    const QString &mensagemTecnica() const { return sMensagemTecnica; }

    // The five lines copied by Copiarinformaestcnicas1, each ended by a line break.
    QString textoInformacoesTecnicas() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString mensagemDoBanco(const QString &technical);
    // Shows the technical text through the database's mapping.
    void mostra(const QString &technical);

    std::unique_ptr<Ui::TF_Erro> ui;
    QString sMensagemTecnica;
};

// The module's error dialog, created when the library loads (nullptr before).
extern TF_Erro *F_Erro;

// Makes dialog->Translate the handler of every error the platform's guard catches (the
// silent abort never reaches it). With dialog gone the guard's default box shows the error.
// Returns the handler that was installed before.
zerva::ui::ErrorHandler installErrorDialog(TF_Erro *dialog);
