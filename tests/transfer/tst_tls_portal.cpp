// Encrypted transport end to end against the local portal served over TLS: a copy of the program
// set up as main() sets it up logs in over HTTPS, synchronises, publishes (FTP over TLS, then the
// registration over HTTPS) and downloads the file back from the history byte for byte. Faulty
// certificates and a server without TLS are refused with their reason before any request or FTP
// login goes out, and "when offered" still works against a plain server.
#include "PortalLocal.h"
#include "TestHome.h"
#include "history/CopiaLocal.h"
#include "platform/CurlFtp.h"
#include "platform/CurlHttp.h"
#include "portal/TransporteSeguro.h"
#include "tst_envia_apoio.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

const QString kAlicerce = QStringLiteral("Construtora Alicerce S/A");
const QString kCifrada = QStringLiteral("2 Transmissão criptografada (FTP sobre TLS)");

QByteArray conteudo()
{
    QByteArray bytes("%PDF-1.4\n");
    for (int i = 0; i < 300000; ++i)
        bytes.append(static_cast<char>((i * 7 + i / 256) & 0xFF));
    return bytes + "\r\n\x00\x81\x8d\r\n%%EOF\n";
}

// The FTP connections the portal saw since the last call: command names with whether each arrived
// encrypted, transfers with whether their data went encrypted.
QJsonArray conexoesFtp(PortalLocal &portal)
{
    return QJsonDocument::fromJson(portal.controle(QStringLiteral("ftp?reset=1"))).array();
}

QStringList comandos(const QJsonObject &conexao)
{
    QStringList nomes;
    for (const auto &c : conexao.value(QStringLiteral("comandos")).toArray())
        nomes << c.toArray().at(0).toString();
    return nomes;
}

// What reached classFtp's listener: Geral's errors and the window's lines.
struct Ouvinte final : classFtp::Ouvinte {
    QStringList erros;
    void Geral(quint8 vCodigo, const QString &vMensagem) override
    {
        if (vCodigo == 3)
            erros << vMensagem;
    }
};

} // namespace

// One running copy of the program with the real clients, their security read from the settings.
struct Copia {
    explicit Copia(TestHome &home) : servicos(home.servicos(http, ftp)), ambiente(servicos)
    {
        const plataforma::OpcoesTls tls = portal::SegurancaConfigurada(*home.config);
        http.defineTls(tls);
        ftp.defineTls(tls);
    }
    // an upload into the demo office's FTP account, as the pipeline makes it
    bool envia(PortalLocal &portal, classFtp::Ouvinte &ouvinte, const QString &arquivo)
    {
        classFtp vFtp(servicos.ftp, servicos.ui, &ouvinte);
        const bool ok = vFtp.Transmite(QStringLiteral("127.0.0.1:%1").arg(portal.portaFtp()), QStringLiteral("demo"),
                                       QStringLiteral("ftp-demo-123"), arquivo, QStringLiteral("seguro.pdf"));
        cifrado = vFtp.Cifrado();
        return ok;
    }

    plataforma::CurlHttp http;
    plataforma::CurlFtp ftp;
    plataforma::Servicos servicos;
    classAmbiente ambiente;
    bool cifrado = false;
};

class TstTlsPortal : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modoFtp_data();
    void modoFtp();
    void publicaEBaixaCriptografado();
    void certificadoRecusado_data();
    void certificadoRecusado();
    void servidorSemTls_data();
    void servidorSemTls();

private:
    std::unique_ptr<TestHome> m_home;
};

void TstTlsPortal::init()
{
    m_home = std::make_unique<TestHome>();
    QVERIFY(m_home->criaPastaPrograma());
    // noon today on both clocks: the login wants the two dates equal
    m_home->relogio.define(QDateTime(QDate::currentDate(), QTime(12, 0, 0)));
}

void TstTlsPortal::cleanup()
{
    if (m_home)
        QVERIFY2(m_home->ui.inesperadas.isEmpty(), qPrintable(m_home->ui.inesperadas.join(QLatin1Char('\n'))));
    m_home.reset();
}

void TstTlsPortal::modoFtp_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<int>("modo");
    using plataforma::FtpTls;
    QTest::newRow("ausente") << QString() << int(FtpTls::Nunca);
    QTest::newRow("0") << QStringLiteral(" 0 ") << int(FtpTls::Nunca);
    QTest::newRow("1") << QStringLiteral("1") << int(FtpTls::QuandoOferecido);
    QTest::newRow("2") << QStringLiteral("2") << int(FtpTls::Exigido);
    // a value we do not know never sends the password in clear
    QTest::newRow("sim") << QStringLiteral("sim") << int(FtpTls::Exigido);
}

void TstTlsPortal::modoFtp()
{
    QFETCH(QString, valor);
    QFETCH(int, modo);
    if (!valor.isNull())
        m_home->config->grava(QStringLiteral("Config"), QStringLiteral("FtpTLS"), valor);
    QCOMPARE(int(portal::SegurancaConfigurada(*m_home->config).ftp), modo);
}

void TstTlsPortal::publicaEBaixaCriptografado()
{
    PortalLocal::Opcoes opcoes;
    opcoes.tls = QStringLiteral("valid");
    PortalLocal portal(opcoes);
    QVERIFY2(portal.ativo(), qPrintable(portal.falha()));
    QVERIFY(portal.urlBase().startsWith(QLatin1String("https://")));
    portal.configura(*m_home->config);   // URLBase, URLBaseSite and CAFile
    m_home->config->grava(QStringLiteral("Config"), QStringLiteral("FtpTLS"), QStringLiteral("2"));
    portal.deslocaRelogio(QDateTime::currentDateTime().secsTo(m_home->relogio.agora()));
    m_home->ui.aceitaAvisos(true);

    Copia c(*m_home);
    classAmbiente &a = c.ambiente;
    const QString documento = m_home->criaArquivo(QStringLiteral("spool/Balancete.pdf"), conteudo());
    bool atualiza = false;
    QVERIFY(a.Inicia(false, documento));
    QVERIFY(a.Autentica(QStringLiteral("DEMO"), QStringLiteral("MARIA"), QStringLiteral("vorlin123"), 5));
    QVERIFY(a.Sincroniza(atualiza, false));
    qint32 alicerce = -1;
    for (const auto &cliente : a.Clientes(0))
        if (cliente.nome == kAlicerce)
            alicerce = cliente.id.toInt();
    const QString pasta = pastaNivel1(a, c.http, QStringLiteral("DIVERSOS"));
    QVERIFY(alicerce > 0 && !pasta.isEmpty());
    preencheRegistro(a, {alicerce}, pasta);
    a.Enviar.Validar(QStringLiteral("Balancete.pdf"));
    QVERIFY(a.Enviar.Validado());

    conexoesFtp(portal);
    JanelaRegistrada janela;
    classFtp vFtp(c.servicos.ftp, c.servicos.ui, &janela);
    a.Envia(vFtp);
    QVERIFY2(a.Enviado(), qPrintable(a.Erro() + QLatin1Char('\n') + janela.linhas.join(QLatin1Char('\n'))));
    // the details say so, right after the upload
    QCOMPARE(janela.linhas.mid(0, 3), (QStringList{QStringLiteral("2 Iniciando Transmissão do Arquivo"),
                                                   QStringLiteral("2 Arquivo Transmitido"), kCifrada}));

    // AUTH TLS was the one command in clear; the file went over an encrypted data connection
    const QJsonArray conexoes = conexoesFtp(portal);
    QCOMPARE(conexoes.size(), 1);
    const QJsonObject conexao = conexoes.at(0).toObject();
    const QJsonArray vistos = conexao.value(QStringLiteral("comandos")).toArray();
    QCOMPARE(vistos.at(0).toArray().at(0).toString(), QStringLiteral("AUTH"));
    for (qsizetype i = 1; i < vistos.size(); ++i)
        QVERIFY2(vistos.at(i).toArray().at(1).toBool(), qPrintable(vistos.at(i).toArray().at(0).toString()));
    QVERIFY(comandos(conexao).contains(QStringLiteral("PASS")));
    const QJsonArray stor{QStringLiteral("STOR"), true};
    QCOMPARE(conexao.value(QStringLiteral("transferencias")).toArray(), QJsonArray{stor});
    QVERIFY(portal.contagens().value(QStringLiteral("/printer/publica_b_novo.asp")).toInt() >= 1);

    // back from the history over HTTPS, exactly, in place of the pipeline's backup
    const QString id = a.LastIds.split(QLatin1Char('*')).first();
    const QString copia = historico::caminhoCopia(a.PathUser(), id);
    QVERIFY(QFile::remove(copia));
    QString erro;
    classURL url(c.http);
    QVERIFY2(historico::BaixaArquivo(c.servicos, url, {a.URLBase(), a.lngSessao, a.lngLogin_ID, a.PathUser()}, id, erro),
             qPrintable(erro));
    QFile baixado(copia);
    QVERIFY(baixado.open(QIODevice::ReadOnly));
    QCOMPARE(baixado.readAll(), conteudo());
}

void TstTlsPortal::certificadoRecusado_data()
{
    QTest::addColumn<QString>("certificado");   // the portal's (--tls)
    QTest::addColumn<bool>("ftp");              // FTP over TLS, else HTTPS
    QTest::addColumn<QString>("arquivoCA");     // "Config"/"CAFile" instead of the portal's authority
    QTest::addColumn<QString>("motivo");

    const QString outraAc = QStringLiteral("o certificado do servidor não foi emitido por uma autoridade confiável");
    const QString expirado = QStringLiteral("o certificado do servidor está fora do prazo de validade (expirado)");
    const QString nome = QStringLiteral("o certificado do servidor foi emitido para outro nome");
    for (const bool ftp : {false, true}) {
        const char *canal = ftp ? "ftp" : "https";
        QTest::addRow("outra autoridade, %s", canal) << QStringLiteral("other-ca") << ftp << QString() << outraAc;
        QTest::addRow("expirado, %s", canal) << QStringLiteral("expired") << ftp << QString() << expirado;
        QTest::addRow("outro nome, %s", canal) << QStringLiteral("wrong-name") << ftp << QString() << nome;
    }
    // the office's authority is no one else's: without CAFile the system's store does not know it
    QTest::newRow("sem CAFile, https") << QStringLiteral("valid") << false << QStringLiteral("-") << outraAc;
    QTest::newRow("CAFile ilegivel, ftp")
        << QStringLiteral("valid") << true << QStringLiteral("/nao/existe/ac.pem")
        << QStringLiteral("o arquivo de autoridades certificadoras (CAFile) não pôde ser lido");
}

void TstTlsPortal::certificadoRecusado()
{
    QFETCH(QString, certificado);
    QFETCH(bool, ftp);
    QFETCH(QString, arquivoCA);
    QFETCH(QString, motivo);

    PortalLocal::Opcoes opcoes;
    opcoes.tls = certificado;
    PortalLocal portal(opcoes);
    QVERIFY2(portal.ativo(), qPrintable(portal.falha()));
    portal.configura(*m_home->config);
    if (!arquivoCA.isEmpty())
        m_home->config->grava(QStringLiteral("Config"), QStringLiteral("CAFile"), arquivoCA == QLatin1String("-") ? QString() : arquivoCA);
    // "when offered" too: a certificate that fails is never a reason to go on in clear
    m_home->config->grava(QStringLiteral("Config"), QStringLiteral("FtpTLS"), QStringLiteral("1"));
    Copia c(*m_home);

    if (!ftp) {
        classURL url(c.http);
        QCOMPARE(url.AbreURL(portal.urlBase() + QStringLiteral("printer/printer_login_b.asp?log=MARIA&psw=vorlin123&dom=DEMO")),
                 QString());
        QCOMPARE(classURL::DescreveFalha(url.UltimaFalha()),
                 QStringLiteral("Não foi possível estabelecer conexão segura com o portal (127.0.0.1:%1): %2.")
                     .arg(portal.portaHttp())
                     .arg(motivo));
        // refused before the request went out: the portal never saw one
        QCOMPARE(portal.contagens(), QJsonObject());
        return;
    }

    conexoesFtp(portal);
    Ouvinte ouvinte;
    QVERIFY(!c.envia(portal, ouvinte, m_home->criaArquivo(QStringLiteral("seguro.pdf"), conteudo())));
    QCOMPARE(ouvinte.erros.size(), 1);
    QVERIFY2(ouvinte.erros.first().startsWith(QStringLiteral("InternetConnectCódigo do Erro: ")), qPrintable(ouvinte.erros.first()));
    QVERIFY2(ouvinte.erros.first().endsWith(
                 QStringLiteral(" Mensagem: Não foi possível estabelecer conexão segura com o servidor FTP (127.0.0.1): %1.").arg(motivo)),
             qPrintable(ouvinte.erros.first()));
    // neither the account's name nor its password went out
    const QJsonArray conexoes = conexoesFtp(portal);
    QCOMPARE(conexoes.size(), 1);
    const QStringList vistos = comandos(conexoes.at(0).toObject());
    QVERIFY2(!vistos.contains(QStringLiteral("USER")) && !vistos.contains(QStringLiteral("PASS")),
             qPrintable(vistos.join(QLatin1Char(' '))));
    QVERIFY(!QFile::exists(portal.raiz() + QStringLiteral("/ftp/0001/seguro.pdf")));
}

void TstTlsPortal::servidorSemTls_data()
{
    QTest::addColumn<QString>("modo");        // "Config"/"FtpTLS"
    QTest::addColumn<bool>("envia");
    QTest::addColumn<QStringList>("inicio");  // the first commands the server saw

    QTest::newRow("exigido") << QStringLiteral("2") << false << QStringList{QStringLiteral("AUTH")};
    QTest::newRow("quando oferecido") << QStringLiteral("1") << true << QStringList{QStringLiteral("USER"), QStringLiteral("PASS")};
    QTest::newRow("nunca") << QStringLiteral("0") << true << QStringList{QStringLiteral("USER"), QStringLiteral("PASS")};
}

void TstTlsPortal::servidorSemTls()
{
    QFETCH(QString, modo);
    QFETCH(bool, envia);
    QFETCH(QStringList, inicio);

    PortalLocal portal;
    QVERIFY2(portal.ativo(), qPrintable(portal.falha()));
    portal.configura(*m_home->config);
    m_home->config->grava(QStringLiteral("Config"), QStringLiteral("FtpTLS"), modo);
    Copia c(*m_home);

    Ouvinte ouvinte;
    QCOMPARE(c.envia(portal, ouvinte, m_home->criaArquivo(QStringLiteral("seguro.pdf"), conteudo())), envia);
    QVERIFY(!c.cifrado);
    QCOMPARE(QFile::exists(portal.raiz() + QStringLiteral("/ftp/0001/seguro.pdf")), envia);
    // with "when offered" the refused AUTH TLS came on a connection of its own
    QJsonArray conexoes = conexoesFtp(portal);
    if (modo == QLatin1String("1")) {
        QCOMPARE(comandos(conexoes.first().toObject()).mid(0, 1), QStringList{QStringLiteral("AUTH")});
        conexoes.removeFirst();
    }
    QCOMPARE(conexoes.size(), 1);
    const QStringList vistos = comandos(conexoes.at(0).toObject());
    QCOMPARE(vistos.mid(0, inicio.size()), inicio);
    if (!envia) {
        QVERIFY(!vistos.contains(QStringLiteral("USER")) && !vistos.contains(QStringLiteral("PASS")));
        QVERIFY2(ouvinte.erros.value(0).endsWith(
                     QStringLiteral(" Mensagem: Não foi possível estabelecer conexão segura com o servidor FTP (127.0.0.1): "
                                    "o servidor não oferece conexão segura (TLS).")),
                 qPrintable(ouvinte.erros.value(0)));
    } else {
        QCOMPARE(ouvinte.erros, QStringList());
    }
}

QTEST_GUILESS_MAIN(TstTlsPortal)
#include "tst_tls_portal.moc"
