// The publication dialog's life: construction, the load sequence, the values handed back to the
// main window, the close check and the keyboard.
#include "publication/frmInform.h"

#include "publication/DataTexto.h"
#include "publication/SeletorData.h"
#include "publication/frmInform_arquivos.h"
#include "publication/frmInform_destinatarios.h"
#include "publication/frmInform_pastas.h"
#include "platform/ErrorCodes.h"
#include "shell/ModFuncs.h"
#include "shell/classAmbiente.h"
#include "transfer/frmTransferencia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <cstdlib>

using plataforma::Botoes;
using plataforma::Caixa;
using plataforma::Icone;
using plataforma::Resposta;
using publicacao::DadosArquivo;

namespace {

const QString kModulo = QStringLiteral("frmInform");

} // namespace

// Forwards to ModFuncs::Passo under the module name "frmInform", so every failure reported from
// the dialog or its helper classes carries the same module and the routine given; the boolean is
// whatever Passo returns.
bool ContextoInform::passo(const QString &procedimento, const std::function<void()> &acao) const
{
    return funcs.Passo(kModulo, procedimento, acao);
}

// The box is titled with the application name from the environment; the answer from the UI service
// is dropped, so this only informs.
void ContextoInform::mostra(const QString &texto, plataforma::Icone icone) const
{
    ambiente.servicos().ui.mensagem({texto, ambiente.Sistema(), icone});
}

// Delegates with an empty Janelas, so the other constructor puts in every default hook.
frmInform::frmInform(classAmbiente &ambiente, ModFuncs &funcs, QWidget *parent)
    : frmInform(ambiente, funcs, Janelas{}, parent)
{
}

// Members are built in declaration order: m_url before m_portal, which takes it, and m_ctx last.
// The context's current-record lambda checks m_arquivos because it stays null until later in the
// constructor body.
frmInform::frmInform(classAmbiente &ambiente, ModFuncs &funcs, Janelas janelas, QWidget *parent)
    : QDialog(parent), m_ambiente(ambiente), m_funcs(funcs), m_janelas(std::move(janelas)),
      m_url(ambiente.servicos().http),
      m_portal(m_url, ambiente, ambiente.servicos().config, ambiente.Sistema()),
      m_ctx{ambiente, funcs, m_portal, [this] { return m_arquivos ? m_arquivos->atual() : nullptr; }, false}
{
    // Only missing hooks get a default; any hook the caller supplied is kept as it is.
    if (!m_janelas.transferencia)
        m_janelas.transferencia = [this](frmInform &dialogo) {
            // The transfer window is parented to the dialog it is given and runs modally, so this
            // call returns only when that window closes.
            frmTransferencia janela(m_ambiente, m_funcs, &dialogo);
            janela.exec();
        };
    if (!m_janelas.enfileirar)
        m_janelas.enfileirar = [this] {
            // the queue works on the file list: just the current file
            m_ambiente.LimpaListaArquivos();
            // The list is emptied first so that only the current file is queued; Enfileirar's
            // result becomes the hook's return value.
            m_ambiente.AddListaArquivos(m_ambiente.arquivo());
            return m_ambiente.Enfileirar();
        };
    // The default ends the process at once with status 0, without closing the dialog.
    if (!m_janelas.encerrar)
        m_janelas.encerrar = [] { std::exit(0); };

    // Must come first: the helper classes below are handed pointers taken from c, which
    // MontaControles fills.
    MontaControles();
    // The recipients and folders helpers exist before the file list, whose restorers call into
    // them on every switch of file.
    m_destinatarios = new InformDestinatarios(m_ctx, *this);
    m_pastas = new InformPastas(m_ctx, *this);
    // The file list is a QObject child of the dialog. Its restorers run in this order: folders
    // first, then recipients.
    m_arquivos = new InformArquivos(
        m_ctx, {c.lstArquivos, c.txtDescricao, c.dtpAtivacao, c.dtpExpiracao, c.txtObs, c.iblObsChars},
        {[this](const DadosArquivo &d) { m_pastas->Restaura(d); },
         [this](const DadosArquivo &d) { m_destinatarios->Restaura(d); }},
        this);
    // Uses clicked and not toggled, so only a user's click sets the flag; the setChecked calls in
    // Form_Load and chkCloseOnEnd_Click leave it false.
    connect(c.chkEfeuarLogoff, &QCheckBox::clicked, this, [this] { m_logoffDoUsuario = true; });
    // keyboard preview: the dialog sees every key before its controls
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

frmInform::~frmInform() = default;

// Converts the Latin-1 routine name and runs the step through the shared context.
bool frmInform::passo(const char *procedimento, const std::function<void()> &acao)
{
    return m_ctx.passo(QString::fromLatin1(procedimento), acao);
}

// Returns -1 when nothing is selected; otherwise the item data as an int, which is 0 when that
// data is not numeric.
qint32 frmInform::IdCarteira(const QComboBox &objCombo)
{
    return objCombo.currentIndex() < 0 ? -1 : objCombo.currentData().toInt();
}

// Forwards to the file list; that list exists from the end of the constructor on.
const QList<DadosArquivo> &frmInform::Dados() const
{
    return m_arquivos->Dados();
}

void frmInform::lstArquivos_OLEDragDrop(const QStringList &caminhos)
{
    m_arquivos->lstArquivos_OLEDragDrop(caminhos);
}

// The base runs first. Shows that the system makes (spontaneous) and every show after the first
// are skipped. m_carregado is set before the load, so a show raised during Form_Load cannot start
// it again.
void frmInform::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    if (evento->spontaneous() || m_carregado)
        return;
    m_carregado = true;
    tela::centraNaTela(*this);
    Form_Load();
}

// Each step runs in its own guarded passo, so a step that fails is reported and the following
// steps still run.
void frmInform::Form_Load()
{
    const char *const proc = "Form_Load";
    classAmbiente &a = m_ambiente;
    // AcertaCor's result picks the variant: true shows the toolbar, false shows the frame of
    // picture buttons.
    passo(proc, [&] { MostraVariante(m_funcs.AcertaCor()); });
    passo(proc, [&] {
        if (LogOff != 1)
            return;
        // Checking this box fires toggled, and chkCloseOnEnd_Click then unchecks the log-off box.
        // That is why the log-off box is shown and checked again in the next two lines, and why
        // the order matters.
        c.chkCloseOnEnd->setChecked(true);
        c.chkEfeuarLogoff->setVisible(true);
        c.chkEfeuarLogoff->setChecked(LogOff == 1);
    });
    passo(proc, [&] {
        // Expiration defaults to one month and one day after today; addMonths clamps to the last
        // day of a shorter month before the extra day is added.
        const QDate hoje = a.servicos().relogio.hoje();
        c.dtpAtivacao->defineValor(hoje);
        a.Enviar.Avisar(false, std::nullopt, true);
        c.dtpExpiracao->defineValor(hoje.addMonths(1).addDays(1));
    });
    passo(proc, [&] {
        // Inicia makes the captured file the only entry, checked and current. Its setCurrentRow
        // fires lstArquivos_Click, which returns early because the list has one entry.
        m_destinatarios->LimpaUsuarios();
        m_arquivos->Inicia(a.arquivo());
    });
    passo(proc, [&] { m_pastas->CarregaPastas1(); });
    passo(proc, [&] { Caption(); });
    // This call is not wrapped in a passo, so an exception from it leaves Form_Load before
    // RestauraDados runs.
    m_destinatarios->CarregaInicial();
    // Runs last, so the Enviar record's description, dates and observation replace the default
    // dates set above.
    passo(proc, [&] { RestauraDados(); });
}

void frmInform::Caption()
{
    const classAmbiente &a = m_ambiente;
    // Example: system "S", user "U" and title "T" give "S [U] - T - Informações sobre arquivo";
    // with an empty title the " - T" part is left out.
    QString titulo = a.Sistema() + QStringLiteral(" [") + a.Usuario + QStringLiteral("]");
    if (!a.Titulo().isEmpty())
        titulo += QStringLiteral(" - ") + a.Titulo();
    setWindowTitle(titulo + QStringLiteral(" - Informações sobre arquivo"));
}

void frmInform::RestauraDados()
{
    // The publication record still holds the previous publication's values of this run.
    const classEnviar &e = m_ambiente.Enviar;
    // Each setter fires its control's change handler, which writes the value into the current
    // file's record.
    c.txtDescricao->setText(e.Descricao());
    c.dtpAtivacao->defineValor(publicacao::leData(e.Ativacao()));
    c.dtpExpiracao->defineValor(publicacao::leData(e.Expiracao()));
    c.txtObs->setPlainText(e.Observacao());

    const QString fechar = m_ambiente.servicos().config.le(QStringLiteral("Config"), QStringLiteral("ClosoOnEnd"));
    bool marcado = false;
    // An absent or empty value leaves the box unchecked. " 1 " is trimmed and checks it, "0"
    // unchecks it, and any non-integer throws.
    if (!fechar.isEmpty()) {
        bool ok = false;
        const int valor = fechar.trimmed().toInt(&ok);
        if (!ok)
            throw plataforma::ErroPrograma(plataforma::CodigoErro::TiposIncompativeis);
        marcado = valor != 0;
    }
    // setChecked fires toggled only when the state changes, and then chkCloseOnEnd_Click hides and
    // unchecks the log-off box.
    c.chkCloseOnEnd->setChecked(marcado);
}

void frmInform::chkCloseOnEnd_Click()
{
    // Connected to toggled, so this also runs on programmatic changes. It always unchecks the
    // log-off box, whichever way the close box went.
    c.chkEfeuarLogoff->setVisible(c.chkCloseOnEnd->isChecked());
    c.chkEfeuarLogoff->setChecked(false);
}

qint16 frmInform::logoffEscolhido() const
{
    // The load puts the boxes back from "ClosoOnEnd", which nothing writes: the box's state alone
    // would undo the log-off at exit the user asked for in the main window.
    if (!m_logoffDoUsuario)
        return LogOff;
    return c.chkEfeuarLogoff->isChecked() ? 1 : 0;
}

void frmInform::suCancelar()
{
    // reject goes through done, so Esc and the Cancel commands pass the close check as well.
    reject();
}

void frmInform::done(int resultado)
{
    // While the question box is open, a second close request, such as Esc pressed again, is
    // ignored instead of asking twice.
    if (m_perguntando)
        return;
    m_perguntando = true;
    const bool fecha = Form_QueryUnload();
    m_perguntando = false;
    if (fecha)
        QDialog::done(resultado);
}

bool frmInform::Form_QueryUnload()
{
    // Once a close has been accepted, later requests skip the question; for example, accept after
    // queuing and the dialog's own done.
    if (m_fechando)
        return true;
    const char *const proc = "Form_QueryUnload";
    classAmbiente &a = m_ambiente;
    passo(proc, [&] {
        // LogOff is always written back. ShutDown changes only once the environment reports the
        // file as sent or queued; otherwise it keeps the value it had.
        LogOff = logoffEscolhido();
        if (a.Enviado() || a.Enfileirado())
            ShutDown = c.chkCloseOnEnd->isChecked() ? 1 : 0;
    });
    bool fecha = true;
    passo(proc, [&] {
        // A validated publication closes without a question, and fecha stays true.
        if (a.Enviar.Validado())
            return;
        Caixa caixa;
        caixa.texto = QStringLiteral("Os dados de transmissão de arquivo não foram validados!\r\n"
                                     "Tem certeza que deseja cancelar?");
        caixa.titulo = a.Sistema();
        caixa.icone = Icone::Pergunta;
        caixa.botoes = Botoes::SimNao;
        caixa.padrao = Resposta::Sim;
        // Any answer other than Não closes the dialog.
        fecha = a.servicos().ui.mensagem(caixa) != Resposta::Nao;
    });
    if (fecha)
        m_fechando = true;
    return fecha;
}

bool frmInform::teclaRecusada(const QString &texto)
{
    // Returns true if any character of the key's text is ' + % " or #. Keys without text, such as
    // arrows or Backspace, give an empty string and pass.
    for (const QChar ch : texto) {
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('+') || ch == QLatin1Char('%') || ch == QLatin1Char('"')
            || ch == QLatin1Char('#'))
            return true;
    }
    return false;
}

bool frmInform::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto *tecla = static_cast<QKeyEvent *>(evento);
        // Esc in any filtered child cancels, and the key is consumed so the child never sees it.
        if (tecla->key() == Qt::Key_Escape) {
            suCancelar();
            return true;
        }
        const QString nome = objeto->objectName();
        // The boxes are chosen by object name, so renaming them in MontaControles, or a parameter
        // box not starting with "txtParametro", takes them out of the filter.
        const bool filtrado = nome == QLatin1String("txtDescricao") || nome == QLatin1String("txtObs")
            || nome.startsWith(QLatin1String("txtParametro"));
        // Returning true drops the key before the box receives it; every other key goes on to the
        // base filter.
        if (filtrado && teclaRecusada(tecla->text()))
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
