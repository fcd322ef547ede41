// The portal client against the real local portal (one fresh portal and database for this file):
// login, confirmation, the start-up restore, log-off, two copies sharing a session, the
// directory in both forms, storage, tips and the office logo.
#include "PortalLocal.h"
#include "TestHome.h"
#include "platform/Ansi.h"
#include "platform/CurlHttp.h"
#include "portal/Conversoes.h"
#include "shell/classAmbiente.h"

#include <QJsonObject>
#include <QtTest>

namespace {

// Password that the tests pair with domain demo and login maria; entra, the accepted login row and
// the shared-session test all depend on it matching the portal's data.
const QString kSenhaDemo = QStringLiteral("vorlin123");
// Holds "&", "#", "+" and "%", each a separator or escape in a query string, so the ESPECIAL login
// the seed creates with it only succeeds if Autentica encodes the password before sending it.
const QString kSenhaEspecial = QStringLiteral("a&b#c+d%e");

// An office with no wallets and no clients, and a demo login whose password needs encoding.
const QString kSemente = QStringLiteral(
    "eid = banco.cria_escritorio('VAZIO', 'Escritorio Vazio', 1048576, 'vazio', 'ftp-vazio')\n"
    "banco.cria_login(eid, 'ANA', 'Ana Lima', 'ana123')\n"
    "demo = banco.escritorio_por_dominio('DEMO')['id']\n"
    "banco.cria_login(demo, 'ESPECIAL', 'Login Especial', '%1')\n").arg(kSenhaEspecial);

// One running copy of the program: its own document, the test's settings file, the real transport.
struct Copia {
    // Servicos is built from the shared TestHome pieces plus this copy's own transport, and
    // ambiente from servicos, so each copy has its own HTTP adapter while the settings, files,
    // dialogs and fake clock are shared with every other copy in the test.
    Copia(TestHome &home, const QString &documento)
        : servicos{*home.config, home.fso, home.ui, home.relogio, http, home.ftp}, ambiente(servicos)
    {
        // The result of Inicia is kept, not asserted, so each caller decides how to fail; the
        // document is created in the test home before the start reads it.
        inicia = ambiente.Inicia(false, home.criaArquivo(documento));
    }
    // Declared before servicos because members are built in declaration order and servicos is
    // initialized from http; moving this line below would hand servicos a transport not yet
    // constructed.
    plataforma::CurlHttp http;
    plataforma::Servicos servicos;
    classAmbiente ambiente;
    // Stays false if Inicia failed; entra and the tests check it before touching ambiente.
    bool inicia = false;
};

} // namespace

// One PortalLocal from initTestCase serves every test while each test gets a fresh TestHome from
// init, so portal state such as request counts, fault modes and the clock offset outlives a test:
// init resets the clock and faults, and tests that count requests reset the counts themselves.
class TstPortalLocal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void login_data();
    void login();
    void confirmacaoELogOff();
    void restauraAoIniciar_data();
    void restauraAoIniciar();
    void duasCopiasDividemASessao();
    void diretorioNasDuasFormas();
    void diretorioVazio();
    void espacoEDicas();
    void logoBaixadoUmaVez();

private:
    // Puts the portal's clock at the test's fake time: the two dates must agree.
    void acertaRelogioDoPortal(const QDateTime &agora, qint64 atraso = 0);
    // Starts a copy on the given document and logs in as demo/maria; any failed step returns null
    // so callers can simply QVERIFY the pointer.
    std::unique_ptr<Copia> entra(const QString &documento = QStringLiteral("doc.pdf"));
    // Requests the portal has counted for one path since the counts were last reset; a path never
    // requested reads as 0 because the missing JSON value converts to 0.
    qint64 pedidos(const QString &caminho);

    // Lives across all tests, so its database keeps whatever earlier tests wrote.
    std::unique_ptr<PortalLocal> m_portal;
    // Recreated by init and dropped by cleanup, so no settings file or program folder carries over
    // between tests.
    std::unique_ptr<TestHome> m_home;
};

void TstPortalLocal::initTestCase()
{
    // Starts the local portal once, running kSemente on top of its data so the VAZIO office and
    // the ESPECIAL login exist.
    m_portal = std::make_unique<PortalLocal>(PortalLocal::Opcoes{true, kSemente, QString()});
    // A failure here stops the whole test case, reporting the portal's own failure text.
    QVERIFY2(m_portal->ativo(), qPrintable(m_portal->falha()));
}

void TstPortalLocal::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->criaPastaPrograma());
    // Configures the new settings for this portal before any Copia reads them.
    m_portal->configura(*m_home->config);
    // Noon, far from a change of date while the test runs.
    m_home->relogio.define(QDateTime(QDate::currentDate(), QTime(12, 0, 0)));
    // The portal's date must agree with the fake clock, otherwise logins fail with the
    // date-mismatch error the "portal em outro dia" row expects.
    acertaRelogioDoPortal(m_home->relogio.agora());
    // Turns off any fault a previous test left armed on the shared portal.
    m_portal->desligaFalhas();
}

void TstPortalLocal::cleanup()
{
    // Dialogs a test did not expect are collected in inesperadas; any left over fails the test and
    // they are printed one per line.
    if (m_home)
        QVERIFY2(m_home->ui.inesperadas.isEmpty(), qPrintable(m_home->ui.inesperadas.join(QLatin1Char('\n'))));
    m_home.reset();
}

// The offset is the seconds from the real time to the fake time, minus atraso, so a positive
// atraso leaves the portal that many seconds behind. Example: fake noon and real 9:00 give 10800;
// with atraso 3600 the offset is 7200, so the portal reads 11:00. A negative atraso puts it ahead.
void TstPortalLocal::acertaRelogioDoPortal(const QDateTime &agora, qint64 atraso)
{
    const QJsonObject estado = m_portal->deslocaRelogio(QDateTime::currentDateTime().secsTo(agora) - atraso);
    // Only checks that the portal's reply carries clock_offset, confirming the shift was taken.
    QVERIFY(estado.contains(QStringLiteral("clock_offset")));
}

std::unique_ptr<Copia> TstPortalLocal::entra(const QString &documento)
{
    auto copia = std::make_unique<Copia>(*m_home, documento);
    // Short-circuits in order: no login is tried if Inicia failed, and Logado runs last to confirm
    // the new session, which sends the single confirmation request seen in confirmacaoELogOff.
    if (!copia->inicia || !copia->ambiente.Autentica(QStringLiteral("demo"), QStringLiteral("maria"), kSenhaDemo, 5)
        || !copia->ambiente.Logado())
        return nullptr;
    return copia;
}

qint64 TstPortalLocal::pedidos(const QString &caminho)
{
    return m_portal->contagens().value(caminho).toInteger();
}

void TstPortalLocal::login_data()
{
    QTest::addColumn<QString>("dominio");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("senha");
    QTest::addColumn<QString>("falha");      // a fault mode for the login request
    QTest::addColumn<qint64>("desvio");      // seconds between the portal's clock and ours
    QTest::addColumn<bool>("esperado");
    QTest::addColumn<QString>("erro");

    // The domain has surrounding blanks and lower case and the login mixed case, yet login()
    // expects Dominio to read "DEMO", so Autentica trims and upper-cases the domain.
    QTest::newRow("aceito") << QStringLiteral(" demo ") << QStringLiteral("Maria") << kSenhaDemo << QString() << qint64(0) << true << QString();
    QTest::newRow("senha com & # + %") << QStringLiteral("DEMO") << QStringLiteral("especial") << kSenhaEspecial
                                        << QString() << qint64(0) << true << QString();
    // A wrong password gets a refusal from the portal, reported with the invalid-credentials text.
    QTest::newRow("recusa com codigo") << QStringLiteral("DEMO") << QStringLiteral("MARIA") << QStringLiteral("errada")
                                       << QString() << qint64(0) << false << QStringLiteral("Domínio, login ou senha inválidos!");
    // an error page is no refusal: the password was never looked at
    QTest::newRow("erro http 500") << QStringLiteral("DEMO") << QStringLiteral("MARIA") << kSenhaDemo
                                   << QStringLiteral("http500") << qint64(0) << false
                                   << QStringLiteral("O portal (127.0.0.1:{porta}) respondeu com o erro HTTP 500.\r\n"
                                                     "A senha não pôde ser verificada. Tente novamente mais tarde.");
    // A desvio of one day puts the portal's clock a day ahead of the fake clock, which Autentica
    // rejects.
    QTest::newRow("portal em outro dia") << QStringLiteral("DEMO") << QStringLiteral("MARIA") << kSenhaDemo
                                         << QString() << qint64(86400) << false << QStringLiteral("Data do computador divergente!");
}

void TstPortalLocal::login()
{
    QFETCH(QString, dominio);
    QFETCH(QString, login);
    QFETCH(QString, senha);
    QFETCH(QString, falha);
    QFETCH(qint64, desvio);
    QFETCH(bool, esperado);
    QFETCH(QString, erro);

    // A fault is armed only when the row names one, and only for the login page.
    if (!falha.isEmpty())
        m_portal->ligaFalha(falha, QStringLiteral("printer_login_b.asp"), 1);
    // Passing -desvio as atraso puts the portal desvio seconds ahead of the fake clock; rows with
    // 0 keep both in step.
    acertaRelogioDoPortal(m_home->relogio.agora(), -desvio);
    // A plain Copia rather than entra, because the login itself is what each row checks.
    Copia copia(*m_home, QStringLiteral("nota.pdf"));
    QVERIFY(copia.inicia);
    classAmbiente &a = copia.ambiente;

    QCOMPARE(a.Autentica(dominio, login, senha, 5), esperado);
    // On success the row's erro is empty, so Erro must be empty too.
    QCOMPARE(a.Erro(), QString(erro).replace(QStringLiteral("{porta}"), QString::number(m_portal->portaHttp())));
    // The "<ausente>" default tells a missing key from an empty one: a failed login must have
    // written Sessao as empty text, not left it out.
    const QString sessao = m_home->config->le(QStringLiteral("Autenticacao"), QStringLiteral("Sessao"), QStringLiteral("<ausente>"));
    if (!esperado) {
        // a failed login leaves empty text, and no session
        QCOMPARE(sessao, QString());
        QCOMPARE(m_home->config->le(QStringLiteral("Autenticacao"), QStringLiteral("Login_ID")), QString());
        QVERIFY(!a.Logado());
        return;
    }
    // The session number is stored as its decimal text.
    QCOMPARE(sessao, QString::number(a.lngSessao));
    QCOMPARE(a.Dominio, QStringLiteral("DEMO"));
    QCOMPARE(a.Escritorio, QStringLiteral("Escritório Modelo Contabilidade"));
    // The FTP server is the portal's loopback address with its FTP port.
    QCOMPARE(a.FtpServidor, QStringLiteral("127.0.0.1:%1").arg(m_portal->portaFtp()));
    // the document went into "PROC"
    QVERIFY(a.arquivo().startsWith(a.PathUser() + QStringLiteral("PROC")));
    // The document exists at its new PROC path, not only as a name.
    QVERIFY(m_home->fso.arquivoExiste(a.arquivo()));
}

void TstPortalLocal::confirmacaoELogOff()
{
    Copia copia(*m_home, QStringLiteral("doc.pdf"));
    classAmbiente &a = copia.ambiente;
    // Resets the portal's request counts so only this test's requests are seen.
    m_portal->contagens(true);
    QVERIFY(a.Autentica(QStringLiteral("DEMO"), QStringLiteral("MARIA"), kSenhaDemo, 5));
    // the login window's check confirms once, then the session stands
    QVERIFY(a.Logado());
    // The second Logado sends nothing: the count below stays at one.
    QVERIFY(a.Logado());
    QCOMPARE(pedidos(QStringLiteral("/printer/printer_login_conf_b.asp")), qint64(1));
    QCOMPARE(a.FtpUsuario, QStringLiteral("demo"));
    // TLogin keeps the value passed as the last argument of Autentica.
    QCOMPARE(a.TLogin, 5);

    a.LogOff();
    // Log-off writes "0" into Sessao and Login_ID, unlike a failed login, which leaves them empty.
    QCOMPARE(m_home->config->le(QStringLiteral("Autenticacao"), QStringLiteral("Sessao")), QStringLiteral("0"));
    QCOMPARE(m_home->config->le(QStringLiteral("Autenticacao"), QStringLiteral("Login_ID")), QStringLiteral("0"));
    QVERIFY(!a.Logado());
    // Logado after log-off answers false without a new confirmation request.
    QCOMPARE(pedidos(QStringLiteral("/printer/printer_login_conf_b.asp")), qint64(1));
}

void TstPortalLocal::restauraAoIniciar_data()
{
    QTest::addColumn<qint64>("depois");
    QTest::addColumn<bool>("restaura");
    // The boundary is inclusive: exactly seven days after the stored time still restores, one
    // second more does not.
    QTest::newRow("7 dias exatos depois da confirmacao") << qint64(7 * 86400) << true;
    QTest::newRow("7 dias e 1 segundo") << qint64(7 * 86400 + 1) << false;
}

void TstPortalLocal::restauraAoIniciar()
{
    QFETCH(qint64, depois);
    QFETCH(bool, restaura);
    {
        // The scope destroys the first copy, so the later start sees only what the settings file
        // keeps.
        auto primeira = entra(QStringLiteral("primeira.pdf"));
        QVERIFY(primeira);
    }
    const QDateTime confirmado = m_home->relogio.agora();
    // LastLog holds the confirmation time in the textoDataHora format; the fake clock has not
    // moved since the login.
    QCOMPARE(m_home->config->le(QStringLiteral("Autenticacao"), QStringLiteral("LastLog")), portal::textoDataHora(confirmado));

    // A later start. The portal's own clock runs an hour behind so it still holds the session.
    m_home->relogio.define(confirmado.addSecs(depois));
    acertaRelogioDoPortal(m_home->relogio.agora(), 3600);
    m_portal->contagens(true);
    // Restoring the stored session happens inside Inicia, before any explicit login.
    Copia segunda(*m_home, QStringLiteral("segunda.pdf"));
    QVERIFY(segunda.inicia);
    QCOMPARE(segunda.ambiente.Autenticado, restaura);
    // A restored session is confirmed with exactly one request; an expired one sends none.
    QCOMPARE(pedidos(QStringLiteral("/printer/printer_login_conf_b.asp")), qint64(restaura ? 1 : 0));
    QCOMPARE(segunda.ambiente.Dominio, QStringLiteral("DEMO"));
    // Domain and login are loaded from the settings in both cases, even when the session is not
    // restored.
    QCOMPARE(segunda.ambiente.Login, QStringLiteral("MARIA"));
    QCOMPARE(segunda.ambiente.Logado(), restaura);
    if (restaura) {
        // the confirmation renews the stored time and captures the document
        QCOMPARE(m_home->config->le(QStringLiteral("Autenticacao"), QStringLiteral("LastLog")),
                 portal::textoDataHora(m_home->relogio.agora()));
        QVERIFY(segunda.ambiente.arquivo().contains(QStringLiteral("PROC")));
        QCOMPARE(segunda.ambiente.Usuario, QStringLiteral("Maria Aparecida Souza"));
    }
}

void TstPortalLocal::duasCopiasDividemASessao()
{
    // Two copies on one settings file, the second started before the first logs in.
    Copia primeira(*m_home, QStringLiteral("um.pdf"));
    // A second settings store on the same file, so the two copies share the session only through
    // that file.
    auto outraConfig = plataforma::SettingsStore::emArquivo(m_home->config->caminhoArquivo());
    plataforma::CurlHttp http;
    plataforma::Servicos servicos{*outraConfig, m_home->fso, m_home->ui, m_home->relogio, http, m_home->ftp};
    classAmbiente segunda(servicos);
    QVERIFY(segunda.Inicia(false, m_home->criaArquivo(QStringLiteral("dois.pdf"))));
    // Nothing is stored yet, so the second copy starts logged out.
    QVERIFY(!segunda.Logado());

    QVERIFY(primeira.ambiente.Autentica(QStringLiteral("DEMO"), QStringLiteral("MARIA"), kSenhaDemo, 5));
    QVERIFY(primeira.ambiente.Logado());
    // Counts are reset after the first copy's login so only the second copy's requests are
    // counted.
    m_portal->contagens(true);

    // The test requires this first Logado of the second copy to answer false while sending one
    // confirmation, and the next call to answer true with the first copy's session.
    QVERIFY(!segunda.Logado());
    QCOMPARE(pedidos(QStringLiteral("/printer/printer_login_conf_b.asp")), qint64(1));
    QVERIFY(segunda.Logado());
    QCOMPARE(segunda.lngSessao, primeira.ambiente.lngSessao);
    // The FTP password arrives in the second copy along with the session.
    QCOMPARE(segunda.FtpSenha, QStringLiteral("ftp-demo-123"));
    QVERIFY(segunda.arquivo().contains(QStringLiteral("PROC")));

    // A log-off in one ends the session in the other.
    primeira.ambiente.LogOff();
    QVERIFY(!segunda.Logado());
    // Asked twice to show the session stays ended.
    QVERIFY(!segunda.Logado());
}

void TstPortalLocal::diretorioNasDuasFormas()
{
    auto copia = entra();
    QVERIFY(copia);
    classAmbiente &a = copia->ambiente;
    // Cache files are named "c" plus the office id under PathUser.
    const QString base = a.PathUser() + QStringLiteral("c") + QString::number(a.lngID_Contador);
    bool atualiza = false;

    // true asks for the wallets-and-clients form; false, further on, asks for the users form,
    // whose URL ends in "&u=1".
    QVERIFY(a.Sincroniza(atualiza, true));
    QVERIFY(atualiza);
    QVERIFY(a.TemCarteira);
    const QList<portal::LinhaTabela> carteiras = a.Carteiras();
    QCOMPARE(carteiras.size(), 2);
    QCOMPARE(carteiras[0].nome, QStringLiteral("Carteira Comércio"));
    QCOMPARE(carteiras[1].nome, QStringLiteral("Carteira Serviços"));
    // Fetching UltimaUrl again must give exactly the bytes stored in sinc.rtx, so the cache holds
    // the raw reply.
    const QByteArray formaCarteiras = copia->http.get(plataforma::paraAnsi(a.UltimaUrl));
    QCOMPARE(m_home->fso.leBytes(base + QStringLiteral("sinc.rtx")), formaCarteiras);

    QStringList servicos;
    // carteiras[1] is the Serviços wallet; its clients come back in the portal's order, by name.
    for (const auto &c : a.Clientes(carteiras[1].id.toLongLong()))
        servicos << c.nome;
    // the portal lists clients by name
    QCOMPARE(servicos, (QStringList{QStringLiteral("Clínica Sorriso Odontologia"), QStringLiteral("Construtora Alicerce S/A"),
                                    QStringLiteral("Escola Pequeno Príncipe"), QStringLiteral("Oficina Mecânica Pistão"),
                                    QStringLiteral("Transportadora Veloz")}));
    // the client without a wallet is listed only under all wallets
    const auto nomes = [&](qint64 carteira) {
        QStringList saida;
        for (const auto &c : a.Clientes(carteira))
            saida << c.nome;
        return saida;
    };
    const QString semCarteira = QStringLiteral("Associação de Moradores Vila Nova");
    QVERIFY(nomes(-1).contains(semCarteira));
    // Wallet 0 and wallet -1 both mean every wallet.
    QCOMPARE(nomes(0), nomes(-1));
    QVERIFY(!nomes(carteiras[0].id.toLongLong()).contains(semCarteira));
    // Both wallets' lists plus the one walletless client add up to the full list, so no client is
    // counted twice or lost. With five Serviços clients, a Comércio list of N means N + 6 clients
    // in all.
    QCOMPARE(nomes(carteiras[0].id.toLongLong()).size() + servicos.size() + 1, nomes(-1).size());

    QVERIFY(a.Sincroniza(atualiza, false));
    QVERIFY(a.UltimaUrl.endsWith(QStringLiteral("&u=1")));
    QCOMPARE(m_home->fso.leBytes(base + QStringLiteral("sincu.rpx")), copia->http.get(plataforma::paraAnsi(a.UltimaUrl)));
    QStringList usuarios;
    for (const auto &u : a.Usuarios())
        usuarios << u.nome;
    QVERIFY(usuarios.contains(QStringLiteral("Maria Aparecida Souza")));
    QVERIFY(usuarios.contains(QStringLiteral("João Pedro Lima")));

    // A failed fetch leaves the cache and the tables as they were.
    m_portal->ligaFalha(QStringLiteral("http500"), QStringLiteral("sincroniza.asp"), 1);
    // The fault makes sincroniza.asp answer 500 once; Sincroniza returns false and appends its own
    // line to the transport's error text.
    QVERIFY(!a.Sincroniza(atualiza, true));
    QVERIFY(a.Erro().endsWith(QStringLiteral("\r\nErro durante sincronização!")));
    QCOMPARE(m_home->fso.leBytes(base + QStringLiteral("sinc.rtx")), formaCarteiras);
    QCOMPARE(a.Carteiras(), carteiras);
}

void TstPortalLocal::diretorioVazio()
{
    // The VAZIO office and the ana login come from kSemente.
    Copia copia(*m_home, QStringLiteral("vazio.pdf"));
    classAmbiente &a = copia.ambiente;
    QVERIFY(a.Autentica(QStringLiteral("vazio"), QStringLiteral("ana"), QStringLiteral("ana123"), 5));
    bool atualiza = false;
    QVERIFY(a.Sincroniza(atualiza, true));
    QVERIFY(!a.TemCarteira);
    QVERIFY(a.Carteiras().isEmpty());
    QVERIFY(a.Clientes(0).isEmpty());
    // Any wallet id, not just 0, gives an empty list.
    QVERIFY(a.Clientes(1).isEmpty());
    // The users table holds only the logged-in login, keyed by its id.
    QCOMPARE(a.Usuarios(), QList<portal::LinhaTabela>{(portal::LinhaTabela{QString::number(a.lngLogin_ID), QStringLiteral("Ana Lima")})});
    // Sincroniza returned true, yet Erro carries the no-clients text.
    QCOMPARE(a.Erro(), QStringLiteral("Não existem clientes cadastrados!"));
    // The raw reply still starts with the header and its section markers.
    QVERIFY(a.UltimaResposta.startsWith(QStringLiteral("Vorlin Printer|*+4|*+5|*+")));
}

void TstPortalLocal::espacoEDicas()
{
    auto copia = entra();
    QVERIFY(copia);
    classAmbiente &a = copia->ambiente;
    QVERIFY(a.Internet());
    QVERIFY(a.AtualizaEspaco());
    // The quota is 50 MiB, that is 52428800 bytes.
    QCOMPARE(a.EspacoTotal, 50.0 * 1024 * 1024);
    QVERIFY(a.EspacoUtilizado > 0);
    // Available space is derived as total minus used.
    QCOMPARE(a.EspacoDisponivel, a.EspacoTotal - a.EspacoUtilizado);

    QVERIFY(a.Dica());
    // The first request sends an empty ordem; the order it returns is sent back on the next
    // request, which yields a different tip.
    QVERIFY(a.UltimaUrl.endsWith(QStringLiteral("&ordem=")));
    const QString primeira = a.DicaTitulo;
    const QString ordem = a.OrdemDica;
    QVERIFY(!ordem.isEmpty());
    // The tip text keeps a leading CR LF.
    QVERIFY(a.DicaTexto.startsWith(QStringLiteral("\r\n")));
    QVERIFY(a.Dica());
    QVERIFY(a.UltimaUrl.endsWith(QStringLiteral("&ordem=") + ordem));
    QVERIFY(a.DicaTitulo != primeira);

    // A broken tip reply shows the maintenance texts.
    m_portal->ligaFalha(QStringLiteral("drop"), QStringLiteral("dicas_b.asp"), 1);
    QVERIFY(!a.Dica());
    QCOMPARE(a.DicaTitulo, QStringLiteral("Dica em manutenção"));
}

void TstPortalLocal::logoBaixadoUmaVez()
{
    auto copia = entra();
    QVERIFY(copia);
    classAmbiente &a = copia->ambiente;
    QVERIFY(a.Internet());
    QCOMPARE(a.Logo, QStringLiteral("logo_modelo.png"));
    // The office id is zero-padded to four digits: id 7 gives "0007".
    const QString caminhoPortal = QStringLiteral("/site/vorlin/escritorio_arq/%1/logo_modelo.png")
                                      .arg(a.lngID_Contador, 4, 10, QLatin1Char('0'));
    m_portal->contagens(true);
    // With false the logo is downloaded only when no local copy exists; the result is PathUser
    // plus the file name.
    const QString local = a.LogoEscritorio(a.PathUser(), false);
    QCOMPARE(local, a.PathUser() + QStringLiteral("logo_modelo.png"));
    QFile noPortal(m_portal->raiz() + QStringLiteral("/escritorio_arq/%1/logo_modelo.png").arg(a.lngID_Contador, 4, 10, QLatin1Char('0')));
    QVERIFY(noPortal.open(QIODevice::ReadOnly));
    QCOMPARE(m_home->fso.leBytes(local), noPortal.readAll());
    QCOMPARE(a.LogoEscritorio(a.PathUser(), false), local);
    // The second call with false reused the local file, so the portal still counts one request.
    QCOMPARE(pedidos(caminhoPortal), qint64(1));
    QCOMPARE(a.LogoEscritorio(a.PathUser(), true), local);
    // true forces a new download even though the file exists, raising the count to two.
    QCOMPARE(pedidos(caminhoPortal), qint64(2));
}

QTEST_GUILESS_MAIN(TstPortalLocal)
#include "tst_portal_local.moc"
