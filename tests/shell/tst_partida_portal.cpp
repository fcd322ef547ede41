// The desktop entries against the local portal: "--historico" opens the history window and
// "--fila" the window "Múltiplos envios", without a document; a stored session is used as at
// start-up, without one the login window asks first (with nothing to save, so no "GERAR PDF"),
// and giving up the login opens nothing. Nothing is captured.
#include "EscritorioLogado.h"
#include "history/frmConsulta.h"
#include "platform/CurlFtp.h"
#include "platform/CurlHttp.h"
#include "portal/frmLogin.h"
#include "shell/ModFuncs.h"
#include "shell/Partida.h"
#include "shell/classAmbiente.h"
#include "transfer/frmMultiplos.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

// Registers Partida::Modo with Qt's meta-type system so it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(Partida::Modo)

class TstPartidaPortal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void modo_data();
    void modo();
    void desktop_data();
    void desktop();

private:
    // One portal serves every row of both tests; it is started once in initTestCase and each
    // desktop row points its own home at it.
    std::unique_ptr<PortalLocal> m_portal;
};

void TstPartidaPortal::initTestCase()
{
    m_portal = std::make_unique<PortalLocal>();
    // If the local portal did not come up, the whole test case stops here with the portal's own
    // failure text instead of failing row by row on logins.
    QVERIFY2(m_portal->ativo(), qPrintable(m_portal->falha()));
}

void TstPartidaPortal::modo_data()
{
    QTest::addColumn<QString>("linha");
    QTest::addColumn<Partida::Modo>("modo");
    QTest::newRow("histórico") << QStringLiteral("--historico") << Partida::Modo::Historico;
    // Blanks around the option are tolerated: "  --fila " still gives Fila, whereas "--Fila" gives
    // Documento, so the match ignores surrounding spaces but not case.
    QTest::newRow("fila, com espaços") << QStringLiteral("  --fila ") << Partida::Modo::Fila;
    // the printer's three-character option before a path is still a document
    QTest::newRow("opção da impressora") << QStringLiteral("-x /spool/--fila") << Partida::Modo::Documento;
    // The option name at the end of a path is not an option: only a line that is the option itself
    // selects a mode.
    QTest::newRow("documento com o nome da opção") << QStringLiteral("/spool/--historico") << Partida::Modo::Documento;
    QTest::newRow("maiúsculas") << QStringLiteral("--Fila") << Partida::Modo::Documento;
    // An empty line falls back to Documento, the same as any line that matches no option.
    QTest::newRow("vazia") << QString() << Partida::Modo::Documento;
}

void TstPartidaPortal::modo()
{
    QFETCH(QString, linha);
    QFETCH(Partida::Modo, modo);
    QCOMPARE(Partida::modo(linha), modo);
}

// The rows combine mode, a stored session and the user's choice in the login window; with a
// session the login window is never expected, so entra is true in those rows.
void TstPartidaPortal::desktop_data()
{
    QTest::addColumn<Partida::Modo>("modo");
    QTest::addColumn<bool>("sessao");    // a session stored by an earlier run
    QTest::addColumn<bool>("entra");     // in the login window: logs in, or gives up
    QTest::newRow("histórico com sessão guardada") << Partida::Modo::Historico << true << true;
    QTest::newRow("histórico sem sessão: login primeiro") << Partida::Modo::Historico << false << true;
    QTest::newRow("histórico sem sessão, login desistido") << Partida::Modo::Historico << false << false;
    QTest::newRow("fila com sessão guardada") << Partida::Modo::Fila << true << true;
    QTest::newRow("fila sem sessão, login desistido") << Partida::Modo::Fila << false << false;
}

void TstPartidaPortal::desktop()
{
    QFETCH(Partida::Modo, modo);
    QFETCH(bool, sessao);
    QFETCH(bool, entra);

    // Each row builds a new home, so a stored session exists only in the rows where sessao asks
    // for one.
    TestHome home;
    QVERIFY(home.criaPastaPrograma());
    // Points the home at the portal and sets both clocks to noon of the same day; the login below
    // and the one in Partida need them to agree.
    escritorio::aponta(*m_portal, home);
    plataforma::CurlHttp http;
    plataforma::CurlFtp ftp;
    plataforma::Servicos servicos = home.servicos(http, ftp);
    ModFuncs funcs(servicos);
    // An earlier run is reproduced by starting an environment on a captured spool file and logging
    // it in; its session is what Partida must pick up, and its capture is why PROC exists at the
    // end.
    if (sessao) {
        classAmbiente antes(servicos);
        QVERIFY(antes.Inicia(false, home.criaArquivo(QStringLiteral("spool/antes.pdf")))
                && escritorio::entra(antes));
    }

    // Start values that show whether a callback ran: gerarVisivel starts true so an opened login
    // window has to prove both save controls hidden, and linhasFila stays -1 unless the queue
    // window was shown.
    bool loginAberto = false;
    bool gerarVisivel = true;
    QStringList descricoes;    // what the history listed after a filter run
    int linhasFila = -1;
    QString titulo;
    Partida::Janelas janelas;
    janelas.login = [&](frmLogin &janela) {
        loginAberto = true;
        // The window is shown first because isVisible() is false for every child of a hidden
        // window, which would make the check below pass for nothing.
        janela.show();
        gerarVisivel = janela.findChild<QToolButton *>(QStringLiteral("cmdSalvar"))->isVisible()
            || janela.findChild<QAction *>(QStringLiteral("keySalvar"))->isVisible();
        if (entra) {
            QTest::keyClicks(janela.findChild<QLineEdit *>(QStringLiteral("txtDominio")), QStringLiteral("demo"));
            QTest::keyClicks(janela.findChild<QLineEdit *>(QStringLiteral("txtLogin")), QStringLiteral("maria"));
            auto *senha = janela.findChild<QLineEdit *>(QStringLiteral("txtSenha"));
            QTest::keyClicks(senha, QStringLiteral("vorlin123"));
            // Return in the password field submits the login with the three typed values.
            QTest::keyClick(senha, Qt::Key_Return);
        } else {
            // The Yes answer is queued before the click, because the confirmation box is asked
            // while cmdSair's click is being handled.
            home.ui.responde(plataforma::Resposta::Sim);   // "Você não esta Logado." "Deseja realmente sair?"
            janela.findChild<QToolButton *>(QStringLiteral("cmdSair"))->click();
        }
    };
    janelas.consulta = [&](frmConsulta &janela) {
        janela.show();
        titulo = janela.windowTitle();
        // Runs a filter with the default criteria, then reads column 2 of every grid row as the
        // publication's description.
        janela.findChild<QToolButton *>(QStringLiteral("cmdFiltrar"))->click();
        const QAbstractItemModel *grade = janela.findChild<QTableView *>(QStringLiteral("grdConsulta"))->model();
        for (int linha = 0; linha < grade->rowCount(); ++linha)
            descricoes << grade->index(linha, 2).data().toString();
    };
    janelas.fila = [&](frmMultiplos &janela) {
        janela.show();
        titulo = janela.windowTitle();
        // The queue window opens with no document, so its grid's row count is what the row checks
        // (0 expected).
        linhasFila = janela.findChild<QTableWidget *>(QStringLiteral("grdFila"))->rowCount();
    };

    Partida partida(servicos, funcs, janelas);
    // Executa returns whether a window was opened; giving up the login must return false.
    const bool abriu = partida.Executa(modo);

    QCOMPARE(abriu, entra);
    // The login window appears exactly when no session was stored.
    QCOMPARE(loginAberto, !sessao);
    if (loginAberto)
        QVERIFY(!gerarVisivel);
    // Every box the program showed must have been expected by the scripted UI; the unexpected ones
    // are listed in the failure.
    QVERIFY2(home.ui.inesperadas.isEmpty(), qPrintable(home.ui.inesperadas.join(QLatin1Char('\n'))));
    const bool historico = modo == Partida::Modo::Historico;
    if (entra && historico) {
        // The title carries the logged-in user's full name as the portal returns it.
        QCOMPARE(titulo, QStringLiteral("Consulta Vorlin Printer [Maria Aparecida Souza]"));
        // the demo office's publications
        for (const QString &d : {QStringLiteral("Balancete mensal"), QStringLiteral("DAS - Simples Nacional"),
                                 QStringLiteral("Holerites da competência")})
            QVERIFY2(descricoes.contains(d), qPrintable(descricoes.join(QLatin1Char('\n'))));
        // A successful history run shows no message box at all.
        QVERIFY2(home.ui.caixas.isEmpty(), qPrintable(home.ui.textos().join(QLatin1Char('\n'))));
    } else {
        // In every other row the consulta callback never ran, so nothing was listed.
        QVERIFY(descricoes.isEmpty());
    }
    if (entra && !historico) {
        QCOMPARE(titulo, QStringLiteral("Vorlin Printer [Maria Aparecida Souza] - Múltiplos envios"));
        QCOMPARE(linhasFila, 0);
    } else {
        // -1 shows the queue window was never shown in these rows.
        QCOMPARE(linhasFila, -1);
    }
    // nothing captured, no document of its own
    QVERIFY(partida.ambiente() && partida.ambiente()->arquivo().isEmpty());
    const QDir proc(home.pastaPrograma() + QStringLiteral("PROC"));
    // PROC exists only when the earlier run's capture created it, and it must hold no files
    // afterwards.
    QCOMPARE(proc.exists(), sessao);   // only the earlier run's capture made it
    QCOMPARE(proc.entryList(QDir::Files), QStringList());
}

QTEST_MAIN(TstPartidaPortal)
#include "tst_partida_portal.moc"
