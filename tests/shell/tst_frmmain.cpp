// The main window: its controls, the load sequence with the command-line rule, the local commands,
// the exit check, the closing sequence, the size guard and the Esc key.
#include "tst_frmmain_bancada.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QEventLoop>
#include <QTimer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using plataforma::Botoes;
using plataforma::Icone;
using plataforma::Resposta;

namespace {

// Expected error texts, compared verbatim with the boxes the window shows, including the \r\n line
// break in kSemServico.
const QString kNaTransferencia = QStringLiteral("Erro na transferência da Impressão!");
const QString kNoAcesso = QStringLiteral("Erro no acesso da Impressão!");
const QString kSemServico = QStringLiteral("Não foi possível iniciar o serviço de impressão de PDF!\r\n"
                                           "O programa esta sendo encerrado!");

// Returns the file's bytes, or the marker "<ausente>" when it cannot be opened, so a missing file
// can be checked against the marker directly and never matches real content.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// A window that writes down when it is asked to close, and may refuse.
class JanelaRegistradora : public QWidget {
public:
    // Keeps a reference to the caller's list, so the list must outlive the window.
    JanelaRegistradora(const QString &nome, QStringList &ordem, bool recusa) : m_ordem(ordem), m_recusa(recusa)
    {
        setObjectName(nome);
    }

protected:
    // The name is recorded before accepting or refusing, so a refused close request still shows in
    // the order list.
    void closeEvent(QCloseEvent *e) override
    {
        m_ordem << objectName();
        if (m_recusa)
            e->ignore();
        else
            e->accept();
    }

private:
    QStringList &m_ordem;
    bool m_recusa;
};

} // namespace

class TstFrmMain : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlesDeDesenho();
    void controlesAposCarga();
    void linhaDeComando_data();
    void linhaDeComando();
    void inicioSemDocumentoFechaNaPrimeiraVerificacao();
    void legendaESessao();
    void sair_data();
    void sair();
    void cancelarPerguntaAoFechar();
    void naoAoSairMantemAtiva_data();
    void naoAoSairMantemAtiva();
    void salvoFechaSemPergunta();
    void janelaEscondidaQueFicaAparece();
    void logOffAoSair();
    void fechaOutrasJanelas_data();
    void fechaOutrasJanelas();
    void fimDaExecucaoAposCaptura();
    void fimAposLoginFalho_data();
    void fimAposLoginFalho();
    void fecharDuranteJanelaModalEsperaOLaco();
    void visualizarNumeraCopias();
    void visualizarComTitulo();
    void visualizarSemVisualizador();
    void visualizarSemDocumentoAindaAbre();
    void barraDeFerramentasPorChave();
    void tamanho_data();
    void tamanho();
};

// Checks the window straight after construction, before any load: title, no maximise button,
// captions, hidden log-off box and a stopped exit timer.
void TstFrmMain::controlesDeDesenho()
{
    FrmMainBancada b;
    frmMain &w = *b.janela;
    QCOMPARE(w.windowTitle(), QStringLiteral("Vorlin Printer"));
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));

    auto *empresa = b.controle<QLabel>(QStringLiteral("IblEmpresa"));
    QVERIFY(empresa);
    QCOMPARE(empresa->text(), QStringLiteral("Empresa"));
    QVERIFY(empresa->font().bold());
    auto *titulo = b.controle<QLabel>(QStringLiteral("iblDicaTitulo"));
    QVERIFY(titulo);
    QCOMPARE(titulo->text(), QStringLiteral("Título da Dica"));
    QVERIFY(titulo->alignment() & Qt::AlignHCenter);
    auto *texto = b.controle<QLabel>(QStringLiteral("iblDicaTexto"));
    QVERIFY(texto);
    QVERIFY(texto->text().isEmpty());
    QVERIFY(b.controle(QStringLiteral("imgPDF")));

    auto *chk = b.controle<QCheckBox>(QStringLiteral("chkLogOff"));
    QVERIFY(chk);
    QCOMPARE(chk->text(), QStringLiteral("Fazer Logoff ao sair"));
    QVERIFY(chk->isHidden());

    QTimer *t = b.tmrSair();
    QVERIFY(t);
    // The exit timer exists at construction with a 3000 ms interval but stays stopped; starting it
    // is left to the load.
    QCOMPARE(t->interval(), 3000);
    QVERIFY(!t->isActive());
}

void TstFrmMain::controlesAposCarga()
{
    FrmMainBancada b;
    // After a normal load: no box the bench did not expect, the timer started and the window
    // active.
    b.carrega();
    QVERIFY(b.home.ui.inesperadas.isEmpty());
    QVERIFY(b.timerLigado);
    QVERIFY(b.janela->Ativo);

    // the frame of picture buttons, left to right
    auto *fraBotoes = b.controle<QFrame>(QStringLiteral("fraBotoes"));
    QVERIFY(fraBotoes);
    QVERIFY(fraBotoes->isVisible());
    const QList<QPair<QString, QString>> botoes = {
        {QStringLiteral("cmdGerar"), QStringLiteral("Gerar PDF")},
        {QStringLiteral("cmdEnviar"), QStringLiteral("Enviar")},
        {QStringLiteral("cmdSalvaEnvia"), QStringLiteral("Salva Envia")},
        {QStringLiteral("cmdVisualiza"), QStringLiteral("Visualizar")},
        {QStringLiteral("cmdConsulta"), QStringLiteral("Consultar")},
        {QStringLiteral("cmdCancela"), QStringLiteral("Cancelar")},
    };
    // Starting at -1 lets the first button sit at x = 0; each next button must lie strictly to the
    // right, which proves the list order is the on-screen order.
    int x = -1;
    for (const auto &[nome, legenda] : botoes) {
        auto *botao = b.controle<QToolButton>(nome);
        QVERIFY2(botao, qPrintable(nome));
        QCOMPARE(botao->text(), legenda);
        QCOMPARE(botao->parentWidget(), fraBotoes);
        QVERIFY(botao->isVisible());
        QVERIFY2(botao->x() > x, qPrintable(nome));
        x = botao->x();
    }

    // the picture side panel
    auto *fraLatNor = b.controle<QFrame>(QStringLiteral("fraLatNor"));
    QVERIFY(fraLatNor);
    QVERIFY(fraLatNor->isVisible());
    for (const char *nome : {"picEspaco", "picInternet", "picDica"}) {
        QWidget *p = b.controle(QString::fromLatin1(nome));
        QVERIFY2(p && p->isVisible() && p->parentWidget() == fraLatNor, nome);
    }

    // the toolbar variants exist with their keys and stay hidden
    auto *tbBotoes = b.controle<QToolBar>(QStringLiteral("tbBotoes"));
    QVERIFY(tbBotoes);
    QVERIFY(tbBotoes->isHidden());
    // Pairs each action's key (kept in data()) with its text and compares the ordered list, so
    // order, key spelling and texts, such as the trailing space in "Enviar ", must all match.
    QList<QPair<QString, QString>> teclas;
    for (QAction *a : tbBotoes->actions())
        teclas.append({a->data().toString(), a->text()});
    const QList<QPair<QString, QString>> esperadas = {
        {QStringLiteral("keySalvar"), QStringLiteral("Gerar PDF")},
        {QStringLiteral("keyEnviar"), QStringLiteral("Enviar ")},
        {QStringLiteral("keySalvaEnvia"), QStringLiteral("Salvar e Enviar")},
        {QStringLiteral("keyVizualizar"), QStringLiteral("Visualizar")},
        {QStringLiteral("keyRelatorio"), QStringLiteral("Consultar")},
        {QStringLiteral("keyCancelar"), QStringLiteral("Cancelar")},
    };
    QCOMPARE(teclas, esperadas);
    auto *fraLatEsp = b.controle<QFrame>(QStringLiteral("fraLatEsp"));
    QVERIFY(fraLatEsp);
    QVERIFY(fraLatEsp->isHidden());
    for (const char *nome : {"tbEspaco", "tbInternet", "tbDica"}) {
        auto *tb = b.controle<QToolBar>(QString::fromLatin1(nome));
        QVERIFY2(tb && tb->parentWidget() == fraLatEsp, nome);
    }
}

void TstFrmMain::linhaDeComando_data()
{
    QTest::addColumn<QString>("linha");   // {d}: the delivered document, whose name has a space
    QTest::addColumn<bool>("aceito");
    QTest::addColumn<bool>("relatado");   // the option could not be dropped
    QTest::addColumn<QString>("erro");
    // Accepted rows: the path alone or after a "-p" option, with surrounding spaces ignored.
    QTest::newRow("so o caminho") << QStringLiteral("{d}") << true << false << QString();
    QTest::newRow("espacos em volta") << QStringLiteral("   {d}  ") << true << false << QString();
    QTest::newRow("opcao e caminho") << QStringLiteral("-p {d}") << true << false << QString();
    QTest::newRow("opcao e caminho com espacos") << QStringLiteral("  -p {d} ") << true << false << QString();
    // Empty, blank or "---" lines fail with the transfer error and no report; "-p " with no path,
    // "-" and "-a" are reported first, then fail with the access error; a path that does not exist
    // fails with the access error, unreported.
    QTest::newRow("vazia") << QString() << false << false << kNaTransferencia;
    QTest::newRow("so espacos") << QStringLiteral("    ") << false << false << kNaTransferencia;
    QTest::newRow("tres caracteres") << QStringLiteral("---") << false << false << kNaTransferencia;
    QTest::newRow("opcao sem caminho") << QStringLiteral("-p ") << false << true << kNoAcesso;
    QTest::newRow("hifen") << QStringLiteral("-") << false << true << kNoAcesso;
    QTest::newRow("hifen e letra") << QStringLiteral("-a") << false << true << kNoAcesso;
    QTest::newRow("caminho inexistente") << QStringLiteral("{d}.nao") << false << false << kNoAcesso;
}

void TstFrmMain::linhaDeComando()
{
    QFETCH(QString, linha);
    QFETCH(bool, aceito);
    QFETCH(bool, relatado);
    QFETCH(QString, erro);
    FrmMainBancada b;
    // Answers are queued in the order the boxes appear: the report's Ok first when there is one,
    // then Ok for the error box and Ok for the no-service box.
    if (relatado)
        b.home.ui.responde(Resposta::Ok);
    if (!aceito)
        b.home.ui.responde(Resposta::Ok).responde(Resposta::Ok);   // the error, then no session
    b.carrega(QString(linha).replace(QStringLiteral("{d}"), b.documento));

    QVERIFY(b.splashMostrado);
    QVERIFY(b.home.ui.inesperadas.isEmpty());
    // No answer may be left over, so exactly the boxes queued above were shown.
    QVERIFY(!b.home.ui.respostasPendentes());
    QCOMPARE(b.relatado(QStringLiteral("Form_Load")), relatado);
    QCOMPARE(b.janela->FecharAgora, !aceito);
    QCOMPARE(b.janela->isVisible(), aceito);
    QVERIFY(b.timerLigado);
    // the login check runs whether or not the document was accepted
    QCOMPARE(b.loginsAbertos, 1);
    if (aceito) {
        QCOMPARE(b.amb().arquivo(), b.documento);
        return;
    }
    // The failure box follows the report box when one was shown, so it sits at index 1; otherwise
    // it is the first box.
    const auto &falha = b.home.ui.caixas.at(relatado ? 1 : 0).caixa;
    QCOMPARE(falha.texto, erro);
    QCOMPARE(falha.icone, Icone::Erro);
    QCOMPARE(falha.titulo, QStringLiteral("Vorlin Printer"));
    QCOMPARE(falha.botoes, Botoes::Ok);
    // without a document no login can capture it: no session either
    QCOMPARE(b.home.ui.caixas.last().caixa.texto, kSemServico);
}

// A rejected document leaves the window hidden with its environment alive; nothing ends until the
// first exit check runs.
void TstFrmMain::inicioSemDocumentoFechaNaPrimeiraVerificacao()
{
    FrmMainBancada b;
    QSignalSpy fim(b.janela.get(), &frmMain::encerrado);
    // The two Oks dismiss the access error and the no-service box.
    b.home.ui.responde(Resposta::Ok).responde(Resposta::Ok);
    b.carrega(b.documento + QStringLiteral(".nao"));
    QVERIFY(!b.janela->isVisible());
    QVERIFY(b.janela->ambiente());
    QVERIFY(fim.isEmpty());

    // The first Sair ends the program without asking, because there is no session, and releases
    // the environment.
    b.janela->Sair();
    QVERIFY(!fim.isEmpty());
    QVERIFY(!b.janela->ambiente());
    QVERIFY(!b.perguntouSeSai());
    QVERIFY(b.home.ui.inesperadas.isEmpty());
    // the delivered file was not accepted, so nothing of it is touched
    QVERIFY(QFile::exists(b.documento));
}

// Before any user the title shows empty brackets. MostraSessao then puts the user in the title and
// the office name in the label, and with TLogin 5 it shows the log-off box, unchecked even though
// it was checked before.
void TstFrmMain::legendaESessao()
{
    FrmMainBancada b;
    b.carrega();
    auto *chk = b.controle<QCheckBox>(QStringLiteral("chkLogOff"));
    QCOMPARE(b.janela->windowTitle(), QStringLiteral("Vorlin Printer []"));
    QVERIFY(chk->isHidden());

    b.amb().Usuario = QStringLiteral("Maria");
    b.amb().Escritorio = QStringLiteral("Escritório Demonstração Ltda");
    b.amb().TLogin = 5;
    chk->setChecked(true);
    b.janela->MostraSessao();
    QCOMPARE(b.janela->windowTitle(), QStringLiteral("Vorlin Printer [Maria]"));
    QCOMPARE(b.controle<QLabel>(QStringLiteral("IblEmpresa"))->text(), QStringLiteral("Escritório Demonstração Ltda"));
    QVERIFY(!chk->isHidden());
    QVERIFY(!chk->isChecked());
}

void TstFrmMain::sair_data()
{
    // CloseNow values: "1", even padded with spaces, closes; "2" and "0" keep the window. A
    // non-number or an empty value also closes, but only after a reported error that needs one Ok.
    QTest::addColumn<QString>("closeNow");
    QTest::addColumn<bool>("fecha");
    QTest::addColumn<bool>("relatado");
    QTest::newRow("1") << QStringLiteral("1") << true << false;
    QTest::newRow("1 com espacos") << QStringLiteral(" 1 ") << true << false;
    QTest::newRow("2") << QStringLiteral("2") << false << false;
    QTest::newRow("0") << QStringLiteral("0") << false << false;
    QTest::newRow("abc") << QStringLiteral("abc") << true << true;
    QTest::newRow("vazio") << QString() << true << true;
}

void TstFrmMain::sair()
{
    QFETCH(QString, closeNow);
    QFETCH(bool, fecha);
    QFETCH(bool, relatado);
    FrmMainBancada b;
    b.carrega();
    // the session ended meanwhile (another copy logged off)
    b.amb().LogOff();
    QSignalSpy fim(b.janela.get(), &frmMain::encerrado);
    // CloseNow has not been written yet, so this check must leave the window running.
    b.janela->Sair();
    QVERIFY2(fim.isEmpty(), "no CloseNow written: the window stays");

    // Sair reads the value from the configuration's Config section on each call, so writing it
    // here drives the next check.
    b.home.config->grava(QStringLiteral("Config"), QStringLiteral("CloseNow"), closeNow);
    if (relatado)
        b.home.ui.responde(Resposta::Ok);
    b.janela->Sair();
    QVERIFY(b.home.ui.inesperadas.isEmpty());
    QCOMPARE(b.relatado(QStringLiteral("Sair")), relatado);
    QCOMPARE(!fim.isEmpty(), fecha);
    QCOMPARE(b.janela->isVisible(), !fecha);
    QCOMPARE(b.janela->ambiente() == nullptr, fecha);
    // no session: closing on request asks nothing
    QVERIFY(!b.perguntouSeSai());
}

// Cancelar shows no box and keeps the window visible; it only clears Ativo and sets FecharAgora.
// The next exit check then asks the question, and Sim ends the program.
void TstFrmMain::cancelarPerguntaAoFechar()
{
    FrmMainBancada b;
    b.carrega();
    b.sessaoValida();
    QSignalSpy fim(b.janela.get(), &frmMain::encerrado);

    b.controle<QToolButton>(QStringLiteral("cmdCancela"))->click();
    QVERIFY(!b.janela->Ativo);
    QVERIFY(b.janela->FecharAgora);
    QVERIFY(b.janela->isVisible());
    QVERIFY(b.home.ui.caixas.isEmpty());

    // after "Cancelar" the commands are off
    b.controle<QToolButton>(QStringLiteral("cmdVisualiza"))->click();
    b.controle<QToolButton>(QStringLiteral("cmdGerar"))->click();
    QVERIFY(b.home.ui.documentosAbertos.isEmpty());
    QVERIFY(b.home.ui.dialogosSalvar.isEmpty());

    b.home.ui.responde(Resposta::Sim);
    b.janela->Sair();
    QVERIFY(b.home.ui.inesperadas.isEmpty());
    QCOMPARE(b.home.ui.textos(), QStringList{QStringLiteral("Deseja realmente sair?")});
    const auto &pergunta = b.home.ui.caixas.first().caixa;
    QCOMPARE(pergunta.texto, QStringLiteral("Deseja realmente sair?"));
    QCOMPARE(pergunta.icone, Icone::Pergunta);
    QCOMPARE(pergunta.botoes, Botoes::SimNao);
    // The default button is Nao, so pressing Enter on the question keeps the program running.
    QCOMPARE(pergunta.padrao, Resposta::Nao);
    // titled like every other box of the program
    QCOMPARE(pergunta.titulo, QStringLiteral("Vorlin Printer"));
    QVERIFY(!fim.isEmpty());
    QVERIFY(!b.janela->isVisible());
    QVERIFY(!b.janela->ambiente());
}

void TstFrmMain::naoAoSairMantemAtiva_data()
{
    QTest::addColumn<QString>("gatilho");
    // Four ways to reach the exit question: Cancelar followed by the periodic check, Esc on the
    // window, Esc on a button, and the title bar close.
    QTest::newRow("cancelar e verificacao") << QStringLiteral("cancelar");
    QTest::newRow("esc na janela") << QStringLiteral("esc");
    QTest::newRow("esc num botao") << QStringLiteral("esc botao");
    QTest::newRow("caixa de fechar") << QStringLiteral("fechar");
}

void TstFrmMain::naoAoSairMantemAtiva()
{
    QFETCH(QString, gatilho);
    FrmMainBancada b;
    b.carrega();
    b.sessaoValida();
    QSignalSpy fim(b.janela.get(), &frmMain::encerrado);
    // For "cancelar" the question comes from Sair after Cancelar set FecharAgora; the other
    // triggers raise it directly.
    const auto dispara = [&] {
        if (gatilho == QLatin1String("cancelar")) {
            b.controle<QToolButton>(QStringLiteral("cmdCancela"))->click();
            b.janela->Sair();
        } else if (gatilho == QLatin1String("esc")) {
            QTest::keyClick(b.janela.get(), Qt::Key_Escape);
        } else if (gatilho == QLatin1String("esc botao")) {
            QTest::keyClick(b.controle(QStringLiteral("cmdVisualiza")), Qt::Key_Escape);
        } else {
            b.janela->close();
        }
    };

    // Nao must undo everything Cancelar did: active again, no pending close, window visible and
    // the document still in place.
    b.home.ui.responde(Resposta::Nao);
    dispara();
    QVERIFY(b.perguntouSeSai());
    QVERIFY(fim.isEmpty());
    QVERIFY(b.janela->Ativo);
    QVERIFY(!b.janela->FecharAgora);
    QVERIFY(b.janela->isVisible());
    QVERIFY(b.janela->ambiente());
    QVERIFY(QFile::exists(b.documento));

    // the commands work again, and the next exit check leaves the window alone
    b.controle<QToolButton>(QStringLiteral("cmdVisualiza"))->click();
    // The first view after Nao gets copy number 0, so the earlier inactive click made no copy.
    QCOMPARE(b.home.ui.documentosAbertos, QStringList{b.home.pastaPrograma() + QStringLiteral("temp/fileVRP0.pdf")});
    // FecharAgora was cleared by Nao, so this periodic check asks nothing and does not end.
    b.janela->Sair();
    QVERIFY(fim.isEmpty());

    // The same trigger answered Sim ends the program and releases the environment.
    b.home.ui.responde(Resposta::Sim);
    dispara();
    QVERIFY(!fim.isEmpty());
    QVERIFY(!b.janela->ambiente());
    QVERIFY(b.home.ui.inesperadas.isEmpty());
}

// Once the document has been saved (Salvo true), Esc ends at once without the exit question.
void TstFrmMain::salvoFechaSemPergunta()
{
    FrmMainBancada b;
    b.carrega();
    b.home.ui.aceitaAvisos(true);
    // The save dialog's answer is set to a path under the test root before Gerar PDF is clicked.
    b.home.ui.salvarComo(b.home.raiz() + QStringLiteral("/copia.pdf"));
    b.controle<QToolButton>(QStringLiteral("cmdGerar"))->click();
    QVERIFY(b.amb().Salvo());

    QSignalSpy fim(b.janela.get(), &frmMain::encerrado);
    QTest::keyClick(b.janela.get(), Qt::Key_Escape);
    QVERIFY(!fim.isEmpty());
    QVERIFY(!b.perguntouSeSai());
    QVERIFY(b.home.ui.inesperadas.isEmpty());
}

void TstFrmMain::janelaEscondidaQueFicaAparece()
{
    // Start-up hides the window; with a valid session the closing question comes, and No must
    // not leave a program without a visible window.
    FrmMainBancada b;
    // The two Oks dismiss the access error and the no-service box raised by the missing path.
    b.home.ui.responde(Resposta::Ok).responde(Resposta::Ok);
    b.carrega(b.documento + QStringLiteral(".nao"));
    QVERIFY(!b.janela->isVisible());
    // A valid session created after the load makes the next exit check ask before closing.
    b.sessaoValida();

    b.home.ui.responde(Resposta::Nao);
    b.janela->Sair();
    QVERIFY(b.perguntouSeSai());
    QVERIFY(b.janela->isVisible());
    QVERIFY(b.janela->Ativo);
    QVERIFY(!b.janela->FecharAgora);
    QVERIFY(b.home.ui.inesperadas.isEmpty());
}

// With TLogin 5 the log-off box is shown; checked, and with Sim to the exit question, leaving
// writes "0" to Sessao and Login_ID in the Autenticacao section.
void TstFrmMain::logOffAoSair()
{
    FrmMainBancada b;
    b.carrega();
    b.sessaoValida();
    b.amb().TLogin = 5;
    b.janela->MostraSessao();
    auto *chk = b.controle<QCheckBox>(QStringLiteral("chkLogOff"));
    QVERIFY(!chk->isHidden());
    chk->setChecked(true);

    b.home.ui.responde(Resposta::Sim);
    QTest::keyClick(b.janela.get(), Qt::Key_Escape);
    QVERIFY(!b.janela->ambiente());
    QCOMPARE(b.home.config->le(QStringLiteral("Autenticacao"), QStringLiteral("Sessao")), QStringLiteral("0"));
    QCOMPARE(b.home.config->le(QStringLiteral("Autenticacao"), QStringLiteral("Login_ID")), QStringLiteral("0"));
}

void TstFrmMain::fechaOutrasJanelas_data()
{
    QTest::addColumn<QString>("recusa");         // the window that refuses to close, if any
    QTest::addColumn<QStringList>("pedidos");    // close requests, in order
    QTest::addColumn<QStringList>("abertas");    // still open afterwards
    QTest::newRow("todas fecham") << QString() << QStringList{"C", "B", "A"} << QStringList{};
    // Windows A, B and C are shown in that order and asked to close in reverse. When B refuses,
    // closing stops there: A is never asked, A and B stay open, yet the main window still ends.
    QTest::newRow("a do meio recusa") << QStringLiteral("B") << QStringList{"C", "B"} << QStringList{"A", "B"};
}

void TstFrmMain::fechaOutrasJanelas()
{
    QFETCH(QString, recusa);
    QFETCH(QStringList, pedidos);
    QFETCH(QStringList, abertas);
    FrmMainBancada b;
    b.carrega();
    QStringList ordem;
    // ordem is declared first so it outlives the windows that hold a reference to it.
    std::vector<std::unique_ptr<JanelaRegistradora>> outras;
    for (const QString &nome : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
        outras.push_back(std::make_unique<JanelaRegistradora>(nome, ordem, nome == recusa));
        outras.back()->show();
    }

    // CloseNow "1" plus Sim to the question makes this Sair close everything.
    b.home.config->grava(QStringLiteral("Config"), QStringLiteral("CloseNow"), QStringLiteral("1"));
    b.home.ui.responde(Resposta::Sim);
    b.janela->Sair();
    QVERIFY(!b.janela->ambiente());
    QCOMPARE(ordem, pedidos);
    QStringList visiveis;
    for (const auto &o : outras) {
        if (o->isVisible())
            visiveis << o->objectName();
    }
    QCOMPARE(visiveis, abertas);
}

void TstFrmMain::fimDaExecucaoAposCaptura()
{
    FrmMainBancada b;
    b.carrega();
    // Capture with an empty argument moves the work to a copy in the program folder whose name
    // starts with PROC.
    QVERIFY(b.amb().Captura(QString()));
    const QString copia = b.amb().arquivo();
    QVERIFY(copia.startsWith(b.home.pastaPrograma() + QStringLiteral("PROC")));
    QVERIFY(QFile::exists(copia));

    // Ending the run deletes that copy but leaves the delivered document in place.
    b.home.ui.responde(Resposta::Sim);
    QTest::keyClick(b.janela.get(), Qt::Key_Escape);
    QVERIFY(!b.janela->ambiente());
    QVERIFY(!QFile::exists(copia));
    QVERIFY(QFile::exists(b.documento));
    QVERIFY(b.home.ui.inesperadas.isEmpty());
}

void TstFrmMain::fimAposLoginFalho_data()
{
    // Portal unreachable: the document is kept under pendentes and an information box gives its
    // path. Refused password: the document is gone and only the no-service box appears.
    QTest::addColumn<bool>("portalFora");
    QTest::newRow("portal fora do ar") << true;
    // kept as it was: a refused password and a user who gives up lose the printer's file
    QTest::newRow("senha recusada") << false;
}

void TstFrmMain::fimAposLoginFalho()
{
    QFETCH(bool, portalFora);
    FrmMainBancada b;
    if (portalFora)
        b.home.http.falha = plataforma::FalhaHttp{.tipo = plataforma::FalhaHttp::Tipo::Inalcancavel,
                                                  .host = QStringLiteral("127.0.0.1:8765"), .detalhe = {}};
    else
        b.home.http.resposta = [](const QByteArray &) { return QByteArray("1\r\nSenha inv\xe1lida!"); };
    // the user tries once, then gives up
    b.login = [&b](frmLogin &) {
        b.amb().Autentica(QStringLiteral("DEMO"), QStringLiteral("MARIA"), QStringLiteral("segredo"), 5);
    };
    QSignalSpy fim(b.janela.get(), &frmMain::encerrado);
    b.home.ui.aceitaAvisos(true);
    // The failure is set up before the load, so the login run during the load is the one that
    // fails and the window stays hidden.
    b.carrega();
    QVERIFY(!b.janela->isVisible());
    b.janela->Sair();
    QVERIFY(!fim.isEmpty());

    // The kept copy's path: the program folder plus pendentes/ and the document's name.
    const QString guardado = b.home.pastaPrograma() + QStringLiteral("pendentes/Balancete Demo.pdf");
    const QString aviso = QStringLiteral("O portal não pôde ser acessado e o documento não foi salvo, enviado nem "
                                         "enfileirado.\r\nEle foi guardado em:\r\n") + guardado;
    // The delivered file is gone in both rows, and there is no session to ask about exiting.
    QVERIFY(!QFile::exists(b.documento));
    QVERIFY(!b.perguntouSeSai());
    QCOMPARE(b.home.ui.textos(), portalFora ? (QStringList{kSemServico, aviso}) : QStringList{kSemServico});
    QCOMPARE(conteudo(guardado), portalFora ? QByteArrayLiteral("%PDF-1.4 balancete\n%%EOF\n") : QByteArray("<ausente>"));
    if (portalFora) {
        QCOMPARE(b.home.ui.caixas.last().caixa.icone, Icone::Informacao);
        QCOMPARE(b.home.ui.caixas.last().caixa.titulo, QStringLiteral("Vorlin Printer"));
    }
}

// "CloseNow" read while a modal window runs its own loop (a transfer in the middle of a send):
// the environment object stays alive until that loop has returned to the main one.
void TstFrmMain::fecharDuranteJanelaModalEsperaOLaco()
{
    FrmMainBancada b;
    b.carrega();
    b.home.ui.responde(Resposta::Sim);
    b.home.config->grava(QStringLiteral("Config"), QStringLiteral("CloseNow"), QStringLiteral("1"));

    // Set inside the nested loop and by the encerrado signal, then checked after the main loop
    // returns.
    bool vivoNoLacoModal = false;
    bool encerrou = false;
    QObject::connect(b.janela.get(), &frmMain::encerrado, [&] { encerrou = true; });
    QEventLoop principal;
    // Runs once principal starts, then enters a nested loop standing in for a modal window; the
    // inner timer calls Sair from inside that loop.
    QTimer::singleShot(0, &principal, [&] {
        QEventLoop modal;
        QTimer::singleShot(0, &modal, [&] {
            b.janela->Sair();
            // The environment must still exist right after Sair while the nested loop is running.
            vivoNoLacoModal = b.janela->ambiente() != nullptr;
            modal.quit();
        });
        modal.exec();
    });
    // Ends the main loop after 5 s if encerrado never comes, so a missing end fails instead of
    // hanging.
    QTimer::singleShot(5000, &principal, &QEventLoop::quit);   // safety net only
    // encerrado quits the main loop, so when exec returns the end has already happened, after the
    // nested loop finished.
    QObject::connect(b.janela.get(), &frmMain::encerrado, &principal, &QEventLoop::quit);
    principal.exec();

    QVERIFY(vivoNoLacoModal);
    QVERIFY(encerrou);
    QVERIFY(!b.janela->ambiente());
}

// Each view writes a fresh copy, temp/fileVRP0.pdf then fileVRP1.pdf, with the same bytes as the
// document, and opens it without any box.
void TstFrmMain::visualizarNumeraCopias()
{
    FrmMainBancada b;
    b.carrega();
    auto *cmd = b.controle<QToolButton>(QStringLiteral("cmdVisualiza"));
    cmd->click();
    cmd->click();
    const QString temp = b.home.pastaPrograma() + QStringLiteral("temp/");
    const QStringList esperados = {temp + QStringLiteral("fileVRP0.pdf"), temp + QStringLiteral("fileVRP1.pdf")};
    QCOMPARE(b.home.ui.documentosAbertos, esperados);
    for (const QString &copia : esperados)
        QCOMPARE(conteudo(copia), conteudo(b.documento));
    QVERIFY(b.home.ui.caixas.isEmpty());
}

void TstFrmMain::visualizarComTitulo()
{
    FrmMainBancada b;
    b.carrega();
    b.amb().setTitulo(QStringLiteral("Balancete Fevereiro"));
    b.controle<QToolButton>(QStringLiteral("cmdVisualiza"))->click();
    b.controle<QToolButton>(QStringLiteral("cmdVisualiza"))->click();
    // With a title the copy is named after it, plus "." and Tipo() when Tipo() is not empty; with
    // Tipo() "pdf" this would give "temp/Balancete Fevereiro.pdf".
    QString alvo = b.home.pastaPrograma() + QStringLiteral("temp/Balancete Fevereiro");
    if (!b.amb().Tipo().isEmpty())
        alvo += QLatin1Char('.') + b.amb().Tipo();
    // the same name both times: the second view overwrites the first copy
    QCOMPARE(b.home.ui.documentosAbertos, (QStringList{alvo, alvo}));
    QCOMPARE(conteudo(alvo), conteudo(b.documento));
    QVERIFY(b.home.ui.caixas.isEmpty());
}

void TstFrmMain::visualizarSemVisualizador()
{
    FrmMainBancada b;
    b.carrega();
    // Opening fails, yet the copy must still be made and the opening attempted once.
    b.home.ui.abrirFunciona = false;   // no program for PDF files on this desktop
    b.home.ui.responde(Resposta::Ok);
    b.controle<QToolButton>(QStringLiteral("cmdVisualiza"))->click();

    const QString copia = b.home.pastaPrograma() + QStringLiteral("temp/fileVRP0.pdf");
    QCOMPARE(b.home.ui.documentosAbertos, QStringList{copia});
    // the cause in plain words, with the path to copy; not a "file not found" error
    QVERIFY(!b.relatado(QStringLiteral("suVizualisar")));
    QCOMPARE(b.home.ui.caixas.size(), 1);
    const plataforma::Caixa &caixa = b.home.ui.caixas.first().caixa;
    QCOMPARE(caixa.texto, QStringLiteral("Não foi encontrado um programa para abrir arquivos PDF.\r\n"
                                         "Instale um visualizador ou abra o arquivo por outro programa:\r\n\r\n")
                              + copia);
    QCOMPARE(caixa.titulo, QStringLiteral("Vorlin Printer"));
    QCOMPARE(caixa.icone, plataforma::Icone::Exclamacao);
    QVERIFY(caixa.selecionavel);
    QCOMPARE(conteudo(copia), conteudo(b.documento));
    QVERIFY(b.home.ui.inesperadas.isEmpty());
}

void TstFrmMain::visualizarSemDocumentoAindaAbre()
{
    FrmMainBancada b;
    b.carrega();
    // With the source document removed, the view is reported under suVizualisar but still tries to
    // open temp/fileVRP0.pdf.
    QVERIFY(QFile::remove(b.documento));
    b.home.ui.responde(Resposta::Ok);
    b.controle<QToolButton>(QStringLiteral("cmdVisualiza"))->click();
    QVERIFY(b.relatado(QStringLiteral("suVizualisar")));
    QCOMPARE(b.home.ui.documentosAbertos,
             QStringList{b.home.pastaPrograma() + QStringLiteral("temp/fileVRP0.pdf")});
    QVERIFY(b.home.ui.inesperadas.isEmpty());
}

void TstFrmMain::barraDeFerramentasPorChave()
{
    FrmMainBancada b;
    b.carrega();
    auto *tb = b.controle<QToolBar>(QStringLiteral("tbBotoes"));
    // Triggers every action whose data() key equals the given one; keys are matched exactly as
    // written, e.g. "keyVizualizar".
    const auto aciona = [&](const char *chave) {
        for (QAction *a : tb->actions()) {
            if (a->data().toString() == QLatin1String(chave))
                a->trigger();
        }
    };
    aciona("keyVizualizar");
    QCOMPARE(b.home.ui.documentosAbertos, QStringList{b.home.pastaPrograma() + QStringLiteral("temp/fileVRP0.pdf")});
    // The save dialog is set to be cancelled, so keySalvar shows the dialog and then the
    // cancellation notice.
    b.home.ui.cancelaSalvar();
    b.home.ui.aceitaAvisos(true);
    aciona("keySalvar");
    QVERIFY(!b.home.ui.dialogosSalvar.isEmpty());
    QVERIFY(b.home.ui.textos().contains(QStringLiteral("Operação cancelada pelo usuário")));
    // keyCancelar acts like the Cancelar button: FecharAgora set and Ativo cleared.
    aciona("keyCancelar");
    QVERIFY(b.janela->FecharAgora);
    QVERIFY(!b.janela->Ativo);
    QVERIFY(b.home.ui.inesperadas.isEmpty());
}

void TstFrmMain::tamanho_data()
{
    QTest::addColumn<int>("estado");
    QTest::addColumn<bool>("restaura");
    QTest::newRow("normal") << int(Qt::WindowNoState) << true;
    QTest::newRow("maximizada") << int(Qt::WindowMaximized) << false;
}

void TstFrmMain::tamanho()
{
    QFETCH(int, estado);
    QFETCH(bool, restaura);
    FrmMainBancada b;
    b.carrega();
    frmMain &w = *b.janela;
    // The frame thickness is measured once, before any resize, and reused in the final comparison.
    const QSize moldura = w.frameGeometry().size() - w.size();
    QCOMPARE(w.size() + moldura, frmMain::TamanhoExterno());
    QCOMPARE(frmMain::TamanhoExterno(), QSize(qRound(7615 / 15.0), qRound(7335 / 15.0)));

    // dragging the border in the normal state; maximising is a resize of its own
    if (estado == Qt::WindowNoState)
        w.resize(QSize(640, 360));
    else
        w.setWindowState(Qt::WindowStates(estado));
    // Delivers the pending resize or state-change events so the size guard has run before the
    // check.
    QCoreApplication::processEvents();
    QCOMPARE(w.size() + moldura == frmMain::TamanhoExterno(), restaura);
}

QTEST_MAIN(TstFrmMain)
#include "tst_frmmain.moc"
