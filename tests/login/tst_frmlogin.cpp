// The login window, headless: what it shows, the emptiness checks, logging in against scripted
// portal replies, the close check, "GERAR PDF", the "#" mask and the field limits.
#include "TestHome.h"
#include "platform/Ansi.h"
#include "portal/frmLogin.h"
#include "shell/ModFuncs.h"
#include "shell/classAmbiente.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <memory>

using namespace plataforma;

namespace {

// Drives frmLogin without a screen, over a temporary home whose HTTP, message boxes, save dialog
// and clock are scripted. Each test builds a Bancada and may set stored session values, portal
// replies or an HTTP failure. It then opens the window through classAmbiente::Inicia with a
// delivered PDF, and acts on it by clicks, keys or direct calls. The checks read the recorded
// URLs, the boxes shown with their icon and title, the window's visibility and result, the
// environment's state and the config file. The strings below are the program's messages copied
// exactly, including its spelling.
const QString kSistema = QStringLiteral("Vorlin Printer");
const QString kDominioVazio = QStringLiteral("O Domínio deve ser preenchido!");
const QString kLoginVazio = QStringLiteral("O Login deve ser preenchido!");
const QString kSenhaVazia = QStringLiteral("O Senha deve ser preenchido!");
const QString kNaoLogado = QStringLiteral("Você não esta Logado.\r\nDeseja realmente sair?");
const QString kSalvo = QStringLiteral("Arquivo Salvo com Sucesso!");
const QString kCancelado = QStringLiteral("Operação cancelada pelo usuário");

// Content of the delivered document; GERAR PDF must reproduce it exactly.
const QByteArray kDocumento = "%PDF-1.4 documento capturado\n%%EOF\n";

// A login reply as the portal sends it; the date must be the computer's (the fake clock's) day.
QByteArray respostaLogin(const QString &data = QStringLiteral("09/03/2011"), const QString &depuracao = QStringLiteral("0"))
{
    // Fifteen lines, with the system name first as the success marker. The date must equal the
    // fake clock's day, and the depuracao line is the one loginAceito varies to set the debug
    // flag.
    const QStringList linhas{kSistema, QStringLiteral("4711"), QString(), QStringLiteral("Maria Souza"),
                             QStringLiteral("127.0.0.1"), QStringLiteral("escritorio"), QStringLiteral("ftp-senha"),
                             QStringLiteral("Escritório Modelo"), QStringLiteral("15"), QStringLiteral("3"),
                             QStringLiteral("logo.png"), data, depuracao, QStringLiteral("H"), QStringLiteral("0")};
    // The lines are joined with CR LF and encoded by paraAnsi, so accented text arrives as the
    // portal's bytes would.
    return paraAnsi(linhas.join(QStringLiteral("\r\n")));
}

QByteArray respostaConfirmacao()
{
    // The confirmation reply: the system name, the same date, and three more lines.
    return paraAnsi(QStringList{kSistema, QStringLiteral("09/03/2011"), QStringLiteral("127.0.0.1"),
                                QStringLiteral("escritorio"), QStringLiteral("ftp-senha")}
                        .join(QStringLiteral("\r\n")));
}

// True when any recorded request contains the given path. It is a plain substring test, and the
// login page's path is not contained in the confirmation page's path, so the two are told apart.
bool pediu(const QList<QByteArray> &urls, const char *caminho)
{
    for (const QByteArray &u : urls)
        if (u.contains(caminho))
            return true;
    return false;
}

// One run of the program up to the login window: a temporary home with a delivered document, the
// environment object started on it, and the window once opened.
struct Bancada {
    Bancada()
    {
        // Every bench starts with a program folder, a PDF at spool/Balancete.pdf, and default
        // replies that log in successfully.
        home.criaPastaPrograma();
        home.ui.aceitaAvisos(true);
        documento = home.criaArquivo(QStringLiteral("spool/Balancete.pdf"), kDocumento);
        respostas(respostaLogin(), respostaConfirmacao());
    }

    void respostas(const QByteArray &login, const QByteArray &confirmacao)
    {
        // Replies are chosen by page: the confirmation page, the login page, or an empty body for
        // any other URL.
        home.http.resposta = [login, confirmacao](const QByteArray &url) {
            if (url.contains("printer/printer_login_conf_b.asp"))
                return confirmacao;
            if (url.contains("printer/printer_login_b.asp"))
                return login;
            return QByteArray();
        };
    }

    void guardaSessao(const QString &chave, const QString &valor)
    {
        // Values go into the Autenticacao section, where loginGuardado shows the window finds the
        // stored domain and login.
        home.config->grava(QStringLiteral("Autenticacao"), chave, valor);
    }

    frmLogin &abre()
    {
        // The environment is created only here. Replies, stored values and failures set before
        // abre are met by Inicia; those set after it are met only by the window.
        ambiente = std::make_unique<classAmbiente>(servicos);
        ambiente->Inicia(false, documento);
        // Requests made by Inicia are forgotten, so URL checks count only what the window itself
        // sends.
        home.http.urls.clear();
        // modoDebug is handed to the window, and tests read it back after a login to see what the
        // login set.
        janela = std::make_unique<frmLogin>(*ambiente, funcs, modoDebug);
        janela->show();
        return *janela;
    }

    template <class T>
    T *controle(const char *nome) const
    {
        // Finds a control by object name among all the window's descendants.
        return janela->findChild<T *>(QString::fromLatin1(nome));
    }
    QLineEdit *campo(const char *nome) const { return controle<QLineEdit>(nome); }
    void preenche(const QString &dominio, const QString &login, const QString &senha) const
    {
        campo("txtDominio")->setText(dominio);
        campo("txtLogin")->setText(login);
        campo("txtSenha")->setText(senha);
    }

    TestHome home;
    // home is declared first because servicos and funcs are taken from it in declaration order.
    Servicos servicos = home.servicos();
    ModFuncs funcs{servicos};
    QString documento;
    std::unique_ptr<classAmbiente> ambiente;
    bool modoDebug = false;
    // Declared last, so it is destroyed before the ambiente it was built on.
    std::unique_ptr<frmLogin> janela;
};

} // namespace

// Lets Resposta be a column type in fechar_data.
Q_DECLARE_METATYPE(plataforma::Resposta)

class TstFrmLogin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void primeiraExecucao();
    void textos_data();
    void textos();
    void loginGuardado();
    void focoSelecionaTudo_data();
    void focoSelecionaTudo();
    void camposEmBranco_data();
    void camposEmBranco();
    void teclaEnter_data();
    void teclaEnter();
    void loginAceito_data();
    void loginAceito();
    void loginRecusado_data();
    void loginRecusado();
    void loginSemPortal_data();
    void loginSemPortal();
    void sessaoGuardadaSemPortal();
    void confirmacaoFalha();
    void respostaIlegivel();
    void fechar_data();
    void fechar();
    void gerarPdf();
    void barraDeFerramentas_data();
    void barraDeFerramentas();
    void mascara_data();
    void mascara();
    void limites_data();
    void limites();
};

void TstFrmLogin::init()
{
    // Puts a marker on the clipboard before every test, so mascara can see that copy and cut left
    // it untouched.
    QApplication::clipboard()->setText(QStringLiteral("<nada>"));
}

void TstFrmLogin::primeiraExecucao()
{
    Bancada b;
    frmLogin &janela = b.abre();

    QCOMPARE(janela.windowTitle(), QStringLiteral("Vorlin Printer - Autenticação de Usuário"));
    QCOMPARE(b.campo("txtDominio")->text(), QString());
    QCOMPARE(b.campo("txtLogin")->text(), QString());
    // With nothing stored, the focus is not put on the password.
    QVERIFY(janela.focusWidget() != b.campo("txtSenha"));
    // the button frame, never the toolbar
    QVERIFY(b.controle<QFrame>("fraBotoes")->isVisible());
    QVERIFY(!b.controle<QToolBar>("tbLogin")->isVisible());
    const int xSalvar = b.controle<QToolButton>("cmdSalvar")->x();
    const int xEntrar = b.controle<QToolButton>("cmdMultiplos")->x();
    const int xSair = b.controle<QToolButton>("cmdSair")->x();
    // ENTRAR sits between GERAR PDF and CANCELAR, left to right.
    QVERIFY(xSalvar < xEntrar && xEntrar < xSair);
    // fixed dialog without minimise or maximise box
    QCOMPARE(janela.minimumSize(), janela.maximumSize());
    QVERIFY(!(janela.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    // Opening the window sends nothing and shows no box.
    QVERIFY(b.home.http.urls.isEmpty());
    QVERIFY(b.home.ui.caixas.isEmpty());
}

void TstFrmLogin::textos_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<QString>("texto");
    QTest::newRow("aviso") << "lblAviso" << "Você acaba de entrar em uma área restrita.";
    QTest::newRow("instrucao") << "lblInstrucao" << "Favor digitar seu Domínio, Login e Senha nos campos abaixo.";
    QTest::newRow("dominio") << "lblDominio" << "Domínio:";
    QTest::newRow("login") << "lblLogin" << "Login:";
    QTest::newRow("senha") << "lblSenha" << "Senha:";
    QTest::newRow("gerar") << "cmdSalvar" << "GERAR PDF";
    QTest::newRow("entrar") << "cmdMultiplos" << "ENTRAR";
    QTest::newRow("cancelar") << "cmdSair" << "CANCELAR";
}

void TstFrmLogin::textos()
{
    QFETCH(QString, controle);
    QFETCH(QString, texto);
    Bancada b;
    b.abre();
    QWidget *w = b.janela->findChild<QWidget *>(controle);
    QVERIFY2(w, qPrintable(controle));
    // Labels and tool buttons hold their text differently. Any control that is not a label is
    // taken as a tool button.
    if (auto *l = qobject_cast<QLabel *>(w))
        QCOMPARE(l->text(), texto);
    else
        QCOMPARE(qobject_cast<QToolButton *>(w)->text(), texto);
}

void TstFrmLogin::loginGuardado()
{
    Bancada b;
    b.guardaSessao(QStringLiteral("Dominio"), QStringLiteral("ESCRITORIO1"));
    b.guardaSessao(QStringLiteral("Login"), QStringLiteral("MARIA"));
    frmLogin &janela = b.abre();

    QCOMPARE(b.campo("txtDominio")->text(), QStringLiteral("ESCRITORIO1"));
    QCOMPARE(b.campo("txtLogin")->text(), QStringLiteral("MARIA"));
    QCOMPARE(b.campo("txtSenha")->text(), QString());
    // With domain and login restored, the focus goes straight to the password, and nothing is
    // shown.
    QCOMPARE(janela.focusWidget(), b.campo("txtSenha"));
    QVERIFY(b.home.ui.caixas.isEmpty());
}

void TstFrmLogin::focoSelecionaTudo_data()
{
    QTest::addColumn<QString>("controle");
    QTest::newRow("dominio") << "txtDominio";
    QTest::newRow("login") << "txtLogin";
}

void TstFrmLogin::focoSelecionaTudo()
{
    QFETCH(QString, controle);
    Bancada b;
    b.abre();
    auto *campo = b.janela->findChild<QLineEdit *>(controle);
    campo->setText(QStringLiteral("ESCRITORIO1"));
    // The text is deselected first, so any selection below can only come from the window's own
    // focus handling.
    campo->deselect();
    // A reason for which the line edit itself would not select anything.
    QFocusEvent foco(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(campo, &foco);
    // The window selects the whole text on focus-in.
    QCOMPARE(campo->selectedText(), QStringLiteral("ESCRITORIO1"));
}

void TstFrmLogin::camposEmBranco_data()
{
    QTest::addColumn<QString>("dominio");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    // The domain is checked first, then the login, then the password.
    QTest::newRow("tudo vazio") << "" << "" << "" << kDominioVazio << "txtDominio";
    // A field holding only spaces counts as empty.
    QTest::newRow("dominio em branco") << "   " << "MARIA" << "segredo" << kDominioVazio << "txtDominio";
    QTest::newRow("login vazio, senha vazia") << "DEMO" << "" << "" << kLoginVazio << "txtLogin";
    QTest::newRow("login em branco") << "DEMO" << "  " << "segredo" << kLoginVazio << "txtLogin";
    QTest::newRow("senha em branco") << "DEMO" << "MARIA" << "    " << kSenhaVazia << "txtSenha";
}

void TstFrmLogin::camposEmBranco()
{
    QFETCH(QString, dominio);
    QFETCH(QString, login);
    QFETCH(QString, senha);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    Bancada b;
    frmLogin &janela = b.abre();
    b.preenche(dominio, login, senha);

    QTest::mouseClick(b.controle<QToolButton>("cmdMultiplos"), Qt::LeftButton);

    // Exactly one box, with the first missing field's message, an exclamation icon and the system
    // name as title.
    QCOMPARE(b.home.ui.textos(), QStringList{mensagem});
    QCOMPARE(b.home.ui.caixas[0].caixa.icone, Icone::Exclamacao);
    QCOMPARE(b.home.ui.caixas[0].caixa.titulo, kSistema);
    // The focus moves to the field that failed.
    QCOMPARE(janela.focusWidget(), b.campo(qPrintable(foco)));
    // No request is made and the window stays open.
    QVERIFY(b.home.http.urls.isEmpty());
    QVERIFY(janela.isVisible());
}

void TstFrmLogin::teclaEnter_data()
{
    QTest::addColumn<QString>("senha");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<bool>("entra");
    QTest::newRow("senha vazia") << "" << int(Qt::Key_Return) << false;
    QTest::newRow("senha vazia, teclado numerico") << "" << int(Qt::Key_Enter) << false;
    QTest::newRow("com senha") << "segredo" << int(Qt::Key_Return) << true;
    QTest::newRow("com senha, teclado numerico") << "segredo" << int(Qt::Key_Enter) << true;
}

void TstFrmLogin::teclaEnter()
{
    QFETCH(QString, senha);
    QFETCH(int, tecla);
    QFETCH(bool, entra);
    Bancada b;
    frmLogin &janela = b.abre();
    b.preenche(QStringLiteral("DEMO"), QStringLiteral("MARIA"), senha);

    // Return and the keypad's Enter behave alike.
    QTest::keyClick(b.campo("txtSenha"), Qt::Key(tecla));

    // With an empty password, Enter does nothing at all: no warning appears, unlike a click on
    // ENTRAR. With a password, the login request is sent and the window closes.
    QVERIFY(b.home.ui.caixas.isEmpty());
    QCOMPARE(pediu(b.home.http.urls, "printer/printer_login_b.asp"), entra);
    QCOMPARE(janela.isVisible(), !entra);
}

void TstFrmLogin::loginAceito_data()
{
    QTest::addColumn<QString>("depuracao");   // line 12 of the login reply
    QTest::addColumn<bool>("modoDebug");
    QTest::newRow("sem depuracao") << "0" << false;
    QTest::newRow("com depuracao") << "1" << true;
    // An empty debug line turns the debug flag on, just as 1 does.
    QTest::newRow("linha vazia liga") << "" << true;
}

void TstFrmLogin::loginAceito()
{
    QFETCH(QString, depuracao);
    QFETCH(bool, modoDebug);
    Bancada b;
    b.respostas(respostaLogin(QStringLiteral("09/03/2011"), depuracao), respostaConfirmacao());
    frmLogin &janela = b.abre();
    b.preenche(QStringLiteral("demo"), QStringLiteral("maria"), QStringLiteral("segredo"));

    QTest::mouseClick(b.controle<QToolButton>("cmdMultiplos"), Qt::LeftButton);

    QVERIFY2(b.home.ui.caixas.isEmpty(), qPrintable(b.home.ui.textos().join(QLatin1Char('|'))));
    QVERIFY(!janela.isVisible());
    // A successful login closes the window with the Accepted result, sets the debug flag from the
    // reply and leaves the environment logged in.
    QCOMPARE(janela.result(), int(QDialog::Accepted));
    QCOMPARE(b.modoDebug, modoDebug);
    QVERIFY(b.ambiente->Logado());
    // The busy cursor was shown at least once and is off again at the end.
    QVERIFY(b.home.ui.cursorOcupadoVezes > 0);
    QVERIFY(!b.home.ui.ocupado());
}

void TstFrmLogin::loginRecusado_data()
{
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<QString>("mensagem");
    // A reply whose first line is the code 1 shows the portal's own message from the next line. A
    // reply without that code, or an empty one, gives Login Incorreto!.
    QTest::newRow("mensagem do portal") << paraAnsi(QStringLiteral("1\r\nUsuário ou senha inválidos!"))
                                        << "Usuário ou senha inválidos!";
    QTest::newRow("recusa sem codigo") << QByteArray("Acesso negado") << "Login Incorreto!";
    QTest::newRow("resposta vazia") << QByteArray() << "Login Incorreto!";
    // A login reply dated one day after the fake clock's 09/03/2011 is refused with its own
    // message.
    QTest::newRow("data divergente") << respostaLogin(QStringLiteral("10/03/2011"))
                                     << "Data do computador divergente!";
}

void TstFrmLogin::loginRecusado()
{
    QFETCH(QByteArray, resposta);
    QFETCH(QString, mensagem);
    Bancada b;
    b.respostas(resposta, respostaConfirmacao());
    frmLogin &janela = b.abre();
    b.preenche(QStringLiteral("DEMO"), QStringLiteral("MARIA"), QStringLiteral("segredo"));

    QTest::mouseClick(b.controle<QToolButton>("cmdMultiplos"), Qt::LeftButton);

    QCOMPARE(b.home.ui.textos(), QStringList{mensagem});
    QCOMPARE(b.home.ui.caixas[0].caixa.icone, Icone::Erro);
    QCOMPARE(b.home.ui.caixas[0].caixa.titulo, kSistema);
    QVERIFY(janela.isVisible());
    // The password is cleared, while domain and login stay for another try.
    QCOMPARE(b.campo("txtSenha")->text(), QString());
    QCOMPARE(b.campo("txtDominio")->text(), QStringLiteral("DEMO"));
    QCOMPARE(b.campo("txtLogin")->text(), QStringLiteral("MARIA"));
    QVERIFY(!b.home.ui.ocupado());
    // A refused login leaves the debug flag off.
    QVERIFY(!b.modoDebug);
}

void TstFrmLogin::loginSemPortal_data()
{
    using Tipo = FalhaHttp::Tipo;
    QTest::addColumn<int>("tipo");
    QTest::addColumn<long>("status");
    QTest::addColumn<QString>("causa");
    // Each failure kind gives its own cause, naming the host; Status also carries the HTTP code.
    QTest::newRow("inalcancavel") << int(Tipo::Inalcancavel) << 0L
                                  << QStringLiteral("Não foi possível conectar ao portal (127.0.0.1:8765).");
    QTest::newRow("erro http") << int(Tipo::Status) << 503L
                               << QStringLiteral("O portal (127.0.0.1:8765) respondeu com o erro HTTP 503.");
    QTest::newRow("nao e http") << int(Tipo::Invalida) << 0L
                                << QStringLiteral("O portal (127.0.0.1:8765) enviou uma resposta inválida.");
}

void TstFrmLogin::loginSemPortal()
{
    QFETCH(int, tipo);
    QFETCH(long, status);
    QFETCH(QString, causa);
    Bancada b;
    b.respostas(QByteArray("<html>Service Unavailable</html>"), respostaConfirmacao());
    frmLogin &janela = b.abre();
    // The failure is set after abre, so the start-up check is untouched and only the login request
    // fails. The scripted HTML body must not be taken as a refusal.
    b.home.http.falha = FalhaHttp{.tipo = FalhaHttp::Tipo(tipo), .status = status, .host = QStringLiteral("127.0.0.1:8765"), .detalhe = {}};
    b.preenche(QStringLiteral("DEMO"), QStringLiteral("MARIA"), QStringLiteral("segredo"));

    QTest::mouseClick(b.controle<QToolButton>("cmdMultiplos"), Qt::LeftButton);

    // the cause, and that the password was never looked at; never "Login Incorreto!"
    QCOMPARE(b.home.ui.textos(),
             QStringList{causa + QStringLiteral("\r\nA senha não pôde ser verificada. Tente novamente mais tarde.")});
    QCOMPARE(b.home.ui.caixas[0].caixa.icone, Icone::Exclamacao);
    QCOMPARE(b.home.ui.caixas[0].caixa.titulo, kSistema);
    // The environment records that the portal could not be reached.
    QVERIFY(b.ambiente->PortalInacessivel);
    QVERIFY(janela.isVisible());
    QCOMPARE(b.campo("txtSenha")->text(), QString());
    QVERIFY(!b.home.ui.ocupado());
}

void TstFrmLogin::sessaoGuardadaSemPortal()
{
    // a session stored yesterday, and the portal down when it is checked at start-up
    Bancada b;
    // A full stored session whose last log is the day before the fake clock's day.
    const QStringList chaves{QStringLiteral("Dominio=DEMO"), QStringLiteral("Login=MARIA"), QStringLiteral("TLogin=5"),
                             QStringLiteral("Admin=0"), QStringLiteral("LastLog=08/03/2011 17:00:00"),
                             QStringLiteral("Sessao=4711"), QStringLiteral("Login_ID=15"),
                             QStringLiteral("Escritorio=Escritório Modelo"), QStringLiteral("Escritorio_ID=3"),
                             QStringLiteral("Usuario=Maria Souza"), QStringLiteral("Logo=logo.png"), QStringLiteral("TpLogo=H")};
    for (const QString &par : chaves)
        b.guardaSessao(par.section(QLatin1Char('='), 0, 0), par.section(QLatin1Char('='), 1));
    // The failure is set before abre, so it is Inicia's check of the stored session that meets it.
    b.home.http.falha = FalhaHttp{.tipo = FalhaHttp::Tipo::Inalcancavel, .host = QStringLiteral("127.0.0.1:8765"), .detalhe = {}};
    frmLogin &janela = b.abre();
    QVERIFY(b.ambiente->PortalInacessivel);

    QCOMPARE(b.home.ui.textos(), QStringList{QStringLiteral("Não foi possível conectar ao portal (127.0.0.1:8765).\r\n"
                                                            "A sessão guardada não pôde ser confirmada.")});
    QCOMPARE(b.home.ui.caixas[0].caixa.icone, Icone::Exclamacao);
    // once: showing the window again says nothing more
    janela.hide();
    janela.show();
    // Showing the window a second time adds no box.
    QCOMPARE(b.home.ui.caixas.size(), 1);
    // the session the portal never ended is still there for the next try
    QCOMPARE(b.home.config->le(QStringLiteral("Autenticacao"), QStringLiteral("Sessao")), QStringLiteral("4711"));
}

void TstFrmLogin::confirmacaoFalha()
{
    Bancada b;
    // The login is accepted, but the confirmation page answers with the code 2 and a text.
    b.respostas(respostaLogin(), paraAnsi(QStringLiteral("2\r\nSessão encerrada pelo portal")));
    frmLogin &janela = b.abre();
    b.preenche(QStringLiteral("DEMO"), QStringLiteral("MARIA"), QStringLiteral("segredo"));

    QTest::mouseClick(b.controle<QToolButton>("cmdMultiplos"), Qt::LeftButton);

    QVERIFY(pediu(b.home.http.urls, "printer/printer_login_conf_b.asp"));
    // A refused confirmation shows no box. The window stays open with the password cleared and the
    // cursor restored.
    QVERIFY2(b.home.ui.caixas.isEmpty(), qPrintable(b.home.ui.textos().join(QLatin1Char('|'))));
    QVERIFY(janela.isVisible());
    QCOMPARE(b.campo("txtSenha")->text(), QString());
    QVERIFY(!b.home.ui.ocupado());
}

void TstFrmLogin::respostaIlegivel()
{
    // The success marker but lines missing: the session raises, the window reports it and goes on.
    Bancada b;
    // System name, session and two more lines: far fewer than the fifteen a full reply has.
    b.respostas(paraAnsi(kSistema + QStringLiteral("\r\n4711\r\n\r\nMaria")), respostaConfirmacao());
    frmLogin &janela = b.abre();
    b.preenche(QStringLiteral("DEMO"), QStringLiteral("MARIA"), QStringLiteral("segredo"));

    QTest::mouseClick(b.controle<QToolButton>("cmdMultiplos"), Qt::LeftButton);

    const auto &caixas = b.home.ui.caixas;
    // Two boxes, in order: the system error naming frmLogin - suEntrar, then the environment's
    // Erro() with the error icon and the system name as title.
    QCOMPARE(caixas.size(), 2);
    QCOMPARE(caixas[0].caixa.titulo, QStringLiteral("Mensagem de ERRO do sistema!"));
    QVERIFY(caixas[0].caixa.texto.contains(QStringLiteral("frmLogin - suEntrar")));
    QCOMPARE(caixas[1].caixa.texto, b.ambiente->Erro());
    QCOMPARE(caixas[1].caixa.icone, Icone::Erro);
    QCOMPARE(caixas[1].caixa.titulo, kSistema);
    QFile log(b.home.pastaPrograma() + QStringLiteral("report/ERRO.LOG"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray registro = log.readAll();
    // ERRO.LOG under report records the module and the procedure on padded, labelled lines ending
    // in CR LF.
    QVERIFY(registro.contains("*       Modulo|frmLogin\r\n"));
    QVERIFY(registro.contains("*    Procedure|suEntrar\r\n"));
    QVERIFY(janela.isVisible());
    QCOMPARE(b.campo("txtSenha")->text(), QString());
    QVERIFY(!b.home.ui.ocupado());
}

void TstFrmLogin::fechar_data()
{
    QTest::addColumn<QString>("como");
    QTest::addColumn<bool>("logado");
    QTest::addColumn<Resposta>("resposta");   // to "Você não esta Logado."
    QTest::addColumn<bool>("fecha");
    // Each of three ways of closing is tried three times: not logged in and answering No, not
    // logged in and answering Yes, and logged in. In the logged-in case Ok is supplied, but no
    // question is expected.
    for (const char *como : {"CANCELAR", "caixa de fechar", "Esc"}) {
        QTest::addRow("%s, fica", como) << como << false << Resposta::Nao << false;
        QTest::addRow("%s, sai", como) << como << false << Resposta::Sim << true;
        QTest::addRow("%s, logado", como) << como << true << Resposta::Ok << true;
    }
}

void TstFrmLogin::fechar()
{
    QFETCH(QString, como);
    QFETCH(bool, logado);
    QFETCH(Resposta, resposta);
    QFETCH(bool, fecha);
    Bancada b;
    frmLogin &janela = b.abre();
    // Logging in through Autentica with the default scripted replies puts the environment in the
    // logged-in state before closing; otherwise the answer to the close question is queued.
    if (logado)
        QVERIFY(b.ambiente->Autentica(QStringLiteral("DEMO"), QStringLiteral("MARIA"), QStringLiteral("x"), 5)
                && b.ambiente->Logado());
    else
        b.home.ui.responde(resposta);

    // Closing is done by the CANCELAR button, by Escape in a field, or by the window's own
    // close(), which sends the same close event the close box does.
    if (como == QLatin1String("CANCELAR"))
        QTest::mouseClick(b.controle<QToolButton>("cmdSair"), Qt::LeftButton);
    else if (como == QLatin1String("Esc"))
        QTest::keyClick(b.campo("txtDominio"), Qt::Key_Escape);
    else
        janela.close();

    QCOMPARE(janela.isVisible(), !fecha);
    QVERIFY(b.home.ui.inesperadas.isEmpty());
    if (logado) {
        QVERIFY(b.home.ui.caixas.isEmpty());
        return;
    }
    // When not logged in there is exactly one question: Yes/No with No as the default, a question
    // icon and the default title.
    QCOMPARE(b.home.ui.textos(), QStringList{kNaoLogado});
    const Caixa &pergunta = b.home.ui.caixas[0].caixa;
    QCOMPARE(pergunta.icone, Icone::Pergunta);
    QCOMPARE(pergunta.botoes, Botoes::SimNao);
    QCOMPARE(pergunta.padrao, Resposta::Nao);
    QCOMPARE(pergunta.titulo, QString());   // the program's default title
    // Leaving by Yes ends the dialog with the Rejected result.
    if (fecha)
        QCOMPARE(janela.result(), int(QDialog::Rejected));
}

void TstFrmLogin::gerarPdf()
{
    Bancada b;
    frmLogin &janela = b.abre();
    const QString destino = b.home.raiz() + QStringLiteral("/Meus PDFs/balancete.pdf");
    QDir().mkpath(b.home.raiz() + QStringLiteral("/Meus PDFs"));
    // salvarComo scripts the path the save dialog returns.
    b.home.ui.salvarComo(destino);

    QTest::mouseClick(b.controle<QToolButton>("cmdSalvar"), Qt::LeftButton);

    QCOMPARE(b.home.ui.textos(), QStringList{kSalvo});
    // the dialog offers the document's own name
    QCOMPARE(b.home.ui.dialogosSalvar.value(0).nomeProposto, QStringLiteral("Balancete.pdf"));
    QFile salvo(destino);
    QVERIFY(salvo.open(QIODevice::ReadOnly));
    // The saved file equals the delivered document byte for byte. The environment then reports it
    // saved, the window stays open and nothing goes to the portal.
    QCOMPARE(salvo.readAll(), kDocumento);
    QVERIFY(b.ambiente->Salvo());
    QVERIFY(janela.isVisible());
    QVERIFY(b.home.http.urls.isEmpty());
}

void TstFrmLogin::barraDeFerramentas_data()
{
    QTest::addColumn<QString>("chave");
    QTest::addColumn<QString>("legenda");
    QTest::addColumn<QString>("dica");
    QTest::addColumn<QStringList>("caixas");   // what running it shows on an empty window
    QTest::newRow("gerar") << "keySalvar" << "GERAR PDF" << "Gera e salva o arquivo PDF no local desejado."
                           << QStringList{kCancelado};
    QTest::newRow("entrar") << "keyEntrar" << "ENTRAR" << "Faz autenticação junto ao Vorlin."
                            << QStringList{kDominioVazio};
    QTest::newRow("cancelar") << "keyCancelar" << "CANCELAR" << "Cancela a autenticação e sai."
                              << QStringList{kNaoLogado};
    QTest::newRow("outra chave") << "keyOutra" << QString() << QString() << QStringList{};
}

void TstFrmLogin::barraDeFerramentas()
{
    QFETCH(QString, chave);
    QFETCH(QString, legenda);
    QFETCH(QString, dica);
    QFETCH(QStringList, caixas);
    Bancada b;
    frmLogin &janela = b.abre();
    // The save dialog is cancelled and any close question is answered No. Each action then ends
    // with at most one box and the window still open.
    b.home.ui.cancelaSalvar();
    b.home.ui.responde(Resposta::Nao);   // stays open if asked

    // The toolbar stays hidden, but its actions are found by object name, and triggering one shows
    // what the matching button shows on an empty window.
    if (QAction *a = b.controle<QToolBar>("tbLogin")->findChild<QAction *>(chave)) {
        QCOMPARE(a->text(), legenda);
        QCOMPARE(a->toolTip(), dica);
        a->trigger();
    } else {
        QVERIFY(legenda.isEmpty());
        // A key with no action is passed straight to tbLogin_ButtonClick and must show nothing.
        janela.tbLogin_ButtonClick(chave);
    }

    QCOMPARE(b.home.ui.textos(), caixas);
    QVERIFY(janela.isVisible());
}

void TstFrmLogin::mascara_data()
{
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("depois");      // what follows: a key, or "colar:" and the clipboard text
    QTest::addColumn<QString>("texto");       // the real text kept
    QTest::newRow("digitado") << "ab#1 %&" << "" << "ab#1 %&";
    QTest::newRow("backspace") << "segredo" << "backspace" << "segred";
    QTest::newRow("selecao substituida") << "segredo" << "seleciona e digita" << "x";
    QTest::newRow("colado") << "" << "colar:Senha#2011" << "Senha#2011";
    // Paste goes in at the cursor, which here sits between a and b.
    QTest::newRow("colado no meio") << "ab" << "colar:XY" << "aXYb";
    QTest::newRow("copiar nao leva a senha") << "segredo" << "copiar" << "segredo";
}

void TstFrmLogin::mascara()
{
    QFETCH(QString, digitado);
    QFETCH(QString, depois);
    QFETCH(QString, texto);
    Bancada b;
    b.abre();
    QLineEdit *senha = b.campo("txtSenha");
    QClipboard *area = QApplication::clipboard();

    QTest::keyClicks(senha, digitado);
    if (depois == QLatin1String("backspace")) {
        QTest::keyClick(senha, Qt::Key_Backspace);
    } else if (depois == QLatin1String("seleciona e digita")) {
        QTest::keySequence(senha, QKeySequence::SelectAll);
        QTest::keyClicks(senha, QStringLiteral("x"));
    } else if (depois.startsWith(QLatin1String("colar:"))) {
        area->setText(depois.mid(6));
        // Only this row moves the cursor back one place before pasting.
        if (digitado == QLatin1String("ab"))
            QTest::keyClick(senha, Qt::Key_Left);
        QTest::keySequence(senha, QKeySequence::Paste);
    } else if (depois == QLatin1String("copiar")) {
        QTest::keySequence(senha, QKeySequence::SelectAll);
        QTest::keySequence(senha, QKeySequence::Copy);
        QTest::keySequence(senha, QKeySequence::Cut);
        // Copy and cut both leave the clipboard marker in place, and the text check below shows
        // that cut removed nothing from the field.
        QCOMPARE(area->text(), QStringLiteral("<nada>"));
    }

    QCOMPARE(senha->text(), texto);
    // Each character shows as #, whether it was typed or pasted.
    QCOMPARE(senha->displayText(), QString(texto.size(), QLatin1Char('#')));
}

void TstFrmLogin::limites_data()
{
    QTest::addColumn<QString>("controle");
    QTest::addColumn<bool>("colando");
    for (const char *campo : {"txtDominio", "txtLogin", "txtSenha"}) {
        QTest::addRow("%s digitado", campo) << campo << false;
        QTest::addRow("%s colado", campo) << campo << true;
    }
}

void TstFrmLogin::limites()
{
    QFETCH(QString, controle);
    QFETCH(bool, colando);
    Bancada b;
    b.abre();
    auto *campo = b.janela->findChild<QLineEdit *>(controle);
    // Thirty characters: each field keeps only the first 20, whether they were typed or pasted.
    const QString longo = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");

    if (colando) {
        QApplication::clipboard()->setText(longo);
        QTest::keySequence(campo, QKeySequence::Paste);
    } else {
        QTest::keyClicks(campo, longo);
    }

    QCOMPARE(campo->text(), longo.left(20));
}

QTEST_MAIN(TstFrmLogin)
#include "tst_frmlogin.moc"
