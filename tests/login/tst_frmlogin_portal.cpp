// The login window against the real local portal: a wrong password is refused with the portal's
// own message, then the right one opens the session and closes the window.
#include "EscritorioLogado.h"
#include "platform/CurlHttp.h"
#include "portal/frmLogin.h"
#include "shell/ModFuncs.h"
#include "shell/classAmbiente.h"

#include <QLineEdit>
#include <QTest>

class TstFrmLoginPortal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void erraEDepoisEntra();
};

// Drives the window with key presses only: a refused login must leave it open with an empty
// password field, and a second try in the same window must succeed.
void TstFrmLoginPortal::erraEDepoisEntra()
{
    PortalLocal portal;
    // Fails with the portal's own reason when the local portal did not start.
    QVERIFY2(portal.ativo(), qPrintable(portal.falha()));
    TestHome home;
    QVERIFY(home.criaPastaPrograma());
    escritorio::aponta(portal, home);
    // Notice boxes are answered without blocking the test, and their texts are recorded in
    // ui.textos().
    home.ui.aceitaAvisos(true);

    plataforma::CurlHttp http;
    plataforma::Servicos servicos{*home.config, home.fso, home.ui, home.relogio, http, home.ftp};
    ModFuncs funcs(servicos);
    classAmbiente ambiente(servicos);
    // The spool file's name has a space and a '#', and login must still move it under the user's
    // folder.
    QVERIFY(ambiente.Inicia(false, home.criaArquivo(QStringLiteral("spool/Nota #1.pdf"))));
    // Set to true and later compared with ambiente.bDebug, showing the window hands this flag to
    // the environment.
    bool modoDebug = true;
    frmLogin janela(ambiente, funcs, modoDebug);
    janela.show();
    auto *dominio = janela.findChild<QLineEdit *>(QStringLiteral("txtDominio"));
    auto *login = janela.findChild<QLineEdit *>(QStringLiteral("txtLogin"));
    auto *senha = janela.findChild<QLineEdit *>(QStringLiteral("txtSenha"));

    QTest::keyClicks(dominio, QStringLiteral("demo"));
    QTest::keyClicks(login, QStringLiteral("maria"));
    QTest::keyClicks(senha, QStringLiteral("errada"));
    QTest::keyClick(senha, Qt::Key_Return);

    QCOMPARE(home.ui.textos(), QStringList{QStringLiteral("Domínio, login ou senha inválidos!")});
    QVERIFY(janela.isVisible());
    // The refused password was cleared, so the next keyClicks type it from scratch.
    QCOMPARE(senha->text(), QString());

    QTest::keyClicks(senha, QStringLiteral("vorlin123"));
    QTest::keyClick(senha, Qt::Key_Return);

    // nothing more was shown
    QCOMPARE(home.ui.textos(), QStringList{QStringLiteral("Domínio, login ou senha inválidos!")});
    QVERIFY(!janela.isVisible());
    QCOMPARE(janela.result(), int(QDialog::Accepted));
    QVERIFY(ambiente.Logado());
    // The login was typed in lower case but is stored in upper case.
    QCOMPARE(ambiente.Login, QStringLiteral("MARIA"));
    QCOMPARE(modoDebug, ambiente.bDebug);
    // the login captured the document
    QVERIFY(ambiente.arquivo().startsWith(ambiente.PathUser() + QStringLiteral("PROC")));
    QVERIFY(home.ui.inesperadas.isEmpty());
}

QTEST_MAIN(TstFrmLoginPortal)
#include "tst_frmlogin_portal.moc"
