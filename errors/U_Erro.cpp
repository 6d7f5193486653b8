#include "errors/U_Erro.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShowEvent>
#include <QToolButton>

#include "errors/U_ProcessarContabilizacaoInconsistencia.h"
#include "platform/data/Query.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/MessageDlg.h"
#include "ui_U_Erro.h"

using namespace zerva;

TF_Erro *F_Erro = nullptr;

namespace {

const QColor kNavy(0x00, 0x00, 0x80);

// Background of the dialog: white, a soft band on the left behind the icon's column and a
// thin navy frame (the window has no border of its own).
QPixmap backgroundPicture(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    QLinearGradient band(0, 0, 150, 0);
    band.setColorAt(0.0, QColor(0xC8, 0xD6, 0xEE));
    band.setColorAt(1.0, Qt::white);
    p.fillRect(QRect(1, 1, 150, size.height() - 2), band);
    p.setPen(QPen(kNavy, 1));
    p.drawRect(QRect(0, 0, size.width() - 1, size.height() - 1));
    p.setPen(QPen(QColor(0xC8, 0xD6, 0xEE), 1));
    p.drawLine(159, 66, size.width() - 15, 66);
    return pm;
}

// The icon: a navy triangle with a white exclamation mark.
QPixmap iconPicture(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    QPainterPath triangle;
    triangle.moveTo(w / 2, 4);
    triangle.lineTo(w - 3, h - 6);
    triangle.lineTo(3, h - 6);
    triangle.closeSubpath();
    p.fillPath(triangle, kNavy);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(w / 2 - 3, 20, 6, h - 40), 2, 2);
    p.drawEllipse(QPointF(w / 2, h - 14), 3.5, 3.5);
    return pm;
}

} // namespace

TF_Erro::TF_Erro(QWidget *parent)
    : Guarded<QDialog>(parent), ui(std::make_unique<Ui::TF_Erro>())
{
    ui->setupUi(this);
    Image1 = ui->Image1;
    Image2 = ui->Image2;
    Memo1 = ui->Memo1;
    SpeedButton1 = ui->SpeedButton1;

    // No border, no title bar, white, 479 x 208, centred on the screen.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(479, 208);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    Image1->setPixmap(backgroundPicture(Image1->size()));
    Image1->lower();
    Image2->setPixmap(iconPicture(Image2->size()));

    QPalette memoPal = Memo1->palette();
    memoPal.setColor(QPalette::Text, kNavy);
    memoPal.setColor(QPalette::Base, Qt::white);
    Memo1->setPalette(memoPal);
    // Read-only, but it keeps the focus so that its menu's Enter closes the dialog.
    Memo1->setFocusPolicy(Qt::StrongFocus);
    Memo1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    SpeedButton1->setFont(bold);
    QPalette buttonPal = SpeedButton1->palette();
    buttonPal.setColor(QPalette::ButtonText, kNavy);
    buttonPal.setColor(QPalette::WindowText, kNavy);
    buttonPal.setColor(QPalette::Button, Qt::white);
    SpeedButton1->setPalette(buttonPal);
    SpeedButton1->setToolButtonStyle(Qt::ToolButtonTextOnly);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QStringLiteral("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName(QStringLiteral("Copiarinformaestcnicas1"));
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName(QStringLiteral("Fechar1"));
    Fechar1->setShortcut(QKeySequence(Qt::Key_Return));
    ui::setPopupMenu(Memo1, PopupMenu1);

    ui::connectGuarded(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(SpeedButton1); });
    ui::connectGuarded(Fechar1, &QAction::triggered, this, [this] { SpeedButton1Click(Fechar1); });
    ui::connectGuarded(Copiarinformaestcnicas1, &QAction::triggered, this,
                       [this] { Copiarinformaestcnicas1Click(Copiarinformaestcnicas1); });
}

TF_Erro::~TF_Erro() = default;

QString TF_Erro::mensagemDoBanco(const QString &technical)
{
    // A temporary query of the dialog's own, freed at the end also when the call fails.
    data::Query query(this);
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral("select zerva.pkg_erro.mensagem_erro(:1) mensagem from dual")});
    query.paramByName(QStringLiteral("1")).setAsString(technical);
    query.open();
    const QVariant value = query.isEmpty() ? QVariant() : query.fieldByName(QStringLiteral("mensagem")).value();
    query.close();
    return value.isNull() ? QString() : value.toString();
}

void TF_Erro::Translate(QObject *, const QString &Message)
{
    if (Message.contains(QLatin1String("CTB_ONLINE"))) {
        QString falha;
        try {
            ProcessarContabilizacaoInconsistencia();
            return;
        } catch (const EAbort &) {
            return;
        } catch (...) {
            // The pass itself failed: the clerk is told why, as of any other error (left
            // to the platform, only the posting's own text would show).
            falha = ui::messageOf(std::current_exception());
        }
        mostra(falha);
        return;
    }
    mostra(Message);
}

void TF_Erro::mostra(const QString &Message)
{
    sMensagemTecnica = Message;
    QString shown;
    try {
        shown = mensagemDoBanco(Message);
    } catch (...) {
        // The look-up itself failed (connection lost, function missing): this handler
        // must not fail, so the user reads the technical text.
        shown.clear();
    }
    if (shown.isEmpty())
        shown = Message;
    Memo1->setPlainText(shown);
    // An error raised while the dialog is already up replaces its texts; the open
    // dialog shows them.
    if (isVisible())
        return;
    ui::ShowModal(this);
}

void TF_Erro::SpeedButton1Click(QObject *)
{
    done(ui::mrOk);
}

QString TF_Erro::textoInformacoesTecnicas() const
{
#ifdef Q_OS_WIN
    const QString eol = QStringLiteral("\r\n");
#else
    const QString eol = QStringLiteral("\n");
#endif
    const QStringList lines = {
        QStringLiteral("****** Mensagem Exibida ******"),
        Memo1->toPlainText(),
        QString(),
        QStringLiteral("****** Mensagem Técnica ******"),
        sMensagemTecnica,
    };
    QString text;
    for (const QString &line : lines)
        text += line + eol;
    return text;
}

void TF_Erro::Copiarinformaestcnicas1Click(QObject *)
{
    QGuiApplication::clipboard()->setText(textoInformacoesTecnicas(), QClipboard::Clipboard);
}

void TF_Erro::showEvent(QShowEvent *event)
{
    Guarded<QDialog>::showEvent(event);
    Memo1->setFocus(Qt::OtherFocusReason);
}

ui::ErrorHandler installErrorDialog(TF_Erro *dialog)
{
    QPointer<TF_Erro> target = dialog;
    return ui::setErrorHandler([target](const ui::ErrorEvent &e) {
        if (!target)
            throw Exception(e.message);   // the guard's default box shows it
        target->Translate(e.sender, e.message);
    });
}
